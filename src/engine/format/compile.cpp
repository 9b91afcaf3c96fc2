// The format compiler: a recursive-descent parser with an explicit nesting limit, producing the
// flat CompiledFormat. Keywords, function names, modes and selectors are read without regard to
// case; literal text is kept as written.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/format/compiled.h"
#include "engine/format/number_text.h"
#include "platform/files.h"

namespace tyxo::fmt {
namespace {

// Format files larger than this are refused as unreadable.
constexpr std::size_t kMaxFileBytes = 16u << 20;
// Numbers written in selectors, x, c and mfn() saturate here.
constexpr int kMaxCount = 1000000000;

struct Failure {
  int code;
  std::size_t offset;  // where the diagnostic points
  std::string message;
  std::size_t reached; // how far the parser had read
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

enum class Type { Str, Num, Bool };

struct Expr {
  int node;
  Type type;
  std::size_t offset;
};

enum class Term { End, Paren, ThenBranch, ElseBranch };

enum class BinOp { None, Or, And, Eq, Ne, Lt, Le, Gt, Ge, Contains, Add, Sub, Mul, Div };

int Precedence(BinOp op) {
  switch (op) {
    case BinOp::None: return 0;
    case BinOp::Or: return 1;
    case BinOp::And: return 2;
    case BinOp::Add:
    case BinOp::Sub: return 4;
    case BinOp::Mul:
    case BinOp::Div: return 5;
    default: return 3;  // comparisons
  }
}

class Parser {
 public:
  Parser(std::string_view text, CompiledFormat& out) : t_(text), f_(out) {}

  void WholeFormat() {
    f_.root = ParseSequence(Term::End);
    Finish();
  }

  void WholeCondition() {
    Expr e = ParseExpr();
    Skip();
    if (pos_ < t_.size()) Fail(kSyntaxError, pos_, "unexpected text after the condition");
    f_.condition = AsCondition(e).node;
    Finish();
  }

 private:
  // --- errors and nesting -------------------------------------------------------------------
  [[noreturn]] void Fail(int code, std::size_t at, std::string message) {
    throw Failure{code, at, std::move(message), std::max(at, pos_)};
  }

  class Nest {
   public:
    Nest(Parser& p, std::size_t at) : p_(p) {
      if (++p_.depth_ > kMaxNesting) p_.Fail(kSyntaxError, at, "constructs nested too deeply");
    }
    ~Nest() { --p_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Parser& p_;
  };

  // --- characters and words -----------------------------------------------------------------
  // Skips blanks, tabs, line ends and /* comments */.
  void Skip() {
    for (;;) {
      while (pos_ < t_.size() && IsBlank(t_[pos_])) ++pos_;
      if (pos_ + 1 < t_.size() && t_[pos_] == '/' && t_[pos_ + 1] == '*') {
        std::size_t end = t_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) Fail(kSyntaxError, pos_, "comment without its closing */");
        pos_ = end + 2;
        continue;
      }
      return;
    }
  }
  bool At(char c) const { return pos_ < t_.size() && t_[pos_] == c; }
  char CharAt(std::size_t p) const { return p < t_.size() ? t_[p] : '\0'; }

