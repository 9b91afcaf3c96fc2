#include "sorted_combo.h"

#include <QAbstractItemView>

#include "platform/codepage.h"
#include "ui/text.h"

namespace {

bool Before(const std::string& a, const std::string& b) {
  return platform::UpperWin1252(a) < platform::UpperWin1252(b);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return platform::SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

CSortedCombo::CSortedCombo(QWidget* parent) : QComboBox(parent) { setEditable(false); }

int CSortedCombo::AddString(const std::string& text) {
  int pos = count();
  for (int i = 0; i < count(); ++i) {
    // The comparison is strict, so equal text goes after what is there: "PEAR" added to "apple",
    // "Pear" lands at 2.
    if (Before(text, GetLBText(i))) {
      pos = i;
      break;
    }
  }
  // Read before inserting, because a combo box selects the first item put into an empty list by
  // itself. Index 2 becomes 3 when the new item goes in at 1.
  int selected = currentIndex();
  insertItem(pos, ui::ToQt(text));
  // Inserting never selects; a selection stays on its item.
  setCurrentIndex(selected < 0 ? -1 : (selected >= pos ? selected + 1 : selected));
  return pos;
}

int CSortedCombo::AppendString(const std::string& text) {
  int selected = currentIndex();
  addItem(ui::ToQt(text));
  setCurrentIndex(selected);
  return count() - 1;
}

void CSortedCombo::ResetContent() { clear(); }

std::string CSortedCombo::GetLBText(int index) const { return ui::FromQt(itemText(index)); }

// Any index outside the list clears the selection.
void CSortedCombo::SetCurSel(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }

std::string CSortedCombo::WindowText() const { return currentIndex() < 0 ? std::string() : GetLBText(currentIndex()); }

void CSortedCombo::SetEmptyText() { setCurrentIndex(-1); }

int CSortedCombo::FindStringPrefix(int start, const std::string& text) const {
  for (int i = start < 0 ? 0 : start; i < count(); ++i) {
    if (StartsWithNoCase(GetLBText(i), text)) return i;
  }
  return -1;
}

int CSortedCombo::FindStringExact(int start, const std::string& text) const {
  for (int i = start < 0 ? 0 : start; i < count(); ++i) {
    if (platform::SameIgnoringCase(GetLBText(i), text)) return i;
  }
  return -1;
}

// An empty text matches the first item, if there is one.
int CSortedCombo::SelectString(const std::string& text) {
  int i = FindStringPrefix(-1, text);
  setCurrentIndex(i);
  return i;
}

void CSortedCombo::SetHorizontalExtent(int pixels) { view()->setMinimumWidth(pixels); }
