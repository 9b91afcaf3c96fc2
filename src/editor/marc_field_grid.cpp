/*
 * Runs editing in the record view's field grid: opening the cell editor, moving between rows,
 * committing text and deleting occurrences. Enter (CommitEdit), focus loss (OnEditKillFocus) and
 * CommitOpenEditor all lead to CommitText, which hands changed text to CommitSubfieldRow or
 * CommitFieldRow; FinishCommit then picks the next row. Grid row r stands for entry r - 1 of the
 * session's row table, so table changes are followed by a repaint request before new rows are
 * used. editRow_ and editOriginal_ keep the cell as it was when the editor opened, which tells a
 * real change from none, and committing_ blocks nested commits.
 */
#include "db/message_entries.h"
#include "editor/marc_field_grid.h"

#include <QKeyEvent>
#include <algorithm>

#include "app/config.h"
#include "db/message_table.h"
#include "editor/grid_cell_edit.h"
#include "editor/record_session.h"
#include "editor/tab_groups.h"
#include "editor/view_hooks.h"
#include "platform/prompts.h"

namespace {

using namespace grid_rows;

constexpr int kEditorExtraHeight = 80;



// The code is the last character of the tag cell: "   $a" gives 'a'. An empty tag gives '\0'.
char CodeOfRow(const CMSFlexGrid& g, int row) {
  const std::string tag = g.TextMatrix(row, kColTag);
  return tag.empty() ? '\0' : tag.back();
}


// The text before the first "^" of a field text (its indicators), and its subfields whose codes
// the definition does not list, in their order.
std::string LeadingText(const std::string& text) { return text.substr(0, std::min(text.find('^'), text.size())); }

// For "10^aTitle^zX" and a definition that lists only "a", the result is "^zX". Without a
// definition every subfield is kept; a "^" with no code after it is dropped.
std::string UndefinedSubfields(const std::string& text, const FieldDef* def) {
  std::string kept;
  for (size_t p = text.find('^'); p != std::string::npos;) {
    size_t end = text.find('^', p + 1);
    const std::string piece = text.substr(p, end == std::string::npos ? std::string::npos : end - p);
    if (piece.size() >= 2 && !(def && FindSubfield(*def, piece[1]))) kept += piece;
    p = end;
  }
  return kept;
}

// The text cut at the given positions (ascending), the characters there dropped.
std::vector<std::string> SplitAt(const std::string& text, const std::vector<size_t>& cuts) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at : cuts) {
    pieces.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

}  // namespace

CMarcFieldGrid::CMarcFieldGrid(CGridCellEdit* editor, QWidget* parent) : CEditableGrid(editor, parent) {}

char CMarcFieldGrid::DelimiterChar() {
  const std::string& key = Config().delimiterKey;
  return key.empty() ? '%' : key[0];
}

// Counts upwards over rows with the same tag and stops at the first other tag, so occurrences of a
// field must lie together. Subfield rows are passed over: with rows 245, 650, "   $a", 650, the
// last row is occurrence 2.
int CMarcFieldGrid::FieldOccurrence(int row) const {
  const std::string tag = TextMatrix(row, kColTag);
  int occ = 1;
  for (int r = row - 1; r >= 1; --r) {
    if (IsSubfieldRow(*this, r)) continue;
    if (TextMatrix(r, kColTag) != tag) break;
    ++occ;
  }
  return occ;
}

// Rows with other codes do not end the count here, only the field row does: the second "$a" in
// "$a", "$b", "$a" is occurrence 2.
int CMarcFieldGrid::SubfieldOccurrence(int row) const {
  const char code = CodeOfRow(*this, row);
  int occ = 1;
  for (int r = row - 1; r >= 1 && IsSubfieldRow(*this, r); --r) {
    if (CodeOfRow(*this, r) == code) ++occ;
  }
  return occ;
}

void CMarcFieldGrid::SelectRow(int row) {
  SetRow(row);
  SetCol(kColContent);
}

void CMarcFieldGrid::OnDeferredEdit() {
  StopDeferredEditTimer();
  if (!session_ || Row() == 0 || Col() != kColContent || session_->Deleted()) return;
  const FieldDef* def = session_->Dictionary().FirstOf(TextMatrix(Row(), kColTag));
  if (def && def->fixedLength != 0) {
    // Fixed-length fields have their own editor, over the positions of the row's field.
    session_->Roles().highlighted = Row();
    session_->Roles().current = Row();
    emit FixedFieldEditRequested();
    return;
  }
  // Key 13 tells BeginEdit to open the cell with its text selected instead of inserting a typed
  // character.
  short key = 13;
  BeginEdit(&key);
}

