// The format interpreter. All run state lives in one Runner on the caller's stack; the compiled
// format is only read. Recursion follows the compiled nesting, which the compiler bounds.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "engine/format/compiled.h"
#include "engine/format/field_modes.h"
#include "engine/format/number_text.h"
#include "platform/system.h"

namespace tyxo::fmt {
namespace {

// A string value (s(), replace(), ...) holds at most this many bytes.
constexpr std::size_t kMaxValue = 65536;
// Bytes produced plus elements run; a run past it is abandoned as an internal error, so that
// no format can keep a thread busy for long.
constexpr std::size_t kWorkLimit = std::size_t{1} << 29;

// Thrown by Spend to leave any depth of recursion at once; the free function Run turns it into
// kInternalError.
struct Overwork {};

// Folds A to Z only; other bytes, including those above 127, pass unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// NaN is tested first because clamp would let it through and converting it to int is undefined.
// The clamp keeps huge values inside int, and the cast drops the fraction: 2.9 gives 2, -2.9 gives
// -2.
int ToInt(double v) {
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -1e9, 1e9);
  return static_cast<int>(v);
}

// Output with a byte limit; once the limit is reached nothing more is added.
struct Sink {
  std::string& s;
  std::size_t limit;
  bool full = false;

  void Put(std::string_view v) {
    if (full) return;
    // s must never be longer than limit, or this unsigned difference would wrap to a huge room.
    std::size_t room = limit - s.size();
    // An exact fit does not set full: with limit 10 and 8 bytes held, 2 more bytes fit, and only
    // the next non-empty Put sets it.
    if (v.size() > room) {
      s.append(v.substr(0, room));
      full = true;
    } else {
      s.append(v);
    }
  }
  void PutBlanks(std::size_t n) {
    if (full) return;
    std::size_t room = limit - s.size();
    s.append(std::min(n, room), ' ');
    if (n > room) full = true;
  }
};

// One run of one format on one record. It keeps references, so format, record and options must
// outlive it. Elements affect later ones through mode_ and iocc_, while Collect hands its result
// over in values_ and count_. The buffers belong to the thread, so two Runners alive on one thread
// would overwrite each other's index.
class Runner {
 public:
  Runner(const CompiledFormat& f, const Record& r, const RunOptions& o) : f_(f), r_(r), o_(o) {
    mode_ = o.indexDefinition ? Mode::Mhl : Mode::Mpl;
    IndexFields();
  }

  int Run(std::string& out) {
    Sink sink{out, kMaxOutput};
    ExecSeq(f_.root, sink);
    return static_cast<int>(out.size());
  }

 private:
  // --- the record's occurrences of the format's tags ------------------------------------------
  void IndexFields() {
    // A counting sort of the record's fields by slot, which keeps record order within a tag. With
    // tags 10 and 20 and fields 20, 10, 20, the slots are 1, 0, 1, the sums in start_ become 0, 1,
    // 3, and occ_ points to fields 1, 0, 2.
    const std::size_t n = f_.tags.size();
    start_.assign(n + 1, 0);
    if (n == 0) return;
    slots_.resize(r_.fields.size());
    for (std::size_t i = 0; i < r_.fields.size(); ++i) {
      int tag = r_.fields[i].tag;
      // The search relies on tags being sorted, and the index found must mean the same as
      // Selector::slot.
      auto it = std::lower_bound(f_.tags.begin(), f_.tags.end(), tag);
      int slot = it != f_.tags.end() && *it == tag ? static_cast<int>(it - f_.tags.begin()) : -1;
      slots_[i] = slot;
      if (slot >= 0) ++start_[static_cast<std::size_t>(slot) + 1];
    }
    for (std::size_t s = 0; s < n; ++s) start_[s + 1] += start_[s];
    occ_.resize(start_[n]);
    std::vector<std::uint32_t>& next = scratch_.next;
    // The write positions are a copy because Count and Occurrence still need start_ unchanged
    // afterwards. Its last element is only an end mark and is left out.
    next.assign(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < r_.fields.size(); ++i)
      if (slots_[i] >= 0) occ_[next[static_cast<std::size_t>(slots_[i])]++] = &r_.fields[i].data;
  }
  int Count(int slot) const {
    return static_cast<int>(start_[static_cast<std::size_t>(slot) + 1] - start_[static_cast<std::size_t>(slot)]);
  }
  // Nothing is checked here: the caller must keep i within 1..Count(slot).
  const std::string& Occurrence(int slot, int i) const {  // i 1-based
    return *occ_[start_[static_cast<std::size_t>(slot)] + static_cast<std::size_t>(i - 1)];
  }