  // The run of letters at p, lower-cased (short: keywords and function names only).
  std::string WordAt(std::size_t p) const {
    std::string w;
    while (p < t_.size() && IsLetter(t_[p])) {
      if (w.size() < 16) w += Lower(t_[p]);
      ++p;
    }
    return w;
  }
  std::size_t WordEnd(std::size_t p) const {
    while (p < t_.size() && IsLetter(t_[p])) ++p;
    return p;
  }
  bool EatWord(std::string_view w) {
    Skip();
    if (WordAt(pos_) != w) return false;
    pos_ = WordEnd(pos_);
    return true;
  }
  void Expect(char c, const char* what) {
    Skip();
    if (!At(c)) Fail(kSyntaxError, pos_, std::string(what) + " expected");
    ++pos_;
  }
  // Digits at pos_ (at least one), saturating.
  int ReadCount(const char* what) {
    if (!IsDigit(CharAt(pos_))) Fail(kSyntaxError, pos_, std::string("digits expected ") + what);
    long long v = 0;
    while (IsDigit(CharAt(pos_))) {
      v = std::min<long long>(v * 10 + (t_[pos_] - '0'), kMaxCount);
      ++pos_;
    }
    return static_cast<int>(v);
  }
  // A literal running to the next `close`; pos_ stands on the opening character.
  std::pair<std::uint32_t, std::uint32_t> ReadLiteral(char close, const char* name) {
    std::size_t at = pos_;
    std::size_t end = t_.find(close, pos_ + 1);
    if (end == std::string_view::npos) Fail(kSyntaxError, at, std::string(name) + " without its closing " + close);
    auto text = t_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    auto p = static_cast<std::uint32_t>(f_.pool.size());
    f_.pool.append(text);
    return {p, static_cast<std::uint32_t>(text.size())};
  }

