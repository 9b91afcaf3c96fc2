#pragma once
// Set references in a typed query: "#" followed by digits names an earlier search of the
// history by its set number. Before a query runs, each reference is replaced by that search's
// stored expansion in parentheses, "( " + expansion + " )", so that "#2 * c" keeps its meaning
// whatever set 2 holds. A reference ends at its last digit; "#" not followed by a digit is
// text; nothing is expanded between double quotes (a quoted term is taken literally). A number
// that names no search expands to nothing.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The stored expansion of set n, or nullopt when the history holds no such set.
using SetExpansionLookup = std::function<std::optional<std::string>(int setNumber)>;

// The longest expanded query that is run.
inline constexpr std::size_t kMaxExpandedQuery = 32767;

// The text with every reference expanded; nullopt when the result would pass maxLength bytes.
std::optional<std::string> ExpandSetReferences(std::string_view text, const SetExpansionLookup& lookup,
                                               std::size_t maxLength = kMaxExpandedQuery);
