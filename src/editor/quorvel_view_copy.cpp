// The record view's Copy Record and its commands on the record clipboard: copy to it, paste from
// it, show it.
#include <optional>

#include "editor/copy_context_dlg.h"
#include "editor/field_list.h"
#include "editor/marc_field_grid.h"
#include "editor/mfn_edit.h"
#include "editor/quorvel_view.h"
#include "editor/record_clipboard.h"
#include "editor/record_form.h"
#include "editor/record_view_dlg.h"
#include "platform/prompts.h"
#include "ui/wait_cursor.h"

int CQuorvelView::AskCopyTarget() {
  CCopyContextDlg dialog(this);
  dialog.SetView(*this);
  platform::GetPrompts().RunDialog(dialog);
  return dialog.Target();
}

void CQuorvelView::OnCopyRecord() {
  if (!session_.IsOpen()) return;
  Grid().CommitOpenEditor();
  const int target = AskCopyTarget();
  if (target < 0 || !session_.CopyRecord(target)) return;
  form_->MfnBox()->SetBackColor(target == 0 ? grid_rows::kMfnNormal : grid_rows::kMfnModified);
}

void CQuorvelView::OnCopyRecordToClipboard() {
  if (!session_.IsOpen()) return;
  std::optional<RecordClipboard> clipboard = RecordClipboard::Process();
  if (!clipboard) return;
  // The record goes as the working record holds it, an open edit included.
  Grid().CommitOpenEditor();
  clipboard->Fill(session_.Database(), session_.Settings().ldrBase);
}

void CQuorvelView::OnPasteRecordFromClipboard() {
  if (!session_.IsOpen() || !RecordClipboard::Filled()) return;
  std::optional<RecordClipboard> clipboard = RecordClipboard::Process();
  if (!clipboard) return;
  const int target = AskCopyTarget();
  if (target < 0 || !session_.PasteRecord(target, clipboard->Content())) return;
  form_->MfnBox()->SetBackColor(target == 0 ? grid_rows::kMfnNormal : grid_rows::kMfnModified);
}

void CQuorvelView::OnViewClipboardRecord() {
  if (!RecordClipboard::Filled()) return;
  std::optional<RecordClipboard> clipboard = RecordClipboard::Process();
  if (!clipboard) return;
  CRecordViewDlg viewer(this);
  {
    ui::WaitCursor wait;
    viewer.SetRecord(clipboard->Database(), CFieldList::Parse(clipboard->Content().text), false);
  }
  viewer.DoModal();
}