  // --- nodes ---------------------------------------------------------------------------------
  int NewNode(Kind kind) {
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

  void Finish() {
    for (const auto& s : f_.selectors) f_.tags.push_back(s.tag);
    std::sort(f_.tags.begin(), f_.tags.end());
    f_.tags.erase(std::unique(f_.tags.begin(), f_.tags.end()), f_.tags.end());
    for (auto& s : f_.selectors)
      s.slot = static_cast<int>(std::lower_bound(f_.tags.begin(), f_.tags.end(), s.tag) - f_.tags.begin());
  }

  // --- formats -------------------------------------------------------------------------------
  int ParseSequence(Term term) {
    Nest nest(*this, pos_);
    std::vector<std::int32_t> items;
    std::vector<Literal> pending;  // literals waiting for the selector they precede
    std::size_t pendingAt = 0;
    int lastField = -1;  // the field element a literal here would be the suffix of
    for (;;) {
      Skip();
      if (pos_ >= t_.size()) {
        if (term == Term::Paren) Fail(kSyntaxError, pos_, ") expected");
        if (term != Term::End) Fail(kSyntaxError, pos_, "fi expected");
        break;
      }
      char ch = t_[pos_];
      if (ch == ')') {
        if (term == Term::Paren) break;
        Fail(kSyntaxError, pos_, "unexpected )");
      }
      if (ch == ',') {
        ++pos_;
        continue;
      }
      if (IsLetter(ch)) {
        std::string w = WordAt(pos_);
        if (w == "else") {
          if (term == Term::ThenBranch) break;
          Fail(kSyntaxError, pos_, "else without if");
        }
        if (w == "fi") {
          if (term == Term::ThenBranch || term == Term::ElseBranch) break;
          Fail(kSyntaxError, pos_, "fi without if");
        }
      }
      if (ch == '"' || ch == '|' || (ch == '+' && CharAt(pos_ + 1) == '|')) {
        std::size_t at = pos_;
        Literal lit = ParseTiedLiteral();
        bool plusBefore = ch == '+';
        bool plusAfter = lit.repeatable && lit.skip && !plusBefore;
        if (plusBefore) {
          if (lastField < 0 || !pending.empty()) Fail(kSyntaxError, at, "+|...| must follow a field selector");
          lit.prefix = false;
        } else if (!plusAfter && lastField >= 0 && pending.empty()) {
          lit.prefix = false;
        }
        if (lit.prefix) {
          if (pending.empty()) pendingAt = at;
          pending.push_back(lit);
        } else {
          f_.literals.push_back(lit);
          ++N(lastField).c;
        }
        continue;
      }
      if (Lower(ch) == 'v' && IsDigit(CharAt(pos_ + 1))) {
        int sel = ParseSelector(true);
        int node = NewNode(Kind::Field);
        N(node).a = sel;
        N(node).b = static_cast<std::int32_t>(f_.literals.size());
        N(node).c = static_cast<std::int32_t>(pending.size());
        f_.literals.insert(f_.literals.end(), pending.begin(), pending.end());
        pending.clear();
        items.push_back(node);
        lastField = node;
        continue;
      }
      // A mode change may stand between a selector and its literals; anything else unties them.
      int node = ParseElement();
      if (N(node).kind != Kind::SetMode) {
        if (!pending.empty()) Fail(kSyntaxError, pendingAt, "a conditional or repeatable literal must touch a field selector");
        lastField = -1;
      }
      items.push_back(node);
    }
    if (!pending.empty()) Fail(kSyntaxError, pendingAt, "a conditional or repeatable literal must touch a field selector");
    Sequence seq{static_cast<std::uint32_t>(f_.items.size()), static_cast<std::uint32_t>(items.size())};
    f_.items.insert(f_.items.end(), items.begin(), items.end());
    f_.sequences.push_back(seq);
    return static_cast<int>(f_.sequences.size() - 1);
  }

  // "text", |text|, |text|+ or +|text|; the caller decides prefix or suffix.
  Literal ParseTiedLiteral() {
    Literal lit;
    if (At('+')) {
      ++pos_;
      lit.skip = true;
    }
    if (At('"')) {
      auto [p, n] = ReadLiteral('"', "conditional literal");
      lit.textPos = p;
      lit.textLen = n;
      return lit;
    }
    lit.repeatable = true;
    auto [p, n] = ReadLiteral('|', "repeatable literal");
    lit.textPos = p;
    lit.textLen = n;
    if (!lit.skip && At('+')) {
      ++pos_;
      lit.skip = true;
    }
    return lit;
  }

  int ParseElement() {
    std::size_t at = pos_;
    char ch = t_[pos_];
    switch (ch) {
      case '\'': {
        auto [p, n] = ReadLiteral('\'', "literal");
        int node = NewNode(Kind::Text);
        N(node).textPos = p;
        N(node).textLen = n;
        return node;
      }
      case '/': ++pos_; return NewNode(Kind::Slash);
      case '#': ++pos_; return NewNode(Kind::Hash);
      case '%': ++pos_; return NewNode(Kind::Percent);
      case '(': return ParseGroup();
      default: break;
    }
    if (IsDigit(ch)) {
      Fail(kTypeError, at, "a number cannot stand alone as an element (use f(number,width,decimals))");
    }
    if (!IsLetter(ch)) Fail(kSyntaxError, at, std::string("unexpected character '") + ch + "'");
    std::string w = WordAt(pos_);
    std::size_t end = WordEnd(pos_);
    if ((w == "x" || w == "c") && IsDigit(CharAt(end))) {
      pos_ = end;
      int node = NewNode(w == "x" ? Kind::Spaces : Kind::Column);
      N(node).a = ReadCount("");
      return node;
    }
    if (w == "mfn") {
      pos_ = end;
      int node = NewNode(Kind::MfnPad);
      N(node).a = 6;
      if (At('(')) {
        ++pos_;
        Skip();
        N(node).a = ReadCount("in mfn(...)");
        Expect(')', ")");
      }
      return node;
    }
    static constexpr std::pair<std::string_view, Mode> kModes[] = {
        {"mpl", Mode::Mpl}, {"mpu", Mode::Mpu}, {"mhl", Mode::Mhl},
        {"mhu", Mode::Mhu}, {"mdl", Mode::Mdl}, {"mdu", Mode::Mdu}};
    for (const auto& [name, mode] : kModes) {
      if (w == name) {
        pos_ = end;
        int node = NewNode(Kind::SetMode);
        N(node).mode = mode;
        return node;
      }
    }
    if (w == "if") return ParseIf();
    if (w == "then" || w == "and" || w == "or") Fail(kSyntaxError, at, "unexpected " + w);
    Expr e = ParseUnary();
    if (e.type == Type::Num) {
      Fail(kTypeError, at, "a number cannot stand alone as an element (use f(number,width,decimals))");
    }
    if (e.type == Type::Bool) Fail(kTypeError, at, "a condition cannot stand alone as an element (use if ... fi)");
    return Unary(Kind::Emit, e.node);
  }

  int ParseGroup() {
    std::size_t at = pos_;
    ++pos_;
    if (groupSelectors_) Fail(kSyntaxError, at, "repeatable groups do not nest");
    std::vector<std::int32_t> selectors;
    groupSelectors_ = &selectors;
    int seq = ParseSequence(Term::Paren);
    ++pos_;  // ")"
    groupSelectors_ = nullptr;
    int node = NewNode(Kind::Group);
    N(node).a = seq;
    N(node).b = static_cast<std::int32_t>(f_.groupSelectors.size());
    N(node).c = static_cast<std::int32_t>(selectors.size());
    f_.groupSelectors.insert(f_.groupSelectors.end(), selectors.begin(), selectors.end());
    return node;
  }

  int ParseIf() {
    pos_ = WordEnd(pos_);
    Expr cond = AsCondition(ParseExpr());
    if (!EatWord("then")) Fail(kSyntaxError, pos_, "then expected");
    int node = NewNode(Kind::If);
    int thenSeq = ParseSequence(Term::ThenBranch);
    int elseSeq = -1;
    if (EatWord("else")) elseSeq = ParseSequence(Term::ElseBranch);
    if (!EatWord("fi")) Fail(kSyntaxError, pos_, "fi expected");
    N(node).a = cond.node;
    N(node).b = thenSeq;
    N(node).c = elseSeq;
    return node;
  }

  // v<tag>[^c][[occ]][*off][.len], written without blanks; pos_ stands on the "v".
  int ParseSelector(bool iterates) {
    std::size_t at = pos_;
    ++pos_;
    long long tag = 0;
    while (IsDigit(CharAt(pos_))) {
      tag = std::min<long long>(tag * 10 + (t_[pos_] - '0'), 1000000);
      ++pos_;
    }
    if (tag < 1 || tag > 65535) Fail(kUnknownName, at, "no field selector " + std::string(t_.substr(at, pos_ - at)));
    Selector s;
    s.tag = static_cast<int>(tag);
    if (At('^')) {
      ++pos_;
      char c = CharAt(pos_);
      if (!IsLetter(c) && !IsDigit(c)) Fail(kSyntaxError, pos_, "subfield code expected after ^");
      s.code = static_cast<unsigned char>(Lower(c));
      ++pos_;
    }
    if (At('[')) {
      ++pos_;
      s.explicitOcc = true;
      s.occFrom = s.occTo = ParseOccurrence();
      Skip();
      if (At('.') && CharAt(pos_ + 1) == '.') {
        pos_ += 2;
        s.occTo = ParseOccurrence();
      }
      Expect(']', "]");
    }
    ParseCut(s.off, s.len);
    f_.selectors.push_back(s);
    int index = static_cast<int>(f_.selectors.size() - 1);
    if (iterates && groupSelectors_ && !s.explicitOcc) groupSelectors_->push_back(index);
    return index;
  }

  int ParseOccurrence() {
    Skip();
    if (WordAt(pos_) == "last") {
      pos_ = WordEnd(pos_);
      return Selector::kLast;
    }
    return ReadCount("for the occurrence");
  }

  // *off and .len right after a selector, s(...) or date.
  void ParseCut(int& off, int& len) {
    if (At('*')) {
      ++pos_;
      off = ReadCount("after *");
    }
    if (At('.')) {
      ++pos_;
      len = ReadCount("after .");
    }
  }

  // --- expressions ---------------------------------------------------------------------------
  Expr ParseExpr() { return ParseBinary(1); }

  BinOp PeekBinOp(std::size_t& len) {
    Skip();
    char c = CharAt(pos_), d = CharAt(pos_ + 1);
    len = 1;
    switch (c) {
      case '=': return BinOp::Eq;
      case ':': return BinOp::Contains;
      case '+': return BinOp::Add;
      case '-': return BinOp::Sub;
      case '*': return BinOp::Mul;
      case '/': return BinOp::Div;
      case '<':
        if (d == '>') return len = 2, BinOp::Ne;
        if (d == '=') return len = 2, BinOp::Le;
        return BinOp::Lt;
      case '>':
        if (d == '=') return len = 2, BinOp::Ge;
        return BinOp::Gt;
      default: break;
    }
    if (IsLetter(c)) {
      std::string w = WordAt(pos_);
      len = WordEnd(pos_) - pos_;
      if (w == "or") return BinOp::Or;
      if (w == "and") return BinOp::And;
    }
    return BinOp::None;
  }

  Expr ParseBinary(int minPrec) {
    Expr lhs = ParseUnary();
    for (;;) {
      std::size_t len = 0;
      BinOp op = PeekBinOp(len);
      int prec = Precedence(op);
      if (op == BinOp::None || prec < minPrec) return lhs;
      pos_ += len;
      if (prec == Precedence(BinOp::Eq)) {
        lhs = Compare(op, lhs, ParseBinary(prec + 1));
        continue;
      }
      // A chain of operators of one level, kept flat.
      bool logical = op == BinOp::Or || op == BinOp::And;
      std::vector<std::int32_t> chain;
      chain.push_back((logical ? AsCondition(lhs) : NeedNum(lhs)).node);
      for (;;) {
        Expr rhs = ParseBinary(prec + 1);
        chain.push_back(ChainCode(op));
        chain.push_back((logical ? AsCondition(rhs) : NeedNum(rhs)).node);
        std::size_t nextLen = 0;
        BinOp next = PeekBinOp(nextLen);
        if (Precedence(next) != prec) break;
        op = next;
        pos_ += nextLen;
      }
      Kind kind = logical ? (op == BinOp::Or ? Kind::AnyOf : Kind::AllOf) : Kind::Arith;
      int node = NewNode(kind);
      N(node).a = static_cast<std::int32_t>(f_.items.size());
      N(node).b = static_cast<std::int32_t>(chain.size() / 2 + 1);
      f_.items.insert(f_.items.end(), chain.begin(), chain.end());
      lhs = {node, logical ? Type::Bool : Type::Num, lhs.offset};
    }
  }

  static std::int32_t ChainCode(BinOp op) {
    switch (op) {
      case BinOp::Add: return kAdd;
      case BinOp::Sub: return kSub;
      case BinOp::Mul: return kMul;
      case BinOp::Div: return kDiv;
      case BinOp::And: return kAnd;
      default: return kOr;
    }
  }

  Expr Compare(BinOp op, Expr l, Expr r) {
    if (op == BinOp::Contains) {
      NeedStr(l);
      NeedStr(r);
      return {Binary(Kind::Contains, l.node, r.node), Type::Bool, l.offset};
    }
    // Comparisons: numeric when either side is a number, the other side then read with val.
    if (l.type == Type::Bool || r.type == Type::Bool)
      Fail(kTypeError, l.type == Type::Bool ? l.offset : r.offset, "a condition cannot be compared");
    static constexpr Cmp kCmp[] = {Cmp::Eq, Cmp::Ne, Cmp::Lt, Cmp::Le, Cmp::Gt, Cmp::Ge};
    Cmp cmp = kCmp[static_cast<int>(op) - static_cast<int>(BinOp::Eq)];
    if (l.type == Type::Num || r.type == Type::Num) {
      int a = l.type == Type::Num ? l.node : Unary(Kind::Val, l.node);
      int b = r.type == Type::Num ? r.node : Unary(Kind::Val, r.node);
      int n = Binary(Kind::CmpNum, a, b);
      N(n).op = cmp;
      return {n, Type::Bool, l.offset};
    }
    int n = Binary(Kind::CmpStr, l.node, r.node);
    N(n).op = cmp;
    return {n, Type::Bool, l.offset};
  }

  Expr AsCondition(Expr e) {
    if (e.type == Type::Num) Fail(kTypeError, e.offset, "a number is not a condition (compare it)");
    if (e.type == Type::Str) return {Unary(Kind::NotEmpty, e.node), Type::Bool, e.offset};
    return e;
  }
  const Expr& NeedStr(const Expr& e) {
    if (e.type != Type::Str) Fail(kTypeError, e.offset, e.type == Type::Num ? "a string is needed here, not a number" : "a string is needed here, not a condition");
    return e;
  }
  const Expr& NeedNum(const Expr& e) {
    if (e.type != Type::Num) Fail(kTypeError, e.offset, e.type == Type::Str ? "a number is needed here, not a string" : "a number is needed here, not a condition");
    return e;
  }

  Expr ParseUnary() {
    Skip();
    std::size_t at = pos_;
    if (WordAt(pos_) == "not") {
      Nest nest(*this, at);
      pos_ = WordEnd(pos_);
      Expr e = AsCondition(ParseBinary(Precedence(BinOp::Eq)));
      return {Unary(Kind::Not, e.node), Type::Bool, at};
    }
    if (At('-')) {
      Nest nest(*this, at);
      ++pos_;
      Expr e = ParseUnary();
      NeedNum(e);
      return {Unary(Kind::Neg, e.node), Type::Num, at};
    }
    return ParsePrimary();
  }

  // "(" arguments ")" of a function whose name has been read.
  template <typename F>
  void Arguments(std::size_t at, const std::string& name, int count, F&& each) {
    Skip();
    if (!At('(')) Fail(kSyntaxError, pos_, "( expected after " + name);
    ++pos_;
    Nest nest(*this, at);
    for (int i = 0; i < count; ++i) {
      if (i > 0) Expect(',', ",");
      each(i);
    }
    Expect(')', ")");
  }

  Expr ParsePrimary() {
    Skip();
    std::size_t at = pos_;
    if (pos_ >= t_.size()) Fail(kSyntaxError, at, "operand expected");
    char ch = t_[pos_];
    if (ch == '(') {
      Nest nest(*this, at);
      ++pos_;
      Expr e = ParseExpr();
      Expect(')', ")");
      e.offset = at;
      return e;
    }
    if (ch == '\'') {
      auto [p, n] = ReadLiteral('\'', "literal");
      int node = NewNode(Kind::StrLit);
      N(node).textPos = p;
      N(node).textLen = n;
      return {node, Type::Str, at};
    }
    if (IsDigit(ch)) {
      int node = NewNode(Kind::Num);
      N(node).number = ReadDecimal(t_, pos_);
      return {node, Type::Num, at};
    }
    if (!IsLetter(ch)) Fail(kSyntaxError, at, "operand expected");
    if (Lower(ch) == 'v' && IsDigit(CharAt(pos_ + 1))) return {Unary(Kind::StrSel, ParseSelector(true)), Type::Str, at};
    std::string w = WordAt(pos_);
    pos_ = WordEnd(pos_);
    if (w == "mfn") return {NewNode(Kind::MfnNum), Type::Num, at};
    if (w == "iocc") return {NewNode(Kind::Iocc), Type::Num, at};
    if (w == "date") {
      int node = NewNode(Kind::StrDate);
      ParseCut(N(node).cutOff, N(node).cutLen);
      return {node, Type::Str, at};
    }
    if (w == "s") {
      Skip();
      if (!At('(')) Fail(kSyntaxError, pos_, "( expected after s");
      ++pos_;
      int seq;
      {
        Nest nest(*this, at);
        seq = ParseSequence(Term::Paren);
      }
      ++pos_;  // ")"
      int node = NewNode(Kind::StrFormat);
      N(node).a = seq;
      ParseCut(N(node).cutOff, N(node).cutLen);
      return {node, Type::Str, at};
    }
    struct Signature {
      std::string_view name;
      Kind kind;
      Type result;
      const char* args;  // S string, N number
    };
    static constexpr Signature kFunctions[] = {
        {"p", Kind::Present, Type::Bool, "S"},      {"a", Kind::Absent, Type::Bool, "S"},
        {"replace", Kind::Replace, Type::Str, "SSS"}, {"mid", Kind::Mid, Type::Str, "SNN"},
        {"left", Kind::Left, Type::Str, "SN"},      {"right", Kind::Right, Type::Str, "SN"},
        {"f", Kind::FNum, Type::Str, "NNN"},        {"val", Kind::Val, Type::Num, "S"},
        {"size", Kind::Size, Type::Num, "S"},       {"instr", Kind::Instr, Type::Num, "SS"},
    };
    for (const auto& fn : kFunctions) {
      if (w != fn.name) continue;
      int args[3] = {-1, -1, -1};
      int count = static_cast<int>(std::char_traits<char>::length(fn.args));
      Arguments(at, w, count, [&](int i) {
        Expr e = ParseExpr();
        if (fn.args[i] == 'S') NeedStr(e); else NeedNum(e);
        args[i] = e.node;
      });
      int node = NewNode(fn.kind);
      N(node).a = args[0];
      N(node).b = args[1];
      N(node).c = args[2];
      return {node, fn.result, at};
    }
    if (w == "nocc") {
      int sel = -1;
      Arguments(at, w, 1, [&](int) {
        Skip();
        if (!(Lower(CharAt(pos_)) == 'v' && IsDigit(CharAt(pos_ + 1))))
          Fail(kSyntaxError, pos_, "nocc needs a field selector");
        sel = ParseSelector(false);
      });
      return {Unary(Kind::Nocc, sel), Type::Num, at};
    }
    static constexpr std::string_view kReserved[] = {"if", "then", "else", "fi", "and", "or", "not",
                                                     "mpl", "mpu", "mhl", "mhu", "mdl", "mdu"};
    for (auto r : kReserved)
      if (w == r) Fail(kSyntaxError, at, "operand expected before " + w);
    Fail(kUnknownName, at, "unknown function or selector " + std::string(t_.substr(at, pos_ - at)));
  }

  std::string_view t_;
  CompiledFormat& f_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::vector<std::int32_t>* groupSelectors_ = nullptr;  // set inside a repeatable group
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::shared_ptr<const CompiledFormat> Fail(CompileError* error, int code, std::size_t offset, std::string message) {
  if (error) *error = CompileError{code, offset, std::move(message)};
  return nullptr;
}

}  // namespace

std::string CompileError::Describe() const {
  const char* what = "error";
  switch (code) {
    case 0: return "no error";
    case kSyntaxError: what = "syntax error"; break;
    case kUnknownName: what = "unknown function or selector"; break;
    case kTypeError: what = "type error"; break;
    case kFileError: return "format file cannot be read: " + message;
    case kInternalError: return "internal error: " + message;
    default: break;
  }
  return std::string(what) + " at byte " + std::to_string(offset) + ": " + message;
}

bool IsConditionOnly(const CompiledFormat& format) { return format.root < 0; }

std::shared_ptr<const CompiledFormat> Compile(std::string_view text, CompileError* error) {
  if (error) *error = CompileError{};
  std::string fileText;
  std::string_view source = text;
  if (!text.empty() && text.front() == '@') {
    std::string path(Trim(text.substr(1)));
    if (path.empty() || !platform::ReadFile(path, fileText, kMaxFileBytes + 1))
      return Fail(error, kFileError, 0, path.empty() ? "no file named after @" : path);
    if (fileText.size() > kMaxFileBytes) return Fail(error, kFileError, 0, path + " is too large");
    source = fileText;
  }
  try {
    auto asFormat = std::make_shared<CompiledFormat>();
    try {
      Parser(source, *asFormat).WholeFormat();
      return asFormat;
    } catch (const Failure& formatFailure) {
      auto asCondition = std::make_shared<CompiledFormat>();
      try {
        Parser(source, *asCondition).WholeCondition();
        return asCondition;
      } catch (const Failure& conditionFailure) {
        // Report whichever reading got further into the text.
        const Failure& f = conditionFailure.reached > formatFailure.reached ? conditionFailure : formatFailure;
        return Fail(error, f.code, f.offset, f.message);
      }
    }
  } catch (const std::bad_alloc&) {
    return Fail(error, kInternalError, 0, "out of memory");
  }
}

}  // namespace tyxo::fmt
