#include "engine/format/field_modes.h"

namespace tyxo::fmt {
namespace {

bool EndsClause(char c) {
  return c == '.' || c == ',' || c == ';' || c == ':' || c == '/' || c == '=' || c == ' ';
}

void Heading(std::string_view in, std::string& out) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < 3 && k < in.size(); ++k) {
    if (in[k] == '^') {
      i = k;  // the bytes before it are indicators
      break;
    }
  }
  out.clear();
  out.reserve(in.size() + 8);
  while (i < in.size()) {
    std::size_t caret = in.find('^', i);
    if (caret == std::string_view::npos) caret = in.size();
    out.append(in.substr(i, caret - i));
    if (caret == in.size()) break;
    // A delimiter at the start of the text is dropped; later ones become punctuation.
    if (!out.empty()) out.append(EndsClause(out.back()) ? " " : ", ");
    i = caret + 2;  // "^" and its code
  }
}

}  // namespace

void ApplyMode(std::string_view in, Mode mode, const CharTables* upper, std::string& out) {
  if (IsHeadingMode(mode)) {
    Heading(in, out);
    if (IsDataMode(mode) && !out.empty()) {
      char last = out.back();
      out.append(last == '.' || last == '!' || last == '?' ? " " : ". ");
    }
  } else {
    out.assign(in);
  }
  if (IsUpperMode(mode) && upper) {
    for (auto& c : out) c = static_cast<char>(upper->upper[static_cast<unsigned char>(c)]);
  }
}

}  // namespace tyxo::fmt