  const CharTables* Tables() {
    if (!tables_) {
      if (o_.tables) {
        tables_ = o_.tables;
      } else {
        // held_ owns the snapshot that tables_ points into, so the whole run uses one table even
        // if the engine's current one is replaced meanwhile.
        held_ = CurrentCharTables();
        tables_ = held_.get();
      }
    }
    return tables_;
  }

  // The total runs over the whole format and is never reset, so small steps repeated by groups add
  // up to the limit too.
  void Spend(std::size_t n) {
    work_ += n;
    if (work_ > kWorkLimit) throw Overwork{};
  }

  // --- field selectors ------------------------------------------------------------------------
  // The selector's non-empty occurrence texts into values_[0..count_). Returns whether the
  // selector stands for the group's current occurrence (inside a group, without [occ]).
  [[gnu::noinline]] bool Collect(const Selector& s) {
    // Only values_[0..count_) is valid; later entries are leftovers whose storage is reused. The
    // next Collect overwrites them all, so a caller must finish with the values before evaluating
    // anything else.
    count_ = 0;
    int n = Count(s.slot);
    int from = 1, to = n;
    bool current = false;
    if (s.explicitOcc) {
      from = s.occFrom == Selector::kLast ? n : s.occFrom;
      to = s.occTo == Selector::kLast ? n : s.occTo;
    } else if (iocc_ > 0) {
      // A field with fewer occurrences than the group has rounds yields nothing: in round 3 with n
      // = 2, from is 3 and to is 2, so the loop does not run.
      from = to = iocc_;
      current = true;
    }
    from = std::max(from, 1);
    to = std::min(to, n);
    const CharTables* upper = IsUpperMode(mode_) ? Tables() : nullptr;
    for (int i = from; i <= to; ++i) {
      std::string_view d = Occurrence(s.slot, i);
      // An occurrence without the subfield is skipped entirely, so it leaves neither a separator
      // nor a literal in the output.
      if (s.code && !Subfield(d, s.code)) continue;
      // The offset is applied before the length: offset 2 and length 3 turn "abcdefg" into "cde".
      // An offset at or past the end gives an empty text, which is skipped below.
      if (s.off > 0) d = static_cast<std::size_t>(s.off) >= d.size() ? std::string_view() : d.substr(static_cast<std::size_t>(s.off));
      if (s.len >= 0 && d.size() > static_cast<std::size_t>(s.len)) d = d.substr(0, static_cast<std::size_t>(s.len));
      if (d.empty()) continue;
      if (count_ == values_.size()) values_.emplace_back();
      std::string& v = values_[count_];
      // Shaping comes after the cut, so punctuation added by the mode is not counted against the
      // selector's length.
      ApplyMode(d, mode_, upper, v);
      Spend(v.size() + 1);
      // Heading modes can reduce a text to nothing, as with a bare "^a"; its place is then reused
      // by the next occurrence.
      if (!v.empty()) ++count_;
    }
    return current;
  }

  // Narrows d to the text of its first subfield with that code (either case).
  static bool Subfield(std::string_view& d, unsigned char code) {
    // Stopping one byte early guarantees a code byte after each "^". For code b in "^aOne^bTwo"
    // the delimiter is found at 5, so the text starts at 7 and runs to the end: "Two".
    for (std::size_t i = 0; i + 1 < d.size(); ++i) {
      if (d[i] != '^' || static_cast<unsigned char>(LowerAscii(d[i + 1])) != code) continue;
      std::size_t begin = i + 2;
      std::size_t end = d.find('^', begin);
      d = d.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
      return true;
    }
    return false;
  }

