/*
 * Cuts a value into fixed-width pieces and puts it together again. SetData must run first: it
 * fills positions_, values_ and startValues_ with one entry per position, and the other methods
 * index them in parallel. Edits go through Fit, which holds a piece to its width, and Result
 * compares the pieces with their starting copy to choose between joined and original text.
 */
#include "editor/fixed_field_model.h"

#include <algorithm>
#include <utility>

void FixedFieldModel::SetData(const std::string& value, std::vector<PositionDef> positions) {
  original_ = value;
  positions_ = std::move(positions);
  values_.clear();
  size_t end = 0;
  for (const PositionDef& p : positions_) {
    const size_t start = static_cast<size_t>(p.start);
    const size_t length = static_cast<size_t>(p.length);
    // substr throws when the start lies past the end, so such a position starts empty instead. The
    // value "abcd" with two positions of 3 gives "abc" and "d" followed by two blanks.
    std::string piece = start < value.size() ? value.substr(start, length) : std::string();
    piece.resize(length, ' ');
    values_.push_back(std::move(piece));
    end = std::max(end, start + length);
  }
  tail_ = end < value.size() ? value.substr(end) : std::string();
  // Copied after the padding, so blanks added to a short value do not count as a change.
  startValues_ = values_;
}

std::string FixedFieldModel::Fit(int i, const std::string& text) const {
  std::string fitted = text.substr(0, static_cast<size_t>(Position(i).length));
  fitted.resize(static_cast<size_t>(Position(i).length), ' ');
  return fitted;
}

void FixedFieldModel::SetTyped(int i, const std::string& text) {
  if (i < 0 || i >= Count()) return;
  values_[static_cast<size_t>(i)] = Fit(i, text);
}

bool FixedFieldModel::ApplyCodes(int i, const std::vector<std::string>& codes) {
  if (i < 0 || i >= Count()) return false;
  const std::string code = CodeFromChoice(codes, Position(i).options, Position(i).length);
  if (code.empty()) return false;
  const std::string fitted = Fit(i, code);
  if (fitted == ValueOf(i)) return false;
  values_[static_cast<size_t>(i)] = fitted;
  return true;
}

std::string FixedFieldModel::Joined() const {
  std::string joined;
  for (const std::string& v : values_) joined += v;
  return joined;
}

std::string FixedFieldModel::JoinedWhileTyping(int i, const std::string& text) const {
  std::string joined;
  for (int k = 0; k < Count(); ++k) joined += k == i ? Fit(k, text) : ValueOf(k);
  return joined;
}

// Contents are compared, so a position typed over and then restored counts as unchanged.
bool FixedFieldModel::Changed() const { return values_ != startValues_; }

std::string FixedFieldModel::Result() const { return Changed() ? Joined() + tail_ : original_; }

int FixedFieldModel::NextIndex(int i) const {
  if (Count() == 0) return -1;
  return i + 1 < Count() ? i + 1 : 0;
}

int FixedFieldModel::PrevIndex(int i) const {
  if (Count() == 0) return -1;
  return i > 0 ? i - 1 : Count() - 1;
}

std::string CodeFromChoice(const std::vector<std::string>& codes, const std::string& options, int length) {
  if (codes.empty()) return std::string();
  std::string code;
  if (options.find("add:") != std::string::npos) {
    for (const std::string& c : codes) code += c;
  } else {
    code = codes.front();
  }
  // A position holds no more than its length, whichever way the code was made.
  return code.substr(0, static_cast<size_t>(std::max(length, 0)));
}
