/*
 * Parses a search expression by recursive descent over one shared position. Or calls And, And
 * calls Operand, and Operand goes back to Or for a parenthesis, which gives the operators their
 * precedence. Errors are thrown as SyntaxError from any depth and become a message in ParseSearch.
 * Terms are folded and qualifier ids sorted during the parse, so the tree is ready for evaluation.
 */
#include "engine/index/search_parser.h"

#include <algorithm>
#include <climits>

#include "engine/index/term_folding.h"

namespace tyxo::ix {
namespace {

struct SyntaxError {
  size_t offset;
  std::string what;
};

// Bounds that keep the parser's and the evaluator's recursion shallow.
constexpr int kMaxDepth = 200;
constexpr int kMaxOperands = 10000;

bool IsOperator(char c) { return c == '+' || c == '*' || c == '^' || c == '(' || c == ')'; }

class Parser {
 public:
  Parser(std::string_view text, const CharTables& tables) : s_(text), tables_(tables) {
    // CR and LF count as blanks.
    std::replace(s_.begin(), s_.end(), '\r', ' ');
    // Replacing byte for byte keeps the offsets in error messages true to the caller's text. It
    // also applies inside quotes.
    std::replace(s_.begin(), s_.end(), '\n', ' ');
  }

  std::unique_ptr<SearchNode> Parse() {
    SkipBlanks();
    if (pos_ == s_.size()) throw SyntaxError{0, "the expression is empty"};
    auto node = Or();
    SkipBlanks();
    // Or stops at the first thing it cannot continue with. In "A(B)" that is the second
    // parenthesis group, so an operator is missing; in "A)" it is the stray parenthesis.
    if (pos_ != s_.size())
      throw SyntaxError{pos_, s_[pos_] == ')' ? "\")\" without \"(\"" : "an operator is missing"};
    return node;
  }

