#pragma once
// Records and helpers shared by the format tests.
#include <string>

#include "engine/format/format.h"

namespace fmt_test {

// MFN 7; 245 "10^aMoby Dick :^bor the whale /^cHerman Melville."; 650 twice; 906 "a"; no 020.
inline tyxo::Record MobyDick() {
  tyxo::Record r;
  r.mfn = 7;
  r.fields = {{245, "10^aMoby Dick :^bor the whale /^cHerman Melville."},
              {650, "#0^aWhales^vFiction."},
              {906, "a"},
              {650, "#0^aSea stories."},
              {100, "1#^aMelville, Herman,^d1819-1891."},
              {8, "850101s1851    nyu           000 1 eng d"}};
  return r;
}

struct Outcome {
  int result = 0;
  std::string out;
  bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "{" << o.result << ", \"" << o.out << "\"}";
}

// Compiles and runs text on the record: the run's result and output, or the compile's code.
inline Outcome Eval(const std::string& text, const tyxo::Record& record, const tyxo::fmt::RunOptions& options = {}) {
  tyxo::fmt::CompileError error;
  auto f = tyxo::fmt::Compile(text, &error);
  if (!f) return {error.code, ""};
  Outcome o;
  o.result = tyxo::fmt::Run(*f, record, options, o.out);
  return o;
}

// The expected outcome of a run that outputs text.
inline Outcome Output(const std::string& text) { return {static_cast<int>(text.size()), text}; }
inline Outcome Error(int code) { return {code, ""}; }

}  // namespace fmt_test
