#pragma once
// The values the two value editors of the field definition editor hand back and forth:
// FdtSubfieldDef, the eleven subfields of one 100 occurrence (a subfield or position
// definition), and FdtIndicatorValue, the value and text of one 015 or 016 occurrence.
//
// An occurrence is read subfield by subfield (a subfield's value runs from "^" + code to the next
// "^" or the end; an absent one is empty) and built again in the fixed order with every empty
// value left out, so a subfield the editors do not show (^u) is dropped.
// Internal to src/defs.
#include <array>
#include <string>
#include <string_view>

struct FdtSubfieldDef {
  // The subfields in the order the occurrence is written.
  enum Index { kC, kN, kO, kR, kL, kD, kW, kX, kK, kF, kA, kCount };
  static constexpr std::string_view kLetters = "cnorldwxkfa";

  std::array<std::string, kCount> values;

  std::string& operator[](int i) { return values[static_cast<size_t>(i)]; }
  const std::string& operator[](int i) const { return values[static_cast<size_t>(i)]; }

  // All empty but the order "1", then every subfield the occurrence holds.
  static FdtSubfieldDef FromOccurrence(std::string_view occurrence);
  // "^" + letter + value for every non-empty value, in the order c n o r l d w x k f a.
  std::string ToOccurrence() const;
};

struct FdtIndicatorValue {
  std::string value;  // ^n
  std::string text;   // ^t

  static FdtIndicatorValue FromOccurrence(std::string_view occurrence);
  // "^n" + value when not empty, then "^t" + text when not empty; may be empty.
  std::string ToOccurrence() const;
};