 private:
  void SkipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  // Moves past blanks but leaves the character itself unread; '\0' stands for the end.
  char Peek() {
    SkipBlanks();
    return pos_ < s_.size() ? s_[pos_] : '\0';
  }
  static std::unique_ptr<SearchNode> Join(SearchNode::Kind kind, std::unique_ptr<SearchNode> l,
                                          std::unique_ptr<SearchNode> r) {
    auto n = std::make_unique<SearchNode>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  std::unique_ptr<SearchNode> Or() {
    auto left = And();
    while (Peek() == '+') {
      ++pos_;
      // The tree grows to the left: A+B+C becomes (A+B)+C, so a long chain is as deep as it has
      // operators.
      left = Join(SearchNode::Kind::kOr, std::move(left), And());
    }
    return left;
  }

  std::unique_ptr<SearchNode> And() {
    auto left = Operand();
    // AND and AND NOT share one level, so A^B*C means (A^B)*C.
    for (char c; (c = Peek()) == '*' || c == '^';) {
      ++pos_;
      left = Join(c == '*' ? SearchNode::Kind::kAnd : SearchNode::Kind::kAndNot, std::move(left), Operand());
    }
    return left;
  }

  std::unique_ptr<SearchNode> Operand() {
    char c = Peek();
    // A parenthesis group counts as well as the terms in it: "(A+B)*C" uses 4.
    if (++operands_ > kMaxOperands) throw SyntaxError{pos_, "the expression has too many terms"};
    if (c == '(') {
      // The position is kept so that an error points at the opening parenthesis and not at the end
      // of the text.
      size_t open = pos_++;
      if (++depth_ > kMaxDepth) throw SyntaxError{open, "parentheses are nested too deeply"};
      auto inner = Or();
      --depth_;
      if (Peek() != ')') throw SyntaxError{open, "\"(\" without \")\""};
      ++pos_;
      return inner;
    }
    if (c == '\0') throw SyntaxError{pos_, "a term is missing at the end"};
    if (IsOperator(c)) throw SyntaxError{pos_, std::string("a term is missing before \"") + c + "\""};
    return c == '"' ? Quoted() : Plain();
  }

  // Text up to an operator, a parenthesis, a qualifier or the end, trimmed.
  std::unique_ptr<SearchNode> Plain() {
    size_t start = pos_;
    while (pos_ < s_.size() && !IsOperator(s_[pos_]) && !AtQualifier()) ++pos_;
    std::string_view text = std::string_view(s_).substr(start, pos_ - start);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    auto n = std::make_unique<SearchNode>();
    // Tested after trimming, so "AB$ " is still a prefix, while a "$" in the middle stays part of
    // the term.
    if (!text.empty() && text.back() == '$') {
      n->prefix = true;
      text.remove_suffix(1);
    }
    // "$" alone passes as an empty prefix. A qualifier with nothing before it, such as "/(5)",
    // ends up here.
    if (text.empty() && !n->prefix) throw SyntaxError{start, "a term is missing"};
    n->term = FoldTerm(text, tables_);
    Qualifier(*n);
    return n;
  }

  std::unique_ptr<SearchNode> Quoted() {
    size_t open = pos_++;
    std::string text;
    for (;;) {
      if (pos_ == s_.size()) throw SyntaxError{open, "a quote is not closed"};
      char c = s_[pos_++];
      if (c == '"') {
        // A doubled quote is text: "A""B" yields A"B. A single one closes the term.
        if (pos_ < s_.size() && s_[pos_] == '"') {
          text += '"';
          ++pos_;
          continue;
        }
        break;
      }
      text += c;
    }
    auto n = std::make_unique<SearchNode>();
    if (pos_ < s_.size() && s_[pos_] == '$') {
      n->prefix = true;
      ++pos_;
    }
    n->term = FoldTerm(text, tables_);
    Qualifier(*n);
    return n;
  }

  // "/" then "(" (blanks between allowed).
  bool AtQualifier() const {
    // A slash without a parenthesis after it is ordinary text, so "AC/DC" remains one term.
    if (pos_ >= s_.size() || s_[pos_] != '/') return false;
    size_t p = pos_ + 1;
    while (p < s_.size() && s_[p] == ' ') ++p;
    return p < s_.size() && s_[p] == '(';
  }

  void Qualifier(SearchNode& n) {
    SkipBlanks();
    if (!AtQualifier()) return;
    size_t start = pos_;
    // AtQualifier saw nothing but blanks between the slash and the parenthesis, so find lands on
    // the right one.
    pos_ = s_.find('(', pos_) + 1;
    for (;;) {
      SkipBlanks();
      size_t digits = pos_;
      long long id = 0;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
        // Holding the value at INT_MAX + 1 keeps a long row of digits from overflowing, and the
        // check below still rejects it.
        id = std::min<long long>(id * 10 + (s_[pos_] - '0'), static_cast<long long>(INT_MAX) + 1);
        ++pos_;
      }
      if (pos_ == digits || id > INT_MAX) throw SyntaxError{digits, "a qualifier needs FST line ids"};
      n.ids.push_back(static_cast<int>(id));
      char c = Peek();
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == ')') {
        ++pos_;
        break;
      }
      throw SyntaxError{start, "a qualifier is not closed"};
    }
    // The block decoders expect sorted ids: "/(24,10,24)" becomes 10, 24.
    std::sort(n.ids.begin(), n.ids.end());
    n.ids.erase(std::unique(n.ids.begin(), n.ids.end()), n.ids.end());
  }

  std::string s_;
  const CharTables& tables_;
  size_t pos_ = 0;
  int depth_ = 0;
  int operands_ = 0;
};

}  // namespace

// Takes the children out of each node before the node dies, so its own destructor finds nothing
// left to descend into and the call stack stays flat.
SearchNode::~SearchNode() {
  std::vector<std::unique_ptr<SearchNode>> pending;
  if (left) pending.push_back(std::move(left));
  if (right) pending.push_back(std::move(right));
  while (!pending.empty()) {
    std::unique_ptr<SearchNode> n = std::move(pending.back());
    pending.pop_back();
    if (n->left) pending.push_back(std::move(n->left));
    if (n->right) pending.push_back(std::move(n->right));
  }
}

SearchParse ParseSearch(std::string_view expression, const CharTables& tables) {
  SearchParse result;
  try {
    result.root = Parser(expression, tables).Parse();
  } catch (const SyntaxError& e) {
    // The throw comes before the assignment, so root is still null here. Other exceptions pass
    // through to the caller.
    result.error = "search syntax error at offset " + std::to_string(e.offset) + ": " + e.what;
  }
  return result;
}

}  // namespace tyxo::ix
