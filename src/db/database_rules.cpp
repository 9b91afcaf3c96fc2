// CTyxoDatabase: the record rules of a catalogue, applied to the current record. Rule file, field
// texts and format output all stay in the database code page. Field texts are read whole and
// changed through the engine's structured field operations, so neither a field's content nor a
// rule's text is ever read as an update command.
#include <climits>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/proc_rules.h"
#include "engine/tyxo.h"
#include "platform/files.h"

namespace {

// At most this much of the rule file is read; a line cut there is applied as far as it was read.
constexpr std::size_t kMaxRuleFileBytes = 10000;

// Every occurrence of tag in the current record, in order and whole, as stored.
std::vector<std::string> Occurrences(int space, int tag) {
  std::vector<TyxoDirectoryEntry> directory;
  TyxoReadDirectory(space, 1, INT_MAX, directory);
  std::vector<std::string> texts;
  for (const TyxoDirectoryEntry& entry : directory) {
    if (entry.tag != tag) continue;
    std::string text(static_cast<std::size_t>(entry.length) + 1, '\0');
    const int occ = static_cast<int>(texts.size()) + 1;
    const int n = TyxoGetField(space, tag, occ, text.data(), entry.length);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    texts.push_back(std::move(text));
  }
  return texts;
}

// A flattened heading added as a new occurrence: blank indicators and the text as subfield a.
void AddFlattened(int space, int target, const std::string& field) {
  TyxoAddField(space, 0, target, "##^a" + FlattenSubfields(field));
}

}  // namespace

int CTyxoDatabase::ApplyProcRules(const std::string& dbFolder) {
  std::string text;
  if (platform::ReadFile(dbFolder + "quorvel\\proc.cnf", text, kMaxRuleFileBytes) && text.size() > 1)
    for (std::string_view line : SplitProcLines(text)) ApplyProcRule(std::string(line));
  TyxoSortFields(space_, 0);
  return 0;
}

void CTyxoDatabase::ApplyProcRule(const std::string& line) {
  const std::optional<ProcRule> rule = ParseProcRule(line);
  if (!rule) return;
  switch (rule->op) {
    case ProcOperator::Union: RuleUnion(rule->target, rule->arguments); break;
    case ProcOperator::FieldReplace: RuleFieldReplace(rule->target, rule->arguments); break;
    case ProcOperator::AddSubfield: RuleAddSubfield(rule->target, rule->arguments); break;
    case ProcOperator::FirstOf: RuleFirstOf(rule->target, rule->arguments); break;
    case ProcOperator::RestOf: RuleRestOf(rule->target, rule->arguments); break;
  }
}

void CTyxoDatabase::RuleUnion(int target, const std::string& tagList) {
  TyxoDeleteField(space_, 0, target, 0);
  // Each tag's occurrences are taken as they stand when its turn comes.
  for (int tag : SplitProcTagList(tagList))
    for (const std::string& field : Occurrences(space_, tag)) AddFlattened(space_, target, field);
}

void CTyxoDatabase::RuleFirstOf(int target, const std::string& tagList) {
  TyxoDeleteField(space_, 0, target, 0);
  for (int tag : SplitProcTagList(tagList)) {
    const std::vector<std::string> fields = Occurrences(space_, tag);
    if (fields.empty()) continue;
    AddFlattened(space_, target, fields.front());
    return;
  }
}

void CTyxoDatabase::RuleRestOf(int target, const std::string& tagList) {
  TyxoDeleteField(space_, 0, target, 0);
  bool skipped = false;
  for (int tag : SplitProcTagList(tagList)) {
    for (const std::string& field : Occurrences(space_, tag)) {
      if (!skipped) {
        skipped = true;
        continue;
      }
      AddFlattened(space_, target, field);
    }
  }
}

void CTyxoDatabase::RuleFieldReplace(int target, const std::string& format) {
  std::string out;
  if (EvalFormat(format, out) < 0) return;
  TyxoDeleteField(space_, 0, target, 0);
  TyxoAddField(space_, 0, target, out);
}

void CTyxoDatabase::RuleAddSubfield(int target, const std::string& arguments) {
  const std::size_t comma = arguments.find(',');
  const std::string code = comma == std::string::npos ? std::string() : arguments.substr(0, comma);
  const std::string format = comma == std::string::npos ? arguments : arguments.substr(comma + 1);
  std::string out;
  if (EvalFormat(format, out) < 0) return;
  const std::string subfield = "^" + code;
  std::vector<std::string> fields = Occurrences(space_, target);
  for (std::string& field : fields)
    if (field.find(subfield) == std::string::npos) field += subfield + out;
  TyxoDeleteField(space_, 0, target, 0);
  for (const std::string& field : fields) TyxoAddField(space_, 0, target, field);
}
