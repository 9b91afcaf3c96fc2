#pragma once
// Internal to src/engine: the compiled form of a format: flat arrays of nodes, selectors and
// literals, indexed by position, so that the whole tree is destroyed without recursion and shared
// read-only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/format.h"

namespace tyxo::fmt {

enum class Mode : std::uint8_t { Mpl, Mpu, Mhl, Mhu, Mdl, Mdu };

inline bool IsUpperMode(Mode m) { return m == Mode::Mpu || m == Mode::Mhu || m == Mode::Mdu; }
inline bool IsHeadingMode(Mode m) { return m != Mode::Mpl && m != Mode::Mpu; }
inline bool IsDataMode(Mode m) { return m == Mode::Mdl || m == Mode::Mdu; }

enum class Kind : std::uint8_t {
  // Elements of a format.
  Text,      // 'text' (text)
  Field,     // field selector with its literals (a: selector, b: first literal, c: literal count)
  MfnPad,    // mfn / mfn(n) (a: width)
  SetMode,   // (mode)
  Slash,     // /
  Hash,      // #
  Percent,   // %
  Spaces,    // x<n> (a: n)
  Column,    // c<n> (a: n)
  Group,     // ( ... ) (a: sequence, b: first of its groupSelectors, c: their count)
  If,        // (a: condition, b: then sequence, c: else sequence or -1)
  Emit,      // a string function standing as an element (a: expression)
  // String expressions.
  StrLit,    // (text)
  StrSel,    // a selector's whole output (a: selector)
  StrFormat, // s(format) (a: sequence, cut)
  StrDate,   // date (cut)
  Replace,   // (a, b, c)
  Mid,       // (a, b, c)
  Left,      // (a, b)
  Right,     // (a, b)
  FNum,      // f(num, width, decimals) (a, b, c)
  // Numeric expressions.
  Num,       // (number)
  Val,       // (a)
  Size,      // (a)
  Nocc,      // (a: selector)
  Instr,     // (a, b)
  Iocc,
  MfnNum,
  Arith,     // a chain of + - * / (a: first item, b: operand count; see Chain below)
  Neg,       // (a)
  // Conditions.
  Present,   // p() (a)
  Absent,    // a() (a)
  CmpStr,    // (op, a, b)
  CmpNum,    // (op, a, b)
  Contains,  // (a, b)
  AllOf,     // a chain of "and" (a: first item, b: operand count)
  AnyOf,     // a chain of "or" (a: first item, b: operand count)
  Not,       // (a)
  NotEmpty,  // a string used as a condition (a)
};

enum class Cmp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

// Chains of one operator level (a or b or c, 1 + 2 - 3) are stored flat in `items` as
// operand, operator, operand, ..., so that long texts never make deep trees: the operand i is
// items[first + 2i] and the operator before it items[first + 2i - 1].
enum ChainOp : std::int32_t { kAdd, kSub, kMul, kDiv, kAnd, kOr };

struct Node {
  Kind kind = Kind::Text;
  Mode mode = Mode::Mpl;
  Cmp op = Cmp::Eq;
  std::int32_t a = -1, b = -1, c = -1;
  std::uint32_t textPos = 0, textLen = 0;  // literal text in the pool
  std::int32_t cutOff = 0, cutLen = -1;    // *off.len of s() and date (-1: no length)
  double number = 0;
};

// v<tag>[^c][[occ]][*off][.len]
struct Selector {
  int tag = 0;
  int slot = 0;                 // index of the tag among the format's tags
  unsigned char code = 0;       // subfield code folded to lower case; 0: whole field
  bool explicitOcc = false;
  int occFrom = 1, occTo = 1;   // with explicitOcc; kLast stands for the last occurrence
  int off = 0, len = -1;        // -1: no length
  static constexpr int kLast = -1;
};

// A conditional ("...") or repeatable (|...|) literal tied to a field element.
struct Literal {
  std::uint32_t textPos = 0, textLen = 0;
  bool prefix = true;       // before the occurrence, else after it
  bool repeatable = false;
  bool skip = false;        // |text|+ skips the first occurrence, +|text| the last
};

struct Sequence {
  std::uint32_t first = 0, count = 0;  // into items
};

class CompiledFormat {
 public:
  std::string pool;                // literal texts
  std::vector<Node> nodes;
  std::vector<Selector> selectors;
  std::vector<Literal> literals;
  std::vector<Sequence> sequences;
  std::vector<std::int32_t> items;      // node indices of sequences
  std::vector<std::int32_t> groupSelectors;  // selectors whose occurrence counts drive a group
  std::vector<int> tags;                // distinct tags referenced, sorted
  int root = -1;                        // the top sequence; -1 for a condition standing alone
  int condition = -1;                   // the condition node of a condition standing alone

  std::string_view Text(std::uint32_t pos, std::uint32_t len) const {
    return std::string_view(pool).substr(pos, len);
  }
};

}  // namespace tyxo::fmt