// Opens the editor on the current row or, where the value is not typed, asks for the click action
// of column 1. Rows of fixed-length fields are refused; OnDeferredEdit sends those to their own
// editor.
void CMarcFieldGrid::BeginEdit(short* key) {
  if (!session_ || session_->Deleted()) return;
  const int r = Row();
  RowTable& rows = session_->Rows();
  if (r < 1 || r > static_cast<int>(rows.size()) || rows[static_cast<size_t>(r - 1)].fixedLength != 0) return;

  // A subfield row takes its options from its own definition, a field row from the field's first
  // subfield.
  const SubfieldDef* sub = nullptr;
  if (IsSubfieldRow(*this, r)) {
    const int f = OwningFieldRow(*this, r);
    if (const FieldDef* def = f > 0 ? session_->Dictionary().FirstOf(TextMatrix(f, kColTag)) : nullptr)
      sub = FindSubfield(*def, CodeOfRow(*this, r));
  } else if (const FieldDef* def = session_->Dictionary().FirstOf(TextMatrix(r, kColTag))) {
    if (def->subfieldCount > 0) sub = &def->subfields[0];
  }
  const bool noType = sub && sub->options.find("notype:") != std::string::npos;
  const std::string glyph = TextMatrix(r, kColGlyph);
  const bool choice = glyph == GlyphOfKind(kKindCodeList).text || glyph == GlyphOfKind(kKindLookup).text;
  // A code list or lookup value may be typed as well as chosen, unless its options contain
  // "notype:".
  const bool typing = glyph == GlyphOfKind(kKindTyped).text || (choice && !noType);

  if (typing) SetScrollBars(kScrollNone);
  // Keeps some rows visible below the edited one. With 100 rows, editing row 40 while row 45 is
  // hidden makes row 30 the top row; editing row 98, close to the end, makes it row 83.
  if (r + 5 < Rows() && !RowIsVisible(r + 5)) {
    SetTopRow(std::max(1, r - 10));
  } else if (Rows() < r + 5 && r > 15) {
    SetTopRow(std::max(1, r - 15));
  }

  if (typing) {
    // The editor edits and covers the content cell, whatever column was current.
    SetCol(kColContent);
    // These must be set before InsertTyped, because the change it causes is compared with them in
    // OnEditChanged.
    editRow_ = r;
    editOriginal_ = TextMatrix(r, kColContent);
    CGridCellEdit* editor = CellEditor();
    editor->LoadText(editOriginal_);
    if (*key == 13) {
      editor->SelectAll();
    } else {
      // LoadText left the caret at the start, so the typed character goes in front of the existing
      // text.
      editor->ClearSelection();
      editor->InsertTyped(std::string(1, static_cast<char>(*key)));
    }
    ShowCellEditor(kEditorExtraHeight);
    return;
  }
  if (glyph == kExpandGlyph || (choice && noType)) {
    SetCol(kColGlyph);
    emit ClickActionRequested();
  }
}

bool CMarcFieldGrid::HandleKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress || !session_) return false;
  if (HandleMoveKey(event)) return true;
  switch (event->key()) {
    case Qt::Key_Escape:
      // Esc on a subfield row moves up to its field row and starts the deferred edit there. On
      // other rows the key is swallowed without effect.
      if (Row() > 0 && IsSubfieldRow(*this, Row())) {
        SetRow(OwningFieldRow(*this, Row()));
        SetCol(kColContent);
        StartDeferredEdit();
      }
      return true;
    case Qt::Key_F2: DeleteCurrentOccurrence(); return true;
    case Qt::Key_F3: emit IndicatorListRequested(1); return true;
    case Qt::Key_F4: emit IndicatorListRequested(2); return true;
    default: return false;
  }
}

