#pragma once
// FixedFieldModel: the fixed-length field editor's state without widgets. The field's value is
// split into its positions: each position holds its characters of the value, padded with blanks
// to its length, and characters beyond the positions' total length are kept as a tail. Whatever
// is typed or chosen for a position is cut to its length and padded to it, so a position never
// grows and the positions after it never move.
//
// The value the editor gives back is the positions joined, then the tail; while no position's
// value differs from what it held at the start, it is the value as given, so an editor closed
// with OK on an untouched field changes nothing (not even the padding of a short value).
#include <string>
#include <vector>

#include "editor/fixed_positions.h"

class FixedFieldModel {
 public:
  void SetData(const std::string& value, std::vector<PositionDef> positions);

  int Count() const { return static_cast<int>(positions_.size()); }
  const PositionDef& Position(int i) const { return positions_[static_cast<size_t>(i)]; }
  // The position's value: exactly its length of characters.
  const std::string& ValueOf(int i) const { return values_[static_cast<size_t>(i)]; }
  // Text typed into a position: cut to its length and padded with blanks.
  void SetTyped(int i, const std::string& text);
  // Codes chosen from a position's code list (in the picker's order): with "add:" in the options
  // they are joined, otherwise the first is taken; the result is cut to the position's length.
  // An empty result keeps the value. True when the value changed.
  bool ApplyCodes(int i, const std::vector<std::string>& codes);

  // The positions' values joined: the characters the character grid shows.
  std::string Joined() const;
  // Joined, with position i showing text (cut to its length, the rest of the position blank):
  // the character grid while position i is typed into.
  std::string JoinedWhileTyping(int i, const std::string& text) const;
  // A position's value differs from the one it started with.
  bool Changed() const;
  // The field value to keep: the value as given while nothing changed, otherwise the joined
  // positions followed by the tail.
  std::string Result() const;

  // The position after i (the first after the last) and the one before it (the last before the
  // first); -1 when there are none.
  int NextIndex(int i) const;
  int PrevIndex(int i) const;

 private:
  std::string Fit(int i, const std::string& text) const;

  std::string original_;
  std::vector<PositionDef> positions_;
  std::vector<std::string> values_;
  std::vector<std::string> startValues_;
  std::string tail_;
};

// The code a position takes from the codes chosen in its code list, given its options ("add:")
// and length: "" when nothing usable was chosen.
std::string CodeFromChoice(const std::vector<std::string>& codes, const std::string& options, int length);
