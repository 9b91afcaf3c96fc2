/*
 * Gives access to a record and a base number that outlive the RecordClipboard objects made over
 * them: the shared database space and the reference base_ carry what Fill stores to later objects
 * from Process. Content turns the held record into plain strings. Once a caller has loaded that
 * text into a record, RemapLeaderFields moves the leader fields to the target's base.
 */
#include "editor/record_clipboard.h"

#include <vector>

#include "app/app_state.h"
#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "editor/leader_panel.h"
#include "engine/tyxo.h"

namespace {

constexpr int kNoBase = 9999;
constexpr int kTextSize = 32767;

CTyxoDatabase* g_db = nullptr;
int* g_base = nullptr;

}  // namespace

std::optional<RecordClipboard> RecordClipboard::Process() {
  if (CQuorvelApp* app = TheApp(); app && app->MainFrame())
    return RecordClipboard(app->MainFrame()->ClipboardDatabase(), app->MainFrame()->clipboardLeaderBase);
  if (g_db && g_base) return RecordClipboard(*g_db, *g_base);
  return std::nullopt;
}

void RecordClipboard::Use(CTyxoDatabase* db, int* base) {
  g_db = db;
  g_base = base;
}

bool RecordClipboard::Filled() { return Flags().clipboardFilled; }

void RecordClipboard::Fill(const CTyxoDatabase& from, int base) {
  Flags().clipboardFilled = true;
  TyxoCopyRecord(from.GetSpace(), 0, db_.GetSpace(), 0);
  base_ = base;
}

ClipboardRecord RecordClipboard::Content() {
  ClipboardRecord record;
  record.base = base_;
  std::vector<char> buffer(kTextSize + 1, '\0');
  if (const int length = db_.Dump(buffer.data(), kTextSize); length > 0) record.text.assign(buffer.data(), static_cast<size_t>(length));
  if (record.base == kNoBase) return record;
  for (size_t i = 0; i < 5; ++i) {
    const int tag = record.base + leader_panel::kPositions[i];
    if (db_.GetOccurrenceCount(tag) <= 0) continue;
    // The buffer still holds the dump or the previous leader value; emptying it keeps a read that
    // writes nothing from passing on old text.
    buffer[0] = '\0';
    if (db_.GetField(tag, 0, 1, buffer.data(), kTextSize) < 0) continue;
    record.leader[i] = std::string(buffer.data());
  }
  return record;
}

void RemapLeaderFields(CTyxoDatabase& db, const ClipboardRecord& record, int targetBase, const std::array<int, 5>& before) {
  if (record.base == kNoBase) return;  // the clipboard record has no leader fields
  for (size_t i = 0; i < 5; ++i) {
    if (!record.leader[i]) continue;
    const int position = leader_panel::kPositions[i];
    // The delete comes before the replace: with equal bases and before[i] at 0, the loaded field
    // is occurrence 1, and deleting it last would remove the value just written.
    db.DeleteField(record.base + position, before[i] + 1);
    if (targetBase != kNoBase) db.ReplaceOccurrence(targetBase + position, 1, *record.leader[i]);
  }
}