  [[gnu::noinline]] void ExecField(const Node& node, Sink& out) {
    const Selector& s = f_.selectors[static_cast<std::size_t>(node.a)];
    bool current = Collect(s);
    // Leaving here is what makes literals conditional: without a value none of them is written.
    if (count_ == 0) return;
    const Literal* lits = f_.literals.data() + node.b;
    const int nlits = node.c;
    // One repeatable literal, before or after the value, is enough to replace the mode's own
    // separator.
    bool repeatable = false;
    for (int i = 0; i < nlits; ++i) repeatable = repeatable || lits[i].repeatable;
    const bool lines = o_.indexDefinition && iocc_ == 0;
    const std::string_view join = OccurrenceJoin(mode_);
    const int fieldCount = current ? Count(s.slot) : 0;
    for (std::size_t k = 0; k < count_; ++k) {
      // Inside a group Collect returns at most one value, so first and last must come from the
      // group's round, not from k.
      bool first = current ? iocc_ == 1 : k == 0;
      bool last = current ? iocc_ == fieldCount : k + 1 == count_;
      if (k > 0 && !repeatable && !lines) out.Put(join);
      for (int i = 0; i < nlits; ++i) {
        const Literal& l = lits[i];
        if (!l.prefix) continue;
        // A conditional literal goes before the first value only, a repeatable one before each
        // value. With |; |+ and values A and B, skip suppresses it for A and the output is "A; B".
        if (l.repeatable ? !(l.skip && first) : k == 0) out.Put(f_.Text(l.textPos, l.textLen));
      }
      out.Put(values_[k]);
      for (int i = 0; i < nlits; ++i) {
        const Literal& l = lits[i];
        if (l.prefix) continue;
        if (l.repeatable ? !(l.skip && last) : k + 1 == count_) out.Put(f_.Text(l.textPos, l.textLen));
      }
      if (lines) LineBreak(out);
    }
  }

  // --- elements -------------------------------------------------------------------------------
  static void LineBreak(Sink& out) {
    // Writes nothing at the start of a line, so several slashes in a row give one break and never
    // an empty line.
    if (!out.s.empty() && out.s.back() != '\n') out.Put("\r\n");
  }

  static void DropEmptyLines(Sink& out) {
    std::string& s = out.s;
    for (;;) {
      std::size_t end = s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0 ? 2 : (!s.empty() && s.back() == '\n' ? 1 : 0);
      if (!end) return;
      std::size_t before = s.size() - end;
      // A break is removed only when the line it ends is empty. "a" followed by three breaks loses
      // two of them and keeps the one that ends its own line; output made of breaks alone becomes
      // empty.
      if (before != 0 && s[before - 1] != '\n') return;
      s.resize(before);
    }
  }

  static void PadToColumn(Sink& out, int column) {
    std::size_t lineStart = out.s.rfind('\n');
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::size_t current = out.s.size() - lineStart + 1;  // where the next byte goes, 1-based
    auto wanted = static_cast<std::size_t>(std::max(column, 1));
    // After "abc" the next byte goes to column 4. Column 6 then adds two blanks, column 4 adds
    // nothing, and column 2 starts a new line with one blank.
    if (current > wanted) {
      out.Put("\r\n");
      current = 1;
    }
    out.PutBlanks(wanted - current);
  }

  [[gnu::noinline]] void ExecSeq(int seq, Sink& out) {
    const Sequence& s = f_.sequences[static_cast<std::size_t>(seq)];
    // Checking full here ends nested sequences quickly once the output is cut, since nothing later
    // could add to it.
    for (std::uint32_t i = 0; i < s.count && !out.full; ++i) Exec(f_.nodes[static_cast<std::size_t>(f_.items[s.first + i])], out);
  }

