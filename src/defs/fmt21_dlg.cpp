/*
 * Builds the worksheet editor's window and keeps it in step with Fmt21Editor, which holds all the
 * state. A command reads the selection or runs a small dialog, passes the result to the editor,
 * then calls Refresh to redraw from the editor's state. Typing in a text edit goes straight to the
 * editor without a redraw. Redrawing blocks the signals of the combo and the edits, so that
 * showing a state is not taken for an action of the cataloguer.
 */
#include "defs/fmt21_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "db/message_entries.h"
#include "db/message_table.h"
#include "ui/text.h"

namespace {

struct ButtonSpec {
  int id;
  int caption;  // 0: the arrow's own text
  const char* arrow;
  int x, y, width;  // dialog units
};
constexpr ButtonSpec kButtons[] = {
    {CFmt21Dlg::kAdd, 0, ">", 183, 45, 30},
    {CFmt21Dlg::kRemove, 0, "<", 183, 63, 30},
    {CFmt21Dlg::kAddAll, 0, ">>", 183, 91, 30},
    {CFmt21Dlg::kRemoveAll, 0, "<<", 183, 109, 30},
    {CFmt21Dlg::kEditLine, msg::kEditButton, nullptr, 396, 25, 57},
    {CFmt21Dlg::kTabs, msg::kFmtTabsButton, nullptr, 396, 43, 57},
    {CFmt21Dlg::kNew, msg::kFmtNewButton, nullptr, 396, 61, 57},
    {CFmt21Dlg::kSave, msg::kFmtSaveButton, nullptr, 396, 79, 57},
    {CFmt21Dlg::kDelete, msg::kFmtDeleteButton, nullptr, 396, 97, 57},
    {CFmt21Dlg::kHelp, msg::kHelpButton, nullptr, 396, 115, 57},
    {platform::IDOK, msg::kOk, nullptr, 396, 236, 57},
    {platform::IDCANCEL, msg::kCancel, nullptr, 396, 254, 57},
};

// The four texts in the editor's order: edit, static, caption entry.
struct TextSpec {
  int edit, label, caption;
};
// The position in this table is cast to Fmt21Editor::Text and also indexes texts_, so the rows
// must keep the order of that enumeration.
constexpr TextSpec kTexts[] = {
    {CFmt21Dlg::kValidationEdit, CFmt21Dlg::kValidationStatic, msg::kFmtValidationLabel},
    {CFmt21Dlg::kStartProcEdit, CFmt21Dlg::kStartProcStatic, msg::kFmtStartProcLabel},
    {CFmt21Dlg::kEndProcEdit, CFmt21Dlg::kEndProcStatic, msg::kFmtEndProcLabel},
    {CFmt21Dlg::kConditionEdit, CFmt21Dlg::kConditionStatic, msg::kFmtConditionLabel},
};

// The edits show line ends as the widget keeps them; stored formats have CR LF.
QString ShownText(const std::string& stored) {
  // Drops a CR only when an LF follows: "a\r\nb" is shown as "a\nb", while a lone CR stays.
  std::string out;
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (!(stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')) out += stored[i];
  return ui::ToQt(out);
}

// The reverse of ShownText: each LF gets a CR before it, so "a\nb" is stored as "a\r\nb". The
// widget's text is expected to hold no CR LF pairs, or the CR would be doubled.
std::string StoredText(const QString& shown) {
  std::string out;
  for (char c : ui::FromQt(shown)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

CFmt21Dlg::CFmt21Dlg(QWidget* parent) : CDialogBase(kTemplate, parent) {
  SetDialogSize(460, 276);
  combo_ = AddControl(kWorksheets, new QComboBox(this));
  // Editable only so that ShowCombo can display a new worksheet's name that is not yet among the
  // items; the read-only line edit keeps the cataloguer from typing there.
  combo_->setEditable(true);
  combo_->lineEdit()->setReadOnly(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  PlaceControl(kWorksheets, 7, 7, 206, 13);
  others_ = AddControl(kOtherList, new QListWidget(this));
  sheet_ = AddControl(kSheetList, new QListWidget(this));
  for (QListWidget* list : {others_, sheet_}) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PlaceControl(kOtherList, 7, 25, 170, 128);
  PlaceControl(kSheetList, 219, 25, 170, 128);
  for (const ButtonSpec& b : kButtons) {
    AddControl(b.id, new QPushButton(this));
    PlaceControl(b.id, b.x, b.y, b.width, 14);
  }
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    // The four edits stand 29 units apart, at y 160, 189, 218 and 247; each is 25 high, which
    // leaves a gap of 4.
    const int y = 160 + static_cast<int>(i) * 29;
    AddControl(kTexts[i].label, new QLabel(this));
    PlaceControl(kTexts[i].label, 7, y + 2, 80, 10);
    texts_[i] = AddControl(kTexts[i].edit, new QPlainTextEdit(this));
    texts_[i]->setTabChangesFocus(true);
    PlaceControl(kTexts[i].edit, 90, y, 299, 25);
    const auto which = static_cast<Fmt21Editor::Text>(i);
    // Runs on each change of the text, and SetText marks the worksheet as modified. Code that
    // fills an edit must therefore block its signals, as ShowTexts does.
    connect(texts_[i], &QPlainTextEdit::textChanged, this,
            [this, which] { editor_.SetText(which, StoredText(texts_[which]->toPlainText())); });
  }
  // The three dialogs are made once and reused, so each command sets their contents again before
  // running them.
  lineDlg_ = new CFmtLineDlg(this);
  tabsDlg_ = new CFmtTabsDlg(this);
  newDlg_ = new CFmtNewSheetDlg(this);

  connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) { OnChoose(index); });
  auto on = [this](int id, auto command) { connect(Control<QPushButton>(id), &QPushButton::clicked, this, command); };
  on(kAdd, [this] { OnAdd(); });
  on(kRemove, [this] { OnRemove(); });
  on(kAddAll, [this] {
    editor_.AddAll();
    Refresh();
  });
  on(kRemoveAll, [this] {
    editor_.RemoveAll();
    Refresh();
  });
  on(kEditLine, [this] { OnEditLine(); });
  on(kTabs, [this] { OnTabs(); });
  on(kNew, [this] { OnNewWorksheet(); });
  on(kSave, [this] {
    editor_.Save();
    Refresh();
  });
  on(kDelete, [this] {
    editor_.Delete();
    Refresh();
  });
  on(kHelp, [this] { editor_.Help(); });
}

void CFmt21Dlg::OnInitDialog() {
  setWindowTitle(ui::ToQt(Msg(msg::kFmtTitle) + " - " + databaseName_));
  for (const ButtonSpec& b : kButtons)
    Control<QPushButton>(b.id)->setText(b.arrow ? QString::fromLatin1(b.arrow) : ui::ToQt(Msg(b.caption)));
  for (const TextSpec& t : kTexts) Control<QLabel>(t.label)->setText(ui::ToQt(Msg(t.caption)));
  // Paths and dictionary must be in place before Open, which lists the worksheets and loads the
  // first one. The dialog's own setters therefore have to be called before it is run.
  editor_.Configure(paths_, dictionary_);
  editor_.SetDialogParent(this);
  editor_.Open();
  Refresh();
}

// ---- showing the editor ----

void CFmt21Dlg::Refresh() {
  ShowCombo();
  ShowList(others_, editor_.Others());
  ShowList(sheet_, editor_.Sheet());
  ShowTexts();
  // Delete has a state of its own: a new worksheet can be edited and saved, but has no stored
  // record to delete.
  const bool lines = editor_.LinesEnabled();
  for (int id : {kSave, kEditLine, kTabs, kAdd, kRemove, kAddAll, kRemoveAll}) Control(id)->setEnabled(lines);
  Control(kDelete)->setEnabled(editor_.DeleteEnabled());
}

void CFmt21Dlg::ShowCombo() {
  // Without this, changing the index below would call OnChoose, which would load a worksheet and
  // refresh again.
  const QSignalBlocker quiet(combo_);
  const std::vector<std::string>& names = editor_.Names();
  bool same = combo_->count() == static_cast<int>(names.size());
  for (int i = 0; same && i < combo_->count(); ++i)
    same = ui::FromQt(combo_->itemText(i)) == names[static_cast<std::size_t>(i)];
  // The items are rebuilt only when the names changed, not while the combo reports a choice.
  if (!same) {
    combo_->clear();
    for (const std::string& name : names) combo_->addItem(ui::ToQt(name));
  }
  if (editor_.NewWorksheet()) {
    // The index is cleared first, since that also empties the edit text; the new name is put in
    // afterwards.
    combo_->setCurrentIndex(-1);
    combo_->setEditText(ui::ToQt(editor_.NewWorksheetName()));
  } else {
    combo_->setCurrentIndex(editor_.ListPosition());
  }
}

void CFmt21Dlg::ShowList(QListWidget* list, const FmtListState& state) {
  const QSignalBlocker quiet(list);
  list->clear();
  for (const std::string& item : state.items) list->addItem(ui::ToQt(item));
  // An empty list has no item to scroll to, and its state.selected is -1.
  if (state.items.empty()) return;
  // Clearing the list lost the scroll position, so the editor's top row is brought back before the
  // current row is set.
  list->scrollToItem(list->item(state.top), QAbstractItemView::PositionAtTop);
  if (state.selected >= 0) list->setCurrentRow(state.selected, QItemSelectionModel::ClearAndSelect);
}

void CFmt21Dlg::ShowTexts() {
  for (std::size_t i = 0; i < std::size(texts_); ++i) {
    const QString text = ShownText(editor_.TextOf(static_cast<Fmt21Editor::Text>(i)));
    // An edit that already shows the text is left alone: setPlainText would move the cursor to the
    // start and drop the undo history.
    if (texts_[i]->toPlainText() == text) continue;
    const QSignalBlocker quiet(texts_[i]);
    texts_[i]->setPlainText(text);
  }
}

std::vector<int> CFmt21Dlg::SelectedRows(QListWidget* list) const {
  std::vector<int> rows;
  // Walks the rows from the top, so the positions come out ascending and match those of the
  // editor's list state.
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->isSelected()) rows.push_back(r);
  return rows;
}

int CFmt21Dlg::TopRow(QListWidget* list) const {
  // The item under the viewport's upper left corner is the first visible one; an empty list has
  // none there and gives 0.
  const QModelIndex top = list->indexAt(list->viewport()->rect().topLeft());
  return top.isValid() ? top.row() : 0;
}

// ---- commands ----

void CFmt21Dlg::OnChoose(int index) {
  // Index -1 means that no item is chosen, so there is nothing to load.
  if (index >= 0) editor_.Choose(index);
  // Also when the editor stayed: the combo shows again the worksheet being edited.
  Refresh();
}

void CFmt21Dlg::OnAdd() {
  editor_.AddSelected(SelectedRows(others_), TopRow(others_));
  Refresh();
}

void CFmt21Dlg::OnRemove() {
  editor_.RemoveSelected(SelectedRows(sheet_), TopRow(sheet_));
  Refresh();
}

void CFmt21Dlg::OnEditLine() {
  // The focused row counts here, not the selection, which may span several rows. With no focused
  // row the position is -1 and SheetEntry gives null.
  const int position = sheet_->currentRow();
  const WorksheetLine* entry = editor_.SheetEntry(position);
  if (!entry) return;
  lineDlg_->SetKey(entry->ListText());
  lineDlg_->SetMandatory(entry->mandatory == "1");
  lineDlg_->SetLabel(entry->label);
  lineDlg_->SetDefaultContent(entry->defaultContent);
  lineDlg_->SetHelp(entry->help);
  lineDlg_->SetValidation(entry->validation);
  // A dialog closed with OK but without changes must not reach ReplaceLine, which would mark the
  // worksheet as modified.
  if (platform::GetPrompts().RunDialog(*lineDlg_) != platform::IDOK || !lineDlg_->Changed()) return;
  editor_.ReplaceLine(position, {entry->key, lineDlg_->Label(), lineDlg_->Mandatory() ? "1" : "0",
                                 lineDlg_->DefaultContent(), lineDlg_->Help(), lineDlg_->Validation()});
  Refresh();
}

void CFmt21Dlg::OnTabs() {
  tabsDlg_->SetTabs(editor_.GetTabs());
  if (platform::GetPrompts().RunDialog(*tabsDlg_) != platform::IDOK || !tabsDlg_->Changed()) return;
  editor_.SetTabs(tabsDlg_->GetTabs());
  Refresh();
}

void CFmt21Dlg::OnNewWorksheet() {
  // False means that the cataloguer stayed with the modified worksheet or that its save was
  // refused. The refresh is still needed, because a refused save may have emptied the condition.
  if (!editor_.PrepareNew()) {
    Refresh();
    return;
  }
  newDlg_->SetNamesNotAllowed(editor_.NamesNotAllowed());
  if (platform::GetPrompts().RunDialog(*newDlg_) == platform::IDOK) {
    editor_.StartNew(newDlg_->Name());
  } else {
    editor_.NewCancelled();
  }
  Refresh();
}

void CFmt21Dlg::OnOK() {
  // A false result keeps the dialog open on the worksheet, for example after a save without lines.
  if (editor_.Ok()) {
    EndDialog(platform::IDOK);
  } else {
    Refresh();
  }
}

void CFmt21Dlg::OnCancel() {
  // No question is asked here; changes not yet saved are dropped when the editor closes its
  // record.
  editor_.Cancel();
  EndDialog(platform::IDOK);
}
