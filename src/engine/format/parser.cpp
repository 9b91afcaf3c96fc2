/*
 * Turns format or condition text into a CompiledFormat by recursive descent, checking types while
 * it reads. Nodes, sequences, selectors and literals refer to each other by index, so the result's
 * vectors may grow during the parse. Recursive calls collect their lists on shared stacks and move
 * each finished list into the result in one piece, which keeps it contiguous even when inner lists
 * were finished first. Finish must run last, since it numbers the tags of all selectors. An error
 * leaves the parse through Fail, which does not return.
 */
#include "engine/format/parser.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/format/number_text.h"

namespace tyxo::fmt {
namespace {

// The parser's functions recurse through each other; kept out of line, each frame holds only
// its own few locals (inlined into one another they would make large frames).
#define NOINLINE [[gnu::noinline]]

// Besides the nesting count, the parse stops before its recursion uses this much stack, so
// that no build (sanitizers enlarge frames) can overflow a thread's 8 MB stack.
constexpr std::uintptr_t kStackBudget = 4u << 20;

// Numbers written in selectors, x, c and mfn() saturate here.
constexpr int kMaxCount = 1000000000;

// The type of an expression, known while parsing; it decides which node kinds are built and which
// operands are refused.
enum class Type : std::uint8_t { Str, Num, Bool };

// A parsed expression: the index of its node, its type, and where it starts in the text, so that a
// type error found later can still point there.
struct Expr {
  int node;
  Type type;
  std::size_t offset;
};

// What may close the sequence being parsed. ThenBranch ends at else or fi, ElseBranch only at fi.
enum class Term : std::uint8_t { End, Paren, ThenBranch, ElseBranch };

// Eq to Ge must stay together and in this order, because Compare uses the distance from Eq as a
// table index.
enum class BinOp : std::uint8_t { None, Or, And, Eq, Ne, Lt, Le, Gt, Ge, Contains, Add, Sub, Mul, Div };

constexpr int kComparePrecedence = 3;

// A higher value binds tighter. None gives 0, below every level the parser asks for, so it ends
// any chain; the default case covers the seven comparisons.
int Precedence(BinOp op) {
  switch (op) {
    case BinOp::None: return 0;
    case BinOp::Or: return 1;
    case BinOp::And: return 2;
    case BinOp::Add:
    case BinOp::Sub: return 4;
    case BinOp::Mul:
    case BinOp::Div: return 5;
    default: return kComparePrecedence;
  }
}

// The code stored between two operands of a chain. Only the six chain operators come here, so the
// default stands for Or.
std::int32_t ChainCode(BinOp op) {
  switch (op) {
    case BinOp::Add: return kAdd;
    case BinOp::Sub: return kSub;
    case BinOp::Mul: return kMul;
    case BinOp::Div: return kDiv;
    case BinOp::And: return kAnd;
    default: return kOr;
  }
}

bool ModeOf(const Word& w, Mode& mode) {
  static constexpr std::pair<std::string_view, Mode> kModes[] = {
      {"mpl", Mode::Mpl}, {"mpu", Mode::Mpu}, {"mhl", Mode::Mhl},
      {"mhu", Mode::Mhu}, {"mdl", Mode::Mdl}, {"mdu", Mode::Mdu}};
  for (const auto& [name, m] : kModes) {
    if (w.Is(name)) {
      mode = m;
      return true;
    }
  }
  return false;
}

// Functions with fixed arguments: S a string, N a number.
struct Signature {
  std::string_view name;
  Kind kind;
  Type result;
  std::string_view args;
};

// Looks a word up among the functions whose arguments are plain expressions; s and nocc are
// handled apart because theirs are not. The result points into a static table and stays valid.
const Signature* FindFunction(const Word& w) {
  static constexpr Signature kFunctions[] = {
      {"p", Kind::Present, Type::Bool, "S"},       {"a", Kind::Absent, Type::Bool, "S"},
      {"replace", Kind::Replace, Type::Str, "SSS"}, {"mid", Kind::Mid, Type::Str, "SNN"},
      {"left", Kind::Left, Type::Str, "SN"},       {"right", Kind::Right, Type::Str, "SN"},
      {"f", Kind::FNum, Type::Str, "NNN"},         {"val", Kind::Val, Type::Num, "S"},
      {"size", Kind::Size, Type::Num, "S"},        {"instr", Kind::Instr, Type::Num, "SS"},
  };
  for (const auto& fn : kFunctions)
    if (w.Is(fn.name)) return &fn;
  return nullptr;
}

// Used only to choose the error: a keyword where an operand belongs is reported as such instead of
// as an unknown name.
bool IsReserved(const Word& w) {
  static constexpr std::string_view kReserved[] = {"if",  "then", "else", "fi",  "and", "or",  "not",
                                                   "mpl", "mpu",  "mhl",  "mhu", "mdl", "mdu"};
  for (auto r : kReserved)
    if (w.Is(r)) return true;
  return false;
}

class Parser : public Scanner {
 public:
  Parser(std::string_view text, CompiledFormat& out)
      : Scanner(text), f_(out), stackTop_(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))) {}