  // Exec, Str, Num and Bool recurse with the format's nesting: their own frames hold no
  // strings, and every case that needs one runs in a helper of its own.
  [[gnu::noinline]] void Exec(const Node& n, Sink& out) {
    // Elements that print nothing are charged as well, so a group repeating them many times still
    // reaches the limit.
    Spend(1);
    switch (n.kind) {
      case Kind::Text: out.Put(f_.Text(n.textPos, n.textLen)); break;
      case Kind::Field: ExecField(n, out); break;
      case Kind::MfnPad: ExecMfn(n, out); break;
      // The mode stays in force for everything that follows, also after the end of a group or a
      // branch; only s() restores it.
      case Kind::SetMode: mode_ = n.mode; break;
      case Kind::Slash: LineBreak(out); break;
      case Kind::Hash: out.Put("\r\n"); break;
      case Kind::Percent: DropEmptyLines(out); break;
      case Kind::Spaces:
        // The charge is capped, so a large count alone does not use up the work allowance.
        Spend(std::min(static_cast<std::size_t>(n.a), kMaxOutput));
        out.PutBlanks(static_cast<std::size_t>(n.a));
        break;
      case Kind::Column: PadToColumn(out, n.a); break;
      case Kind::Group: ExecGroup(n, out); break;
      case Kind::If:
        if (Bool(n.a)) ExecSeq(n.b, out);
        else if (n.c >= 0) ExecSeq(n.c, out);
        break;
      case Kind::Emit: ExecEmit(n, out); break;
      default: break;  // expressions never stand in a sequence
    }
  }

  [[gnu::noinline]] void ExecMfn(const Node& n, Sink& out) {
    std::string digits;
    // Capping the width bounds the temporary string, as padding beyond the output limit could
    // never be shown.
    AppendZeroPadded(digits, r_.mfn, std::min(n.a, static_cast<int>(kMaxOutput)));
    out.Put(digits);
  }

  [[gnu::noinline]] void ExecEmit(const Node& n, Sink& out) {
    std::string v;
    Str(n.a, v);
    out.Put(v);
  }

  [[gnu::noinline]] void ExecGroup(const Node& n, Sink& out) {
    int times = 0;
    for (int i = 0; i < n.c; ++i) {
      const Selector& s = f_.selectors[static_cast<std::size_t>(f_.groupSelectors[static_cast<std::size_t>(n.b + i)])];
      // The longest field decides: selectors with 2 and 3 occurrences give three rounds, and the
      // shorter one is silent in the third. Occurrences without text count too.
      times = std::max(times, Count(s.slot));
    }
    for (int i = 1; i <= times && !out.full; ++i) {
      iocc_ = i;
      ExecSeq(n.a, out);
    }
    // Zero means outside a group: Collect goes back to taking all occurrences, and ExecField may
    // end lines for index definitions again.
    iocc_ = 0;
  }

  // --- expressions ----------------------------------------------------------------------------
  const Node& At(int i) const { return f_.nodes[static_cast<std::size_t>(i)]; }

  int Operand(const Node& chain, int k) const { return f_.items[static_cast<std::size_t>(chain.a + 2 * k)]; }
  // Needs k >= 1, since for k = 0 the index would fall on the item before the chain.
  int Operator(const Node& chain, int k) const { return f_.items[static_cast<std::size_t>(chain.a + 2 * k - 1)]; }

  // Removes the offset first and then limits what remains, so "abcdef" with offset 2 and length 3
  // gives "cde". A negative length means no limit.
  static void Cut(std::string& v, int off, int len) {
    if (off > 0) v.erase(0, std::min(v.size(), static_cast<std::size_t>(off)));
    if (len >= 0 && v.size() > static_cast<std::size_t>(len)) v.resize(static_cast<std::size_t>(len));
  }
  static void Cap(std::string& v) {
    if (v.size() > kMaxValue) v.resize(kMaxValue);
  }

