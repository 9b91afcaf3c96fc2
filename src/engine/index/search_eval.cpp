/*
 * Evaluates a search tree with a stack of frames and a stack of results. Each term leaf becomes a
 * list of MFNs, and each operator merges the two lists of its children. The merges rely on every
 * list being sorted and free of repeats, which Leaf sets up and Combine preserves. One
 * PrefixBudget is shared by all leaves of the search.
 */
#include "engine/index/search_eval.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tyxo::ix {
namespace {

// The posting blocks that the prefix terms of one search may read.
class PrefixBudget {
 public:
  explicit PrefixBudget(PostingTable& table) : table_(table) {}
  // The blocks of the file are counted only when the floor is passed, and once per search. With
  // 250000 blocks in the file, block 100001 raises the limit to 250000 and the search goes on;
  // with 80000 it throws.
  void Spend() {
    if (++used_ <= limit_) return;
    if (!counted_) {
      counted_ = true;
      limit_ = std::max(limit_, table_.BlockCount());
      if (used_ <= limit_) return;
    }
    throw IndexError(kTooLarge, "the prefix terms of the search expand to more than " + std::to_string(limit_) +
                                    " posting blocks, the whole dictionary; use fewer or longer prefixes");
  }

 private:
  PostingTable& table_;
  std::int64_t used_ = 0;
  std::int64_t limit_ = kPrefixBlockFloor;
  bool counted_ = false;
};

std::vector<int> Leaf(const SearchNode& node, PostingTable& table, int limit, PrefixBudget& budget) {
  std::vector<int> out;
  if (node.prefix) {
    table.CollectPrefixMfns(node.term, node.ids, out, [&] { budget.Spend(); });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  } else {
    table.CollectMfns(node.term, node.ids, out);
  }
  // Both cuts are binary searches and need the sorted list: with limit 6, the list 0, 3, 6, 9
  // becomes 3.
  out.erase(std::lower_bound(out.begin(), out.end(), limit), out.end());
  out.erase(out.begin(), std::lower_bound(out.begin(), out.end(), 1));
  return out;
}

std::vector<int> Combine(SearchNode::Kind kind, const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out;
  out.reserve(kind == SearchNode::Kind::kOr ? a.size() + b.size() : a.size());
  switch (kind) {
    case SearchNode::Kind::kOr:
      std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
      break;
    case SearchNode::Kind::kAnd:
      std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
      break;
    case SearchNode::Kind::kAndNot:
      std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
      break;
    // Not reached from EvaluateSearch, which handles terms before it combines.
    case SearchNode::Kind::kTerm:
      break;
  }
  return out;
}

}  // namespace

std::vector<int> EvaluateSearch(const SearchNode& root, PostingTable& table, int limit) {
  PrefixBudget budget(table);
  // Post-order walk: a frame is visited once before its children (stage 0), after the left one
  // (1) and after the right one (2); results wait on their own stack.
  struct Frame {
    const SearchNode* node;
    int stage;
  };
  std::vector<Frame> frames{{&root, 0}};
  std::vector<std::vector<int>> results;
  while (!frames.empty()) {
    Frame& f = frames.back();
    const SearchNode& n = *f.node;
    if (n.kind == SearchNode::Kind::kTerm) {
      results.push_back(Leaf(n, table, limit, budget));
      frames.pop_back();
      continue;
    }
    if (f.stage == 0) {
      // The stage is set before the push, since push_back may move the frames and leave f
      // dangling. n refers to the tree node and stays valid.
      f.stage = 1;
      frames.push_back({n.left.get(), 0});
    } else if (f.stage == 1) {
      // AND and AND NOT of nothing is nothing: the right side is not read.
      if (n.kind != SearchNode::Kind::kOr && results.back().empty()) {
        // The empty left list stays on the stack as the result of this node.
        frames.pop_back();
        continue;
      }
      f.stage = 2;
      frames.push_back({n.right.get(), 0});
    } else {
      // The right list was pushed last, so it comes off first; AND NOT depends on this order.
      std::vector<int> b = std::move(results.back());
      results.pop_back();
      std::vector<int> a = std::move(results.back());
      results.back() = Combine(n.kind, a, b);
      frames.pop_back();
    }
  }
  // Each finished frame leaves exactly one list, so the one left is the root's.
  return std::move(results.back());
}

}  // namespace tyxo::ix