  void WholeFormat() {
    f_.root = ParseSequence(Term::End);
    Finish();
  }

  // Parses one expression that must reach the end of the text. A string is accepted too and
  // becomes a test for not being empty.
  void WholeCondition() {
    Expr e = ParseExpr();
    Skip();
    if (!AtEnd()) Fail(kSyntaxError, Pos(), "unexpected text after the condition");
    f_.condition = AsCondition(e).node;
    Finish();
  }

 private:
  // Counts one level of nesting for as long as it lives. Recursive constructs hold one in their
  // frame, so the count falls again on each way out of them.
  class Nest {
   public:
    Nest(Parser& p, std::size_t at) : p_(p) {
      auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
      // Deeper frames have lower addresses, so the difference is the stack used since the parser
      // was constructed.
      if (++p_.depth_ > kMaxNesting || p_.stackTop_ - here > kStackBudget)
        p_.Fail(kSyntaxError, at, "constructs nested too deeply");
    }
    ~Nest() { --p_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Parser& p_;
  };

  // --- nodes ---------------------------------------------------------------------------------
  int NewNode(Kind kind) {
    // Adding a node may move the vector, so a reference from N() must not be kept across a call
    // that can create nodes; indices stay valid.
    f_.nodes.push_back(Node{});
    f_.nodes.back().kind = kind;
    return static_cast<int>(f_.nodes.size() - 1);
  }
  Node& N(int i) { return f_.nodes[static_cast<std::size_t>(i)]; }
  int Unary(Kind kind, int a) {
    int n = NewNode(kind);
    N(n).a = a;
    return n;
  }
  int Binary(Kind kind, int a, int b) {
    int n = NewNode(kind);
    N(n).a = a;
    N(n).b = b;
    return n;
  }
  // Keeps a literal's text in the pool.
  std::pair<std::uint32_t, std::uint32_t> Pool(std::string_view text) {
    // Literals are kept as position and length rather than as views, because the pool moves when
    // it grows.
    auto p = static_cast<std::uint32_t>(f_.pool.size());
    f_.pool.append(text);
    return {p, static_cast<std::uint32_t>(text.size())};
  }
  // Moves stack[base..] to the end of `to` and returns where it starts there.
  template <typename T>
  static std::int32_t MoveFrom(std::vector<T>& stack, std::size_t base, std::vector<T>& to) {
    auto first = static_cast<std::int32_t>(to.size());
    to.insert(to.end(), stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
    stack.resize(base);
    return first;
  }

  // Collects the distinct tags in ascending order and gives each selector the index of its tag.
  // Selectors v30, v10, v30 give tags 10, 30 and slots 1, 0, 1.
  void Finish() {
    for (const auto& s : f_.selectors) f_.tags.push_back(s.tag);
    std::sort(f_.tags.begin(), f_.tags.end());
    f_.tags.erase(std::unique(f_.tags.begin(), f_.tags.end()), f_.tags.end());
    for (auto& s : f_.selectors)
      s.slot = static_cast<int>(std::lower_bound(f_.tags.begin(), f_.tags.end(), s.tag) - f_.tags.begin());
  }

  // --- formats -------------------------------------------------------------------------------
  NOINLINE int ParseSequence(Term term) {
    // Reads elements until the closer that term allows and leaves the position on that closer for
    // the caller to consume. Literals before a selector wait in pending_ until it arrives; those
    // after one may join it as suffixes.
    Nest nest(*this, Pos());
    const std::size_t itemBase = items_.size();
    const std::size_t pendingBase = pending_.size();  // literals waiting for their selector
    std::size_t pendingAt = 0;
    int lastField = -1;  // the field element a literal here would be the suffix of
    for (;;) {
      Skip();
      if (AtEnd()) {
        if (term == Term::Paren) FailExpected(')');
        if (term != Term::End) Fail(kSyntaxError, Pos(), "fi expected");
        break;
      }
      if (EndsSequence(term)) break;
      char ch = Current();
      // A comma is skipped without touching lastField or the pending literals, so it does not
      // untie a literal from its selector.
      if (ch == ',') {
        SetPos(Pos() + 1);
        continue;
      }
      if (ch == '"' || ch == '|' || (ch == '+' && CharAt(Pos() + 1) == '|')) {
        std::size_t at = Pos();
        Literal lit = ParseTiedLiteral();
        bool hasPending = pending_.size() > pendingBase;
        if (ch == '+') {
          if (lastField < 0 || hasPending) Fail(kSyntaxError, at, "+|...| must follow a field selector");
          // In v1","v2 the literal becomes a suffix of v1. In v1|; |+v2 the trailing plus ties it
          // to v2, so it waits as a prefix, and so does every plain literal after it up to v2.
          lit.prefix = false;
        } else if (!(lit.repeatable && lit.skip) && lastField >= 0 && !hasPending) {
          lit.prefix = false;  // between two selectors: the left one's suffix
        }
        if (lit.prefix) {
          if (!hasPending) pendingAt = at;
          pending_.push_back(lit);
        } else {
          // Suffixes can simply be appended: nothing else has added to f_.literals since
          // lastField's prefixes were moved there, so its literals remain one run and c counts
          // both sorts.
          f_.literals.push_back(lit);
          ++N(lastField).c;
        }
        continue;
      }
      // Selectors are taken here and not in ParseElement, because only this function knows the
      // literals waiting for them.
      if (LowerAscii(ch) == 'v' && IsDigit(CharAt(Pos() + 1))) {
        int node = NewNode(Kind::Field);
        N(node).a = ParseSelector(true);
        N(node).c = static_cast<std::int32_t>(pending_.size() - pendingBase);
        N(node).b = MoveFrom(pending_, pendingBase, f_.literals);
        items_.push_back(node);
        lastField = node;
        continue;
      }
      // A mode change may stand between a selector and its literals; anything else unties them.
      int node = ParseElement();
      if (N(node).kind != Kind::SetMode) {
        if (pending_.size() > pendingBase) NotTied(pendingAt);
        lastField = -1;
      }
      items_.push_back(node);
    }
    // Literals still waiting at the end have no selector to follow, so a format of just "a" in
    // double quotes is an error.
    if (pending_.size() > pendingBase) NotTied(pendingAt);
    // The start is taken before the move. Inner sequences have already moved their items, so this
    // one's items land side by side.
    Sequence seq{static_cast<std::uint32_t>(f_.items.size()), static_cast<std::uint32_t>(items_.size() - itemBase)};
    MoveFrom(items_, itemBase, f_.items);
    f_.sequences.push_back(seq);
    return static_cast<int>(f_.sequences.size() - 1);
  }

  [[noreturn]] void NotTied(std::size_t at) {
    Fail(kSyntaxError, at, "a conditional or repeatable literal must touch a field selector");
  }

  // Whether the text at the position closes a sequence of this kind (a closing word or
  // parenthesis of another kind is an error).
  NOINLINE bool EndsSequence(Term term) {
    // Only looks ahead; the position stays on the closer.
    char ch = Current();
    if (ch == ')') {
      if (term == Term::Paren) return true;
      Fail(kSyntaxError, Pos(), "unexpected )");
    }
    if (!IsLetter(ch)) return false;
    Word w = WordAt(Pos());
    if (w.Is("else")) {
      if (term == Term::ThenBranch) return true;
      Fail(kSyntaxError, Pos(), "else without if");
    }
    if (w.Is("fi")) {
      if (term == Term::ThenBranch || term == Term::ElseBranch) return true;
      Fail(kSyntaxError, Pos(), "fi without if");
    }
    return false;
  }

  // "text", |text|, |text|+ or +|text|, as a prefix; the caller decides prefix or suffix.
  NOINLINE Literal ParseTiedLiteral() {
    Literal lit;
    if (At('+')) {
      SetPos(Pos() + 1);
      lit.skip = true;
    }
    std::string_view text;
    if (At('"')) {
      text = ReadLiteral('"', "conditional literal without its closing \"");
    } else {
      lit.repeatable = true;
      text = ReadLiteral('|', "repeatable literal without its closing |");
      // A plus after the literal is taken only when none stood before it. In v1+|x|+|y| the second
      // plus therefore starts another suffix.
      if (!lit.skip && At('+')) {
        SetPos(Pos() + 1);
        lit.skip = true;
      }
    }
    std::tie(lit.textPos, lit.textLen) = Pool(text);
    return lit;
  }

  NOINLINE int ParseElement() {
    const std::size_t at = Pos();
    const char ch = Current();
    switch (ch) {
      case '\'': {
        int node = NewNode(Kind::Text);
        std::tie(N(node).textPos, N(node).textLen) = Pool(ReadLiteral('\'', "literal without its closing '"));
        return node;
      }
      case '/': SetPos(at + 1); return NewNode(Kind::Slash);
      case '#': SetPos(at + 1); return NewNode(Kind::Hash);
      case '%': SetPos(at + 1); return NewNode(Kind::Percent);
      case '(': return ParseGroup();
      default: break;
    }
    if (IsDigit(ch)) Fail(kTypeError, at, "a number cannot stand alone as an element (use f(number,width,decimals))");
    if (!IsLetter(ch)) {
      SetPos(at + 1);
      FailQuoting(kSyntaxError, at, "unexpected character ");
    }
    const Word w = WordAt(at);
    const std::size_t end = WordEnd(at);
    // x and c are counts only with a digit directly behind them; otherwise the word goes on to be
    // looked up as a function name.
    if ((w.Is("x") || w.Is("c")) && IsDigit(CharAt(end))) {
      SetPos(end);
      int node = NewNode(w.Is("x") ? Kind::Spaces : Kind::Column);
      N(node).a = ReadCount(kMaxCount, "digits expected");
      return node;
    }
    if (w.Is("mfn")) return ParseMfnElement(end);
    Mode mode;
    if (ModeOf(w, mode)) {
      SetPos(end);
      int node = NewNode(Kind::SetMode);
      N(node).mode = mode;
      return node;
    }
    if (w.Is("if")) return ParseIf(end);
    // else and fi never get this far, since EndsSequence has already accepted or refused them.
    if (w.Is("then") || w.Is("and") || w.Is("or")) Fail(kSyntaxError, at, "unexpected keyword");
    // Only a unary expression is read, not a full one, so that operators are left alone: in
    // left(v1,3)/ the slash stays an element of its own and is not taken as a division.
    Expr e = ParseUnary();
    if (e.type == Type::Num) Fail(kTypeError, at, "a number cannot stand alone as an element (use f(number,width,decimals))");
    if (e.type == Type::Bool) Fail(kTypeError, at, "a condition cannot stand alone as an element (use if ... fi)");
    return Unary(Kind::Emit, e.node);
  }

  NOINLINE int ParseMfnElement(std::size_t end) {
    SetPos(end);
    int node = NewNode(Kind::MfnPad);
    // The width used when no parenthesis follows directly. With a blank in between, the
    // parenthesis starts a group instead.
    N(node).a = 6;
    if (At('(')) {
      SetPos(Pos() + 1);
      Skip();
      N(node).a = ReadCount(kMaxCount, "digits expected in mfn(...)");
      Expect(')');
    }
    return node;
  }

  NOINLINE int ParseGroup() {
    const std::size_t at = Pos();
    SetPos(at + 1);
    // The flag stays set through everything inside the parentheses, so a group within an if or
    // s(...) of this group is refused as well.
    if (inGroup_) Fail(kSyntaxError, at, "repeatable groups do not nest");
    inGroup_ = true;
    groupBase_ = groupSelectors_.size();
    int seq = ParseSequence(Term::Paren);
    SetPos(Pos() + 1);  // ")"
    inGroup_ = false;
    int node = NewNode(Kind::Group);
    N(node).a = seq;
    // The count has to be taken before MoveFrom cuts the stack back.
    N(node).c = static_cast<std::int32_t>(groupSelectors_.size() - groupBase_);
    N(node).b = MoveFrom(groupSelectors_, groupBase_, f_.groupSelectors);
    return node;
  }

  NOINLINE int ParseIf(std::size_t end) {
    SetPos(end);
    Expr cond = AsCondition(ParseExpr());
    if (!EatWord("then")) Fail(kSyntaxError, Pos(), "then expected");
    int node = NewNode(Kind::If);
    N(node).a = cond.node;
    // The index goes through a local because parsing the branch adds nodes, and a reference taken
    // from N() before that would dangle.
    int thenSeq = ParseSequence(Term::ThenBranch);
    N(node).b = thenSeq;
    if (EatWord("else")) {
      int elseSeq = ParseSequence(Term::ElseBranch);
      N(node).c = elseSeq;
    }
    if (!EatWord("fi")) Fail(kSyntaxError, Pos(), "fi expected");
    return node;
  }

  // v<tag>[^c][[occ]][*off][.len], written without blanks; the position is on the "v".
  // `iterates`: inside a group, a selector without [occ] follows the group's occurrence.
  NOINLINE int ParseSelector(bool iterates) {
    const std::size_t at = Pos();
    SetPos(at + 1);
    // The limit lies above the highest valid tag, so an overlong number saturates there and then
    // fails the range check instead of wrapping into it.
    int tag = ReadCount(1000000, "digits expected");
    if (tag < 1 || tag > 65535) FailQuoting(kUnknownName, at, "no field selector ");
    Selector s;
    s.tag = tag;
    if (At('^')) {
      SetPos(Pos() + 1);
      char c = Current();
      if (!IsLetter(c) && !IsDigit(c)) Fail(kSyntaxError, Pos(), "subfield code expected after ^");
      s.code = static_cast<unsigned char>(LowerAscii(c));
      SetPos(Pos() + 1);
    }
    if (At('[')) {
      SetPos(Pos() + 1);
      s.explicitOcc = true;
      // A single occurrence fills both ends: [2] means 2 to 2, while [2..last] replaces only the
      // upper end.
      s.occFrom = s.occTo = ParseOccurrence();
      Skip();
      if (At('.') && CharAt(Pos() + 1) == '.') {
        SetPos(Pos() + 2);
        s.occTo = ParseOccurrence();
      }
      Expect(']');
    }
    ParseCut(s.off, s.len);
    f_.selectors.push_back(s);
    int index = static_cast<int>(f_.selectors.size() - 1);
    // Remembers the selector for the group being parsed, including those used in its conditions
    // and function arguments. nocc passes false and so stays out.
    if (iterates && inGroup_ && !s.explicitOcc) groupSelectors_.push_back(index);
    return index;
  }

  int ParseOccurrence() {
    Skip();
    if (WordAt(Pos()).Is("last")) {
      SetPos(WordEnd(Pos()));
      return Selector::kLast;
    }
    return ReadCount(kMaxCount, "occurrence number or last expected");
  }

  // *off and .len right after a selector, s(...) or date.
  void ParseCut(std::int32_t& off, std::int32_t& len) {
    // The offset must come before the length: v1*2.3 gives off 2 and len 3. Because this runs
    // right after the selector, a star there is never seen as a multiplication.
    if (At('*')) {
      SetPos(Pos() + 1);
      off = ReadCount(kMaxCount, "digits expected after *");
    }
    if (At('.')) {
      SetPos(Pos() + 1);
      len = ReadCount(kMaxCount, "digits expected after .");
    }
  }

  // --- expressions ---------------------------------------------------------------------------
  Expr ParseExpr() { return ParseBinary(1); }

  // Skips blanks and names the operator at the position without consuming it; len tells the caller
  // how far to move if it accepts the operator. Any other word gives None.
  NOINLINE BinOp PeekBinOp(std::size_t& len) {
    Skip();
    const char c = Current(), d = CharAt(Pos() + 1);
    len = 1;
    switch (c) {
      case '=': return BinOp::Eq;
      case ':': return BinOp::Contains;
      case '+': return BinOp::Add;
      case '-': return BinOp::Sub;
      case '*': return BinOp::Mul;
      case '/': return BinOp::Div;
      case '<':
        if (d == '>' || d == '=') len = 2;
        return d == '>' ? BinOp::Ne : d == '=' ? BinOp::Le : BinOp::Lt;
      case '>':
        if (d == '=') len = 2;
        return d == '=' ? BinOp::Ge : BinOp::Gt;
      default: break;
    }
    if (!IsLetter(c)) return BinOp::None;
    Word w = WordAt(Pos());
    len = WordEnd(Pos()) - Pos();
    return w.Is("or") ? BinOp::Or : w.Is("and") ? BinOp::And : BinOp::None;
  }

  // Precedence climbing: reads an operand, then takes operators as long as they bind at least as
  // tightly as minPrec. In 1+2*3 the right side of the plus is read with level 5, so it takes 2*3
  // whole.
  NOINLINE Expr ParseBinary(int minPrec) {
    Expr lhs = ParseUnary();
    for (;;) {
      std::size_t len = 0;
      BinOp op = PeekBinOp(len);
      int prec = Precedence(op);
      if (op == BinOp::None || prec < minPrec) return lhs;
      SetPos(Pos() + len);
      if (prec == kComparePrecedence) {
        // The right side excludes comparisons, so a second one in a row comes back to this loop
        // with a condition on its left, which Compare refuses.
        Expr rhs = ParseBinary(prec + 1);
        lhs = Compare(op, lhs, rhs);
      } else {
        lhs = ParseChain(op, prec, lhs);
      }
    }
  }

  // A chain of operators of one level, kept flat: operand, operator, operand, ...
  NOINLINE Expr ParseChain(BinOp op, int prec, Expr first) {
    // Or and And each have a level of their own, so a logical chain holds just one operator and
    // the last op can choose the node kind below.
    const bool logical = op == BinOp::Or || op == BinOp::And;
    const std::size_t base = chain_.size();
    chain_.push_back(first.node);
    for (bool firstRound = true;; firstRound = false) {
      Expr rhs = ParseBinary(prec + 1);
      // The first operand is checked once the second is read, so that an error reports how
      // far the text made sense.
      if (firstRound) chain_[base] = (logical ? AsCondition(first) : NeedNum(first)).node;
      chain_.push_back(ChainCode(op));
      chain_.push_back((logical ? AsCondition(rhs) : NeedNum(rhs)).node);
      std::size_t len = 0;
      BinOp next = PeekBinOp(len);
      if (Precedence(next) != prec) break;
      op = next;
      SetPos(Pos() + len);
    }
    int node = NewNode(logical ? (op == BinOp::Or ? Kind::AnyOf : Kind::AllOf) : Kind::Arith);
    // For 7-2+1 the chain has five entries, operands and codes alternating, and 5 / 2 + 1 gives
    // three operands. It is computed before MoveFrom removes them.
    N(node).b = static_cast<std::int32_t>((chain_.size() - base) / 2 + 1);
    N(node).a = MoveFrom(chain_, base, f_.items);
    return {node, logical ? Type::Bool : Type::Num, first.offset};
  }

  // Comparisons: numeric when either side is a number, the other side then read with val;
  // ":" (contains) on strings only.
  NOINLINE Expr Compare(BinOp op, Expr l, Expr r) {
    if (op == BinOp::Contains) {
      NeedStr(l);
      NeedStr(r);
      return {Binary(Kind::Contains, l.node, r.node), Type::Bool, l.offset};
    }
    if (l.type == Type::Bool) Fail(kTypeError, l.offset, "a condition cannot be compared");
    if (r.type == Type::Bool) Fail(kTypeError, r.offset, "a condition cannot be compared");
    static constexpr Cmp kCmp[] = {Cmp::Eq, Cmp::Ne, Cmp::Lt, Cmp::Le, Cmp::Gt, Cmp::Ge};
    const Cmp cmp = kCmp[static_cast<int>(op) - static_cast<int>(BinOp::Eq)];
    int n;
    if (l.type == Type::Num || r.type == Type::Num) {
      // In v1>5 the right side is a number, so v1 is wrapped in a Val node and the comparison is
      // numeric; v1>'5' compares strings.
      int a = l.type == Type::Num ? l.node : Unary(Kind::Val, l.node);
      int b = r.type == Type::Num ? r.node : Unary(Kind::Val, r.node);
      n = Binary(Kind::CmpNum, a, b);
    } else {
      n = Binary(Kind::CmpStr, l.node, r.node);
    }
    N(n).op = cmp;
    return {n, Type::Bool, l.offset};
  }

  // Makes an expression usable as a condition: a string becomes a test that it is not empty, a
  // condition passes unchanged and a number is an error.
  Expr AsCondition(Expr e) {
    if (e.type == Type::Num) Fail(kTypeError, e.offset, "a number is not a condition (compare it)");
    if (e.type == Type::Str) return {Unary(Kind::NotEmpty, e.node), Type::Bool, e.offset};
    return e;
  }
  const Expr& NeedStr(const Expr& e) {
    if (e.type == Type::Num) Fail(kTypeError, e.offset, "a string is needed here, not a number");
    if (e.type == Type::Bool) Fail(kTypeError, e.offset, "a string is needed here, not a condition");
    return e;
  }
  const Expr& NeedNum(const Expr& e) {
    if (e.type == Type::Str) Fail(kTypeError, e.offset, "a number is needed here, not a string");
    if (e.type == Type::Bool) Fail(kTypeError, e.offset, "a number is needed here, not a condition");
    return e;
  }

  NOINLINE Expr ParseUnary() {
    Skip();
    const std::size_t at = Pos();
    if (WordAt(at).Is("not")) {
      Nest nest(*this, at);
      SetPos(WordEnd(at));
      // Level 3 lets not cover a whole comparison but stop before and: not v1='a' and v2 reads as
      // (not v1='a') and v2.
      Expr e = AsCondition(ParseBinary(kComparePrecedence));
      return {Unary(Kind::Not, e.node), Type::Bool, at};
    }
    if (At('-')) {
      Nest nest(*this, at);
      SetPos(at + 1);
      // Minus takes only the next unary expression, so -2*3 is (-2)*3.
      Expr e = ParseUnary();
      NeedNum(e);
      return {Unary(Kind::Neg, e.node), Type::Num, at};
    }
    return ParsePrimary();
  }

  NOINLINE Expr ParsePrimary() {
    Skip();
    const std::size_t at = Pos();
    const char ch = Current();
    if (ch == '(') return ParseParenthesized(at);
    if (ch == '\'') {
      int node = NewNode(Kind::StrLit);
      std::tie(N(node).textPos, N(node).textLen) = Pool(ReadLiteral('\'', "literal without its closing '"));
      return {node, Type::Str, at};
    }
    if (IsDigit(ch)) {
      std::size_t p = at;
      int node = NewNode(Kind::Num);
      N(node).number = ReadDecimal(Text(), p);
      SetPos(p);
      return {node, Type::Num, at};
    }
    if (!IsLetter(ch)) Fail(kSyntaxError, at, "operand expected");
    // The digit check keeps names such as val from being read as selectors.
    if (LowerAscii(ch) == 'v' && IsDigit(CharAt(at + 1))) return {Unary(Kind::StrSel, ParseSelector(true)), Type::Str, at};
    const Word w = WordAt(at);
    // The name is consumed here, so the branches below continue directly behind it, at a cut or an
    // opening parenthesis.
    SetPos(WordEnd(at));
    if (w.Is("mfn")) return {NewNode(Kind::MfnNum), Type::Num, at};
    if (w.Is("iocc")) return {NewNode(Kind::Iocc), Type::Num, at};
    if (w.Is("date")) {
      int node = NewNode(Kind::StrDate);
      ParseCut(N(node).cutOff, N(node).cutLen);
      return {node, Type::Str, at};
    }
    if (w.Is("s")) return ParseFormatValue(at);
    if (w.Is("nocc")) return ParseNocc(at);
    if (const Signature* fn = FindFunction(w)) return ParseCall(*fn, at);
    if (IsReserved(w)) Fail(kSyntaxError, at, "operand expected before this keyword");
    FailQuoting(kUnknownName, at, "unknown function or selector ");
  }

  NOINLINE Expr ParseParenthesized(std::size_t at) {
    Nest nest(*this, at);
    SetPos(at + 1);
    Expr e = ParseExpr();
    Expect(')');
    // Later type errors then point at the parenthesis rather than at the first operand inside.
    e.offset = at;
    return e;
  }

  void OpenArguments() {
    Skip();
    if (!At('(')) FailExpected('(');
    SetPos(Pos() + 1);
  }

  NOINLINE Expr ParseCall(const Signature& fn, std::size_t at) {
    Nest nest(*this, at);
    OpenArguments();
    // Unused places stay -1, so val(v1) gets b and c of -1. A signature may have at most three
    // arguments, the size of this array.
    int args[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < fn.args.size(); ++i) {
      if (i > 0) Expect(',');
      Expr e = ParseExpr();
      // Each argument is checked against its letter as soon as it is read, so an error is reported
      // at that argument.
      if (fn.args[i] == 'S') NeedStr(e); else NeedNum(e);
      args[i] = e.node;
    }
    Expect(')');
    int node = NewNode(fn.kind);
    N(node).a = args[0];
    N(node).b = args[1];
    N(node).c = args[2];
    return {node, fn.result, at};
  }

  // The argument is a whole format whose output becomes a string. inGroup_ is left as it is, so
  // selectors inside still follow the surrounding group. Each use costs two nesting levels, one
  // here and one in ParseSequence.
  NOINLINE Expr ParseFormatValue(std::size_t at) {
    Nest nest(*this, at);
    OpenArguments();
    int seq = ParseSequence(Term::Paren);
    SetPos(Pos() + 1);  // ")"
    int node = NewNode(Kind::StrFormat);
    N(node).a = seq;
    ParseCut(N(node).cutOff, N(node).cutLen);
    return {node, Type::Str, at};
  }

  NOINLINE Expr ParseNocc(std::size_t at) {
    OpenArguments();
    Skip();
    if (!(LowerAscii(Current()) == 'v' && IsDigit(CharAt(Pos() + 1)))) Fail(kSyntaxError, Pos(), "nocc needs a field selector");
    int sel = ParseSelector(false);
    Expect(')');
    return {Unary(Kind::Nocc, sel), Type::Num, at};
  }

  CompiledFormat& f_;
  const std::uintptr_t stackTop_;  // the stack grows down from here
  int depth_ = 0;
  bool inGroup_ = false;
  // Where the current group's entries start in groupSelectors_; a single value is enough because
  // groups do not nest.
  std::size_t groupBase_ = 0;
  // Stacks shared by the recursive calls (each uses the part above its own base).
  std::vector<std::int32_t> items_;
  // Literals read but not yet given to a selector, in text order.
  std::vector<Literal> pending_;
  // Operand nodes and operator codes of the chains now being read, alternating.
  std::vector<std::int32_t> chain_;
  std::vector<std::int32_t> groupSelectors_;
};

}  // namespace

// Appends to the vectors of out and sets its root. If an error ends the parse, out holds only the
// parts built so far, with no slots assigned.
void ParseAsFormat(std::string_view text, CompiledFormat& out) { Parser(text, out).WholeFormat(); }

void ParseAsCondition(std::string_view text, CompiledFormat& out) { Parser(text, out).WholeCondition(); }

}  // namespace tyxo::fmt