  // Each case replaces the old contents of v, so callers need not clear it. Numeric arguments
  // evaluated after v is filled use strings of their own and leave it intact.
  [[gnu::noinline]] void Str(int i, std::string& v) {
    const Node& n = At(i);
    switch (n.kind) {
      case Kind::StrLit: v.assign(f_.Text(n.textPos, n.textLen)); break;
      case Kind::StrSel: SelectorText(n, v); break;
      case Kind::StrFormat: {
        v.clear();
        Sink sub{v, kMaxValue};
        Mode outer = mode_;  // a mode set inside s() ends with it
        // iocc_ is not saved or cleared, so a selector within s() inside a group still means the
        // group's current occurrence.
        ExecSeq(n.a, sub);
        mode_ = outer;
        Cut(v, n.cutOff, n.cutLen);
        break;
      }
      case Kind::StrDate: DateText(n, v); break;
      case Kind::Replace: ReplaceText(n, v); break;
      case Kind::Mid: MidText(n, v); break;
      case Kind::Left:
        Str(n.a, v);
        // A negative or NaN count becomes 0 and gives an empty string; a count beyond the length
        // keeps the whole text.
        v.resize(std::min(v.size(), static_cast<std::size_t>(std::max(ToInt(Num(n.b)), 0))));
        break;
      case Kind::Right: {
        Str(n.a, v);
        std::size_t keep = std::min(v.size(), static_cast<std::size_t>(std::max(ToInt(Num(n.b)), 0)));
        // For "abcde" and a count of 2, the first 3 bytes go and "de" remains.
        v.erase(0, v.size() - keep);
        break;
      }
      case Kind::FNum: NumberText(n, v); break;
      default: v.clear(); break;
    }
    Spend(v.size());
  }

  [[gnu::noinline]] void SelectorText(const Node& n, std::string& v) {
    // The result is ignored because the position in the group matters only for literals, which
    // string expressions do not have.
    Collect(f_.selectors[static_cast<std::size_t>(n.a)]);
    v.clear();
    std::string_view join = OccurrenceJoin(mode_);
    for (std::size_t k = 0; k < count_; ++k) {
      if (k > 0) v.append(join);
      v.append(values_[k]);
    }
    Cap(v);
  }

  // The length of SelectorText's value before the cut to kMaxValue.
  [[gnu::noinline]] std::size_t SelectorLength(const Node& n) {
    Collect(f_.selectors[static_cast<std::size_t>(n.a)]);
    // Must add the same separators as SelectorText: three values of 4 bytes joined by "; " make 12
    // + 4 = 16. The test for more than one value keeps the unsigned count_ - 1 from wrapping at 0.
    std::size_t length = count_ > 1 ? (count_ - 1) * OccurrenceJoin(mode_).size() : 0;
    for (std::size_t k = 0; k < count_; ++k) length += values_[k].size();
    Spend(length);
    return length;
  }

  static void DateText(const Node& n, std::string& v) {
    // The clock is read once, so all parts belong to the same moment. The layout is fixed at 15
    // bytes, 8 for the date, a blank and 6 for the time, so a cut with offset 9 gives the time
    // alone.
    platform::LocalTime t = platform::Now();
    v.clear();
    AppendZeroPadded(v, std::clamp(t.year, 0, 9999), 4);
    AppendZeroPadded(v, t.month, 2);
    AppendZeroPadded(v, t.day, 2);
    v += ' ';
    AppendZeroPadded(v, t.hour, 2);
    AppendZeroPadded(v, t.minute, 2);
    AppendZeroPadded(v, t.second, 2);
    Cut(v, n.cutOff, n.cutLen);
  }

  [[gnu::noinline]] void ReplaceText(const Node& n, std::string& v) {
    std::string s, from, to;
    Str(n.a, s);
    Str(n.b, from);
    Str(n.c, to);
    // An empty search text would match everywhere without moving p forward, so the source is
    // returned unchanged.
    if (from.empty()) {
      v = std::move(s);
      return;
    }
    v.clear();
    std::size_t p = 0;
    while (v.size() < kMaxValue) {
      // The search runs over the source, never over inserted text, so replacements are not
      // replaced again. Replacing "aa" by "b" in "aaa" hits at 0, continues at 2 and gives "ba".
      std::size_t hit = s.find(from, p);
      if (hit == std::string::npos) break;
      v.append(s, p, hit - p);
      v.append(to);
      p = hit + from.size();
      Spend(to.size() + 1);
    }
    // Also reached when the loop stopped at the size limit; Cap then cuts the surplus.
    if (p < s.size()) v.append(s, p, std::string::npos);
    Cap(v);
  }