void CMarcFieldGrid::NextRow() {
  if (!session_ || session_->Deleted() || Rows() < 2) return;
  const int r = Row();
  int next = r + 1;
  int previous = r;
  // Moving down stays inside an expanded field: with the field in row 4 and its subfields in rows
  // 5 to 7, row 7 leads back to row 5, with row 4 as the previous row. A field row at the end of
  // the grid leads to row 1. Testing for the last row first keeps r + 1 inside the grid.
  if (r >= Rows() - 1 || (IsSubfieldRow(*this, r) && !IsSubfieldRow(*this, r + 1))) {
    if (IsSubfieldRow(*this, r)) {
      const int f = OwningFieldRow(*this, r);
      next = f + 1;
      previous = f;
    } else {
      next = r >= Rows() - 1 ? 1 : r + 1;
    }
  }
  // The previous row is recorded before the selection moves and before the click action is
  // requested.
  session_->Roles().previous = previous;
  SelectRow(next);
  emit ClickActionRequested();
  if (!RowIsVisible(next)) SetTopRow(next == 1 ? 1 : TopRow() + 1);
}

void CMarcFieldGrid::PrevRow() {
  if (!session_ || session_->Deleted() || Rows() < 2) return;
  const int r = Row();
  int prev = r - 1;
  int previous = r;
  // Moving up wraps the same way: row 1 leads to the last row, and the first subfield row leads to
  // the last subfield row of its field.
  if (r <= 1) {
    prev = Rows() - 1;
  } else if (IsSubfieldRow(*this, r) && !IsSubfieldRow(*this, r - 1)) {
    int last = r;
    while (last + 1 < Rows() && IsSubfieldRow(*this, last + 1)) ++last;
    prev = last;
    previous = last + 1;
  }
  GridRowRoles& roles = session_->Roles();
  roles.previous = previous;
  SelectRow(prev);
  // While the click action runs, validation is on only when the move ends on a field row.
  roles.validateOnLeave = IsFieldRow(*this, prev);
  emit ClickActionRequested();
  // Validation on leaving a row stays on for the moves that follow.
  roles.validateOnLeave = true;
  if (!RowIsVisible(prev)) SetTopRow(prev == Rows() - 1 ? Rows() - 1 : std::max(1, TopRow() - 1));
}

void CMarcFieldGrid::OnEditChanged() {
  if (!session_) return;
  const std::string text = CellEditor()->Text();
  // Esc, or typing back to what the cell held, changes nothing.
  if (Row() != editRow_ || text != editOriginal_) session_->MarkModified();
  emit ContentLengthChanged(static_cast<int>(text.size()));
  const int r = Row();
  // While a subfield is being edited its field row follows each change. The text is passed in
  // because the grid cell still holds the old value.
  if (r > 0 && IsSubfieldRow(*this, r)) RebuildFieldValue(OwningFieldRow(*this, r), r, text);
}

void CMarcFieldGrid::OnEditKillFocus() {
  // The text the editor leaves in the cell is committed, so that nothing typed is lost; text
  // as the cell held it changes nothing.
  if (!committing_) CommitText(TextMatrix(Row(), kColContent), false);
}

bool CMarcFieldGrid::CommitOpenEditor() {
  CGridCellEdit* editor = CellEditor();
  if (!editor || !editor->isVisible() || committing_) return false;
  const std::string text = editor->Text();
  // Hiding the editor makes it lose the focus, which would commit through OnEditKillFocus. The
  // flag stops that, so the text taken beforehand is committed once, below. The method returns
  // false when no editor was open.
  committing_ = true;
  editor->hide();
  committing_ = false;
  CommitText(text, false);
  editor->LoadText("");
  return true;
}

// Puts a field's text together again from its indicators and its subfield rows, taking editedText
// for row `edited`. Empty rows are left out. With "10^aOld^zX", "New" in row "$a" and no row for
// "z", the result is "10^aNew^zX". Grid and row table are updated, the record is not: callers that
// commit use ReplaceField afterwards.
void CMarcFieldGrid::RebuildFieldValue(int f, int edited, const std::string& editedText) {
  RowTable& rows = session_->Rows();
  if (f < 1 || f > static_cast<int>(rows.size())) return;
  const FieldDef* def = session_->Dictionary().FirstOf(TextMatrix(f, kColTag));
  const std::string old = TextMatrix(f, kColContent);
  std::string text = LeadingText(old);
  for (int s = f + 1; s < Rows() && IsSubfieldRow(*this, s); ++s) {
    const std::string value = s == edited ? editedText : TextMatrix(s, kColContent);
    if (!value.empty()) text += std::string("^") + CodeOfRow(*this, s) + value;
    if (s <= static_cast<int>(rows.size())) rows[static_cast<size_t>(s - 1)].content = TextMatrix(s, kColContent);
  }
  // Subfields the definition does not list have no row, so without this step they would be lost.
  // They end up behind the listed ones.
  text += UndefinedSubfields(old, def);
  SetTextMatrix(f, kColContent, text);
  rows[static_cast<size_t>(f - 1)].content = text;
}

