// The record session's model record and the edits of the leader panel and the indicator lists.
#include "db/message_entries.h"
#include "db/message_table.h"
#include "editor/record_session.h"
#include "platform/prompts.h"

namespace {

constexpr int kModelFieldSize = 32767;

// A tag made of digits alone (a field row's tag, not a subfield row's "   $a").
bool NumericTag(const std::string& tag) {
  if (tag.empty()) return false;
  for (char c : tag)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool CRecordSession::SetModel() {
  if (model_ && platform::ShowMessage(Msg(msg::kReplaceModel), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return false;
  modelRows_.clear();
  std::vector<char> buffer(kModelFieldSize + 1);
  for (const FieldDef& d : dictionary_.Entries()) {
    const int tag = tab_groups::TagNumber(d.tag);
    const int n = db_.GetOccurrenceCount(tag);
    for (int occ = 1; occ <= n; ++occ) {
      buffer[0] = '\0';
      db_.GetField(tag, 0, occ, buffer.data(), kModelFieldSize);
      GridRowInfo row;
      row.tag = d.tag;
      row.content = buffer.data();
      modelRows_.push_back(std::move(row));
    }
  }
  model_ = true;
  return true;
}

void CRecordSession::ClearModel() { model_ = false; }

void CRecordSession::SetLeaderPosition(int position, const std::string& value) {
  db_.ReplaceOccurrence(settings_.ldrBase + position, 1, value);
  MarkModified();
}

CRecordSession::IndicatorChange CRecordSession::ChooseIndicator(int row, int which, char value) {
  IndicatorChange change;
  const int count = static_cast<int>(rows_.size());
  if (row < 1 || row > count || (which != 1 && which != 2)) return change;
  // A subfield row stands for the field row above it.
  int f = row;
  while (f >= 1 && rows_[static_cast<size_t>(f - 1)].tag.find('$') != std::string::npos) --f;
  if (f < 1) return change;
  GridRowInfo& field = rows_[static_cast<size_t>(f - 1)];
  if (!NumericTag(field.tag)) return change;
  const std::string& content = field.content;
  std::string text;
  if (which == 1) {
    text = value + (content.empty() ? std::string() : content.substr(1));
  } else {
    text = content.substr(0, 1) + value + (content.size() > 2 ? content.substr(2) : std::string());
  }
  // The occurrence is counted over the field rows above; subfield rows between do not count.
  int occ = 1;
  for (int r = 1; r < f; ++r) {
    const GridRowInfo& e = rows_[static_cast<size_t>(r - 1)];
    if (e.fieldRow != 0 && e.tag == field.tag) ++occ;
  }
  field.content = text;
  db_.ReplaceOccurrence(tab_groups::TagNumber(field.tag), occ, text);
  MarkModified();
  change.fieldRow = f;
  change.content = text;
  return change;
}