  [[gnu::noinline]] void MidText(const Node& n, std::string& v) {
    std::string s;
    Str(n.a, s);
    // Positions are 1-based and anything below 1 counts as 1: start 2 and length 3 of "abcdef"
    // give "bcd". A start past the end gives an empty string.
    int start = std::max(ToInt(Num(n.b)), 1);
    int len = std::max(ToInt(Num(n.c)), 0);
    if (static_cast<std::size_t>(start - 1) < s.size())
      v.assign(s, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len));
    else
      v.clear();
  }

  [[gnu::noinline]] void NumberText(const Node& n, std::string& v) {
    double x = Num(n.a);
    // The width is bounded before any padding is built, so a huge argument cannot demand a huge
    // string.
    int width = std::clamp(ToInt(Num(n.b)), 0, static_cast<int>(kMaxValue));
    v = FormatFixed(x, width, ToInt(Num(n.c)));
  }

  [[gnu::noinline]] double Num(int i) {
    const Node& n = At(i);
    switch (n.kind) {
      case Kind::Num: return n.number;
      case Kind::Val:
      case Kind::Size:
      case Kind::Instr: return TextNumber(n);
      // Counts every occurrence of the tag, whatever subfield, occurrence range or cut the
      // selector names, and also empty ones.
      case Kind::Nocc: return Count(f_.selectors[static_cast<std::size_t>(n.a)].slot);
      case Kind::Iocc: return iocc_;
      case Kind::MfnNum: return r_.mfn;
      case Kind::Arith: {
        // Works strictly from left to right: 1 - 2 + 3 goes 1, -1, 2. Operators of another
        // precedence level are separate chains reached through Num.
        double v = Num(Operand(n, 0));
        for (int k = 1; k < n.b; ++k) {
          double x = Num(Operand(n, k));
          switch (Operator(n, k)) {
            case kAdd: v += x; break;
            case kSub: v -= x; break;
            case kMul: v *= x; break;
            default: v = x == 0 ? 0 : v / x; break;  // a division by zero gives 0
          }
        }
        return v;
      }
      case Kind::Neg: return -Num(n.a);
      default: return 0;
    }
  }

  // val(), size() and instr().
  [[gnu::noinline]] double TextNumber(const Node& n) {
    // The length of a field counts all of it, also past the longest string value.
    if (n.kind == Kind::Size && At(n.a).kind == Kind::StrSel) return static_cast<double>(SelectorLength(At(n.a)));
    std::string s;
    Str(n.a, s);
    if (n.kind == Kind::Val) return FirstNumber(s);
    if (n.kind == Kind::Size) return static_cast<double>(s.size());
    std::string t;
    Str(n.b, t);
    // find would report an empty text at position 0, that is as a hit at 1, so it is excluded and
    // gives 0.
    std::size_t p = t.empty() ? std::string::npos : s.find(t);
    return p == std::string::npos ? 0 : static_cast<double>(p + 1);
  }

  [[gnu::noinline]] bool Bool(int i) {
    Spend(1);
    const Node& n = At(i);
    switch (n.kind) {
      case Kind::Present:
      case Kind::Absent:
      case Kind::NotEmpty:
      case Kind::CmpStr:
      case Kind::Contains: return TextCondition(n);
      case Kind::CmpNum: {
        double a = Num(n.a), b = Num(n.b);
        // Without this test both comparisons below would be false for NaN and it would count as
        // equal to everything. Here only "not equal" holds.
        if (std::isnan(a) || std::isnan(b)) return n.op == Cmp::Ne;
        return Holds(n.op, a < b ? -1 : a > b ? 1 : 0);
      }
      case Kind::AllOf:
      case Kind::AnyOf: {
        const bool any = n.kind == Kind::AnyOf;
        // Stops at the first operand that settles the result: a true one for "or", a false one for
        // "and". Later operands are then not evaluated.
        for (int k = 0; k < n.b; ++k)
          if (Bool(Operand(n, k)) == any) return any;
        return !any;
      }
      case Kind::Not: return !Bool(n.a);
      default: return false;
    }
  }