void CMarcFieldGrid::CommitEdit(const std::string& committed) { CommitText(committed, true); }

std::vector<size_t> CMarcFieldGrid::AddedDelimiters(const std::string& text) const {
  // What the edit inserted lies between the longest common start and end of the text the cell
  // held and the committed text; delimiter characters outside it were there before.
  const std::string& before = Row() == editRow_ ? editOriginal_ : TextMatrix(Row(), kColContent);
  size_t prefix = 0;
  const size_t common = std::min(before.size(), text.size());
  while (prefix < common && before[prefix] == text[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < common - prefix && before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
  // If the cell held "50% off" and "50% off%new" is committed with "%" as delimiter, the common
  // start is 7 characters long, so only position 7 is reported and the "%" at 2 remains text.
  std::vector<size_t> added;
  const char delimiter = DelimiterChar();
  for (size_t i = prefix; i < text.size() - suffix; ++i)
    if (text[i] == delimiter) added.push_back(i);
  return added;
}

void CMarcFieldGrid::CommitText(const std::string& committed, bool byEnter) {
  if (!session_ || session_->Deleted() || committing_) return;
  const int r = Row();
  if (r < 1 || r > static_cast<int>(session_->Rows().size())) return;
  const bool unchanged = r == editRow_ && committed == editOriginal_;
  // Losing the focus without a change ends here. Enter goes on, since it must still move to the
  // next row.
  if (unchanged && !byEnter) return;
  // This has to run before the cell is overwritten below, because for a row other than editRow_
  // the cell itself supplies the text to compare with.
  const std::vector<size_t> added = unchanged ? std::vector<size_t>() : AddedDelimiters(committed);
  committing_ = true;
  GridRowRoles& roles = session_->Roles();
  session_->ValidateLeftRow(Row());
  roles.previous = roles.current;
  SetTextMatrix(r, kColContent, committed);
  if (unchanged) {
    // Enter on an unchanged cell only moves on: the working record stays as it was.
    const bool sub = IsSubfieldRow(*this, r);
    // A subfield row moves to the next subfield row or back to the first one of its field; a field
    // row moves down or wraps to row 1.
    const int next = sub ? (r + 1 < Rows() && IsSubfieldRow(*this, r + 1) ? r + 1 : OwningFieldRow(*this, r) + 1)
                         : (r + 1 < Rows() ? r + 1 : 1);
    FinishCommit(r, next);
  } else {
    session_->MarkModified();
    if (IsSubfieldRow(*this, r)) {
      CommitSubfieldRow(r, committed, added);
    } else {
      CommitFieldRow(r, committed, added);
    }
  }
  // -1 matches no row, so a later commit is not compared with this cell's old text.
  editRow_ = -1;
  committing_ = false;
}

void CMarcFieldGrid::CommitSubfieldRow(int r, std::string text, const std::vector<size_t>& added) {
  RowTable& rows = session_->Rows();
  const int f = OwningFieldRow(*this, r);
  const std::string tag = TextMatrix(f, kColTag);
  const char code = CodeOfRow(*this, r);
  // Punctuation runs only when a path is set for it and a hook is installed. The nearest filled
  // subfield row above is handled first, if there is one (p > f), then the committed text itself,
  // which the hook may change.
  if (!session_->Settings().dotsPath.empty() && ViewHooks().applyPunctuation) {
    int p = r - 1;
    while (p > f && TextMatrix(p, kColContent).empty()) --p;
    if (p > f) ViewHooks().applyPunctuation(*this, tag, TextMatrix(f, kColContent), p, SubfieldOccurrence(p), nullptr);
    ViewHooks().applyPunctuation(*this, tag, TextMatrix(f, kColContent), r, SubfieldOccurrence(r), &text);
  }
  if (TextMatrix(r, kColRepeat) == kRepeatGlyph) {
    std::string joined;
    // In a repeatable subfield each added delimiter starts another occurrence of the same code:
    // "Cats%Dogs" in row "$a" becomes "Cats^aDogs". Working by position leaves delimiter
    // characters that were there before as plain text.
    for (size_t i = 0, next = 0; i < text.size(); ++i) {
      if (next < added.size() && added[next] == i) {
        joined += std::string("^") + code;
        ++next;
      } else {
        joined += text[i];
      }
    }
    text = joined;
  } else if (!added.empty()) {
    platform::ShowMessage(Msg(msg::kDelimiterInSubfieldText), platform::MB_OK);
    // A subfield that cannot repeat keeps only what stands before the first added delimiter:
    // "Cats" from "Cats%Dogs".
    text.resize(added.front());
    SetTextMatrix(r, kColContent, text);
  }
  RebuildFieldValue(f, r, text);
  // Entry f is the first one after the field's own entry f - 1. Subfield tags start with a space,
  // which marks where the old subfield entries end; they are removed before the new ones are made,
  // or they would appear twice.
  auto first = rows.begin() + f;
  auto last = first;
  while (last != rows.end() && !last->tag.empty() && last->tag[0] == ' ') ++last;
  rows.erase(first, last);
  session_->ExpandSubfieldRows(f);
  session_->ReplaceField(tab_groups::TagNumber(tag), FieldOccurrence(f), TextMatrix(f, kColContent));
  // Each "^" in the text has become one more row. Committing "Cats^aDogs" in row 5 fills rows 5
  // and 6, so the next row is 7, or the field's first subfield row if 7 is no subfield row. That
  // check needs the repainted grid.
  const int n = static_cast<int>(std::count(text.begin(), text.end(), '^'));
  emit RepaintRequested(f - 1);
  const int after = r + n + 1;
  const int next = after < Rows() && IsSubfieldRow(*this, after) ? after : f + 1;
  FinishCommit(r, next);
}

void CMarcFieldGrid::CommitFieldRow(int r, std::string text, const std::vector<size_t>& added) {
  RowTable& rows = session_->Rows();
  const int tag = tab_groups::TagNumber(TextMatrix(r, kColTag));
  const int o = FieldOccurrence(r);
  int next = r + 1 < Rows() ? r + 1 : 1;
  if (TextMatrix(r, kColRepeat) == kRepeatGlyph) {
    // Each added delimiter starts a new occurrence of a repeatable field: "Cats%Dogs" in
    // occurrence 2 replaces it with "Cats" and inserts "Dogs" as occurrence 3.
    const std::vector<std::string> pieces = SplitAt(text, added);
    session_->ReplaceField(tag, o, pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) session_->InsertFieldOccurrence(tag, pieces[i], o + static_cast<int>(i));
    if (pieces.size() > 1) session_->SortFields();
    // The entry is copied by value, since the erase below would invalidate a reference to it. Each
    // piece then gets a copy that differs only in its content.
    const GridRowInfo model = rows[static_cast<size_t>(r - 1)];
    rows.erase(rows.begin() + (r - 1));
    std::vector<GridRowInfo> copies(pieces.size(), model);
    for (size_t i = 0; i < pieces.size(); ++i) copies[i].content = pieces[i];
    rows.insert(rows.begin() + (r - 1), copies.begin(), copies.end());
    const int n = static_cast<int>(pieces.size()) - 1;
    emit RepaintRequested(r - 1);
    // Goes to the row after the last new occurrence: two pieces committed in row 4 lead to row 6,
    // or to row 1 when the grid ends before that.
    next = r + n + 1 < Rows() ? r + n + 1 : 1;
  } else {
    if (!added.empty()) {
      platform::ShowMessage(Msg(msg::kDelimiterInFieldText), platform::MB_OK);
      text.resize(added.front());
      SetTextMatrix(r, kColContent, text);
    }
    session_->ReplaceField(tag, o, text);
    rows[static_cast<size_t>(r - 1)].content = text;
  }
  FinishCommit(r, next);
}

void CMarcFieldGrid::FinishCommit(int r, int next) {
  GridRowRoles& roles = session_->Roles();
  // The subfield rows show parts of the text committed in this field row, so the expansion is
  // dropped and the whole table built and painted anew. The highlight stays on r instead of moving
  // to next.
  if (roles.expansionActive && r == roles.expandedRow) {
    roles.expansionActive = false;
    session_->BuildRows();
    emit RepaintRequested(0);
    roles.highlighted = r;
    if (r < Rows()) {
      SetRowHighlight(*this, r, true);
    }
    return;
  }
  const int h = roles.highlighted;
  // The old highlighted row is checked against the grid because the grid may have fewer rows by
  // now.
  if (h > 0 && h < Rows()) {
    SetRowHighlight(*this, h, false);
    if (IsFieldRow(*this, h)) SetCellBold(*this, h, kColName, false);
  }
  if (next >= Rows()) next = Rows() - 1;
  // If the rows directly above next are empty, the move stops at the first of them: with rows 6
  // and 7 empty and row 5 filled, next goes from 8 to 6.
  if (next > 1 && TextMatrix(next - 1, kColContent).empty()) {
    int q = next - 1;
    while (q >= 1 && TextMatrix(q, kColContent).empty()) --q;
    next = q + 1;
  }
  // With only the header row left there is nothing to select.
  if (next < 1) return;
  SelectRow(next);
  SetRowHighlight(*this, next, true);
  roles.highlighted = next;
  roles.current = next;
  setFocus(Qt::OtherFocusReason);
}

void CMarcFieldGrid::DeleteCurrentOccurrence() {
  if (!session_ || session_->Deleted()) return;
  const int r = Row();
  if (r < 1 || r >= Rows()) return;
  int f = 0;
  const std::string rowTag = TextMatrix(r, kColTag);
  if (rowTag.find('$') != std::string::npos) {
    const char code = CodeOfRow(*this, r);
    int k = 1;
    // k tells which of the adjoining rows with the same tag this is, and so which "^" plus code in
    // the field text belongs to it.
    for (int q = r - 1; q >= 1 && TextMatrix(q, kColTag) == rowTag; --q) ++k;
    f = r - 1;
    while (f >= 1 && TextMatrix(f, kColTag).find('$') != std::string::npos) --f;
    const std::string tag = TextMatrix(f, kColTag);
    const int o = FieldOccurrence(f);
    // An empty subfield row has no counterpart in the field text, so there is nothing to cut out.
    if (!TextMatrix(r, kColContent).empty()) {
      std::string text = TextMatrix(f, kColContent);
      const std::string mark = std::string("^") + code;
      size_t at = std::string::npos;
      // Each search starts just behind the last hit. In "^aX^bY^aZ" with k = 2 the hits are 0 and
      // 6, and erasing from 6 to the end leaves "^aX^bY".
      for (int i = 0, from = 0; i < k; ++i) {
        at = text.find(mark, static_cast<size_t>(from));
        if (at == std::string::npos) break;
        from = static_cast<int>(at) + 1;
      }
      if (at != std::string::npos) {
        size_t end = text.find('^', at + 1);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at);
        SetTextMatrix(f, kColContent, text);
        session_->ReplaceField(tab_groups::TagNumber(tag), o, text);
        int p = r - 1;
        while (p > f && TextMatrix(p, kColContent).empty()) --p;
        if (!session_->Settings().dotsPath.empty() && ViewHooks().applyPunctuation && p > f)
          ViewHooks().applyPunctuation(*this, tag, text, p, SubfieldOccurrence(p), nullptr);
        // The cell must be emptied before the rebuild, which reads the subfield rows and would
        // otherwise put the deleted value back.
        SetTextMatrix(r, kColContent, "");
        // When no filled row lies above, p equals f; then no subfield row counts as edited and all
        // values come from their cells.
        RebuildFieldValue(f, p, TextMatrix(p, kColContent));
        session_->ReplaceField(tab_groups::TagNumber(tag), o, TextMatrix(f, kColContent));
      }
    }
  } else {
    session_->DeleteFieldOccurrence(tab_groups::TagNumber(rowTag), FieldOccurrence(r));
  }
  session_->MarkModified();
  session_->BuildRows();
  // f is still 0 after a whole field was deleted, so subfield rows are made again only after a
  // subfield deletion.
  if (f > 0 && f <= static_cast<int>(session_->Rows().size())) session_->ExpandSubfieldRows(f);
  emit RepaintRequested(0);
  // Deleting the last row leaves r past the end, so the selection falls back to the new last row;
  // an empty grid selects nothing.
  const int current = std::min(r, Rows() - 1);
  if (current < 1) return;
  SelectRow(current);
  emit ClickActionRequested();
}
