/*
 * Walks the search tree recursively: a term node fetches its MFNs from the PostingTable, and an
 * operator node merges the lists of its two children. Every list returned is ascending and
 * distinct, which the std::set_ algorithms and the binary searches rely on.
 */
#include "engine/index/search_eval.h"

#include <algorithm>
#include <iterator>

namespace tyxo::ix {

std::vector<int> EvaluateSearch(const SearchNode& node, PostingTable& table, int limit) {
  std::vector<int> out;
  if (node.kind == SearchNode::Kind::kTerm) {
    if (node.prefix) {
      table.CollectPrefixMfns(node.term, node.ids, out);
      std::sort(out.begin(), out.end());
      out.erase(std::unique(out.begin(), out.end()), out.end());
    } else {
      table.CollectMfns(node.term, node.ids, out);
    }
    // Keeps only 1 .. limit-1: with limit 5, {2, 4, 5, 7} becomes {2, 4}.
    out.erase(std::lower_bound(out.begin(), out.end(), limit), out.end());
    out.erase(out.begin(), std::lower_bound(out.begin(), out.end(), 1));
    return out;
  }
  std::vector<int> a = EvaluateSearch(*node.left, table, limit);
  // AND and AND NOT can add nothing to an empty left side, so the right side is not read at all.
  if (node.kind != SearchNode::Kind::kOr && a.empty()) return a;
  std::vector<int> b = EvaluateSearch(*node.right, table, limit);
  out.reserve(node.kind == SearchNode::Kind::kOr ? a.size() + b.size() : a.size());
  switch (node.kind) {
    case SearchNode::Kind::kOr:
      std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
      break;
    case SearchNode::Kind::kAnd:
      std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
      break;
    case SearchNode::Kind::kAndNot:
      std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
      break;
    case SearchNode::Kind::kTerm:
      break;
  }
  return out;
}

}  // namespace tyxo::ix