  // p(), a(), a string as a condition, string comparisons and ":".
  [[gnu::noinline]] bool TextCondition(const Node& n) {
    std::string a;
    Str(n.a, a);
    if (n.kind == Kind::Present || n.kind == Kind::NotEmpty) return !a.empty();
    if (n.kind == Kind::Absent) return a.empty();
    std::string b;
    Str(n.b, b);
    if (n.kind == Kind::CmpStr) {
      // Compares bytes, so case matters and a text sorts before any longer text that begins with
      // it.
      int c = a.compare(b);
      return Holds(n.op, c < 0 ? -1 : c > 0 ? 1 : 0);
    }
    const CharTables* t = Tables();
    // Both sides go through the same table, which makes ":" ignore case as that table defines it.
    // An empty right side is contained in every text.
    for (auto& c : a) c = static_cast<char>(t->upper[static_cast<unsigned char>(c)]);
    for (auto& c : b) c = static_cast<char>(t->upper[static_cast<unsigned char>(c)]);
    return a.find(b) != std::string::npos;
  }

  // c is the sign of left compared with right, so numbers and strings share one set of rules.
  static bool Holds(Cmp op, int c) {
    switch (op) {
      case Cmp::Eq: return c == 0;
      case Cmp::Ne: return c != 0;
      case Cmp::Lt: return c < 0;
      case Cmp::Le: return c <= 0;
      case Cmp::Gt: return c > 0;
      case Cmp::Ge: return c >= 0;
    }
    return false;
  }

  const CompiledFormat& f_;
  const Record& r_;
  const RunOptions& o_;
  Mode mode_ = Mode::Mpl;
  // The 1-based round of the running group, or 0 outside one; Collect, ExecField and iocc all
  // depend on it.
  int iocc_ = 0;
  std::size_t work_ = 0;
  // Buffers kept per thread between runs (a run never starts another on its thread).
  struct Scratch {
    std::vector<std::uint32_t> start;     // per slot: first index into occ
    std::vector<const std::string*> occ;  // occurrences grouped by slot
    std::vector<int> slots;               // per field: its slot or -1
    std::vector<std::uint32_t> next;
    std::vector<std::string> values;      // for Collect
  };
  static Scratch& ThreadScratch() {
    // The buffers keep their capacity between runs. occ also keeps pointers into the last record,
    // so IndexFields must rebuild it before Occurrence reads it.
    thread_local Scratch scratch;
    return scratch;
  }
  // Must stay declared before the references below, because members are initialized in declaration
  // order and those bind to its parts.
  Scratch& scratch_ = ThreadScratch();
  std::vector<std::uint32_t>& start_ = scratch_.start;
  std::vector<const std::string*>& occ_ = scratch_.occ;
  std::vector<int>& slots_ = scratch_.slots;
  std::vector<std::string>& values_ = scratch_.values;
  std::size_t count_ = 0;
  const CharTables* tables_ = nullptr;
  std::shared_ptr<const CharTables> held_;
};

}  // namespace

int Run(const CompiledFormat& format, const Record& record, const RunOptions& options, std::string& out) {
  out.clear();
  if (format.root < 0) return 0;  // a condition standing alone outputs nothing
  try {
    // Constructed inside the try because indexing the record already allocates.
    Runner runner(format, record, options);
    return runner.Run(out);
  } catch (const Overwork&) {
  } catch (const std::bad_alloc&) {
  }
  // Both handlers fall through to here, so the partial output of an abandoned run is dropped.
  out.clear();
  return kInternalError;
}

}  // namespace tyxo::fmt
