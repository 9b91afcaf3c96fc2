#pragma once
// Internal to src/db: the text side of a catalogue's record rules (quorvel\proc.cnf): lines, rules,
// tag lists and the flattening of a heading. Everything here is byte work on database code-page
// text; applying a rule to a record is CTyxoDatabase's job (database_rules.cpp).
//
// A rule line is  <target tag>=<operator>{<arguments>}<ignored>  for example
//   720=union{100,700}
//   245=field_replace{v245^a}
//   650=add_subfield{5,'local'}
// The target must be decimal digits once the blanks around it are trimmed; the operator name is
// compared without regard to ASCII case over its own length, so any operation text that begins
// with it counts; the arguments run from the first "{" to the first "}" of the operation.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ProcOperator {
  Union,         // every occurrence of the listed tags, flattened
  FieldReplace,  // the one occurrence made of a format's output
  AddSubfield,   // "^" + code + a format's output appended where the code is missing
  FirstOf,       // occurrence 1 of the first listed tag that has occurrences, flattened
  RestOf,        // as Union without the first occurrence found
};

struct ProcRule {
  ProcOperator op = ProcOperator::Union;
  int target = 0;         // the tag of the field the rule builds
  std::string arguments;  // the text between the braces
};

// The rule of one line, or nullopt when the line is no rule: no "=" or "=" first, a target that
// is not a tag, an unknown operator, or no "{" before a "}".
std::optional<ProcRule> ParseProcRule(std::string_view line);

// A tag written as decimal digits with blanks (space, tab) around them; nullopt for anything else
// and for numbers outside the engine's tags.
std::optional<int> ParseProcTag(std::string_view text);

// The tags of a list separated by ",". A piece that is no tag (an empty one between two commas
// among them) stays in the list as tag 0, which has no occurrences; an empty piece after the last
// comma is dropped.
std::vector<int> SplitProcTagList(std::string_view list);

// The lines of a rule file: split at LF (a CR before it stays part of the line, after the
// closing brace, where it is ignored); a last line without LF counts when it is not empty.
std::vector<std::string_view> SplitProcLines(std::string_view text);

// A heading flattened into one text: the two indicator bytes dropped, then, case-sensitively and
// in this order, "^a" removed, "^b" and "^c" replaced by ";", "^d" removed, "^e" to "^p" each
// replaced by ";", "^q" removed and "^4" replaced by ";". Other subfield codes stay as they are.
std::string FlattenSubfields(std::string_view field);
