#pragma once
// Internal to src/editor: CSortedCombo, a drop-down list that keeps its items sorted as they are
// added, comparing Windows-1252 text without regard to case, in the manner of the sorted lists the
// record view's forms were designed with. Items are Windows text.
#include <QComboBox>
#include <string>

class CSortedCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit CSortedCombo(QWidget* parent = nullptr);

  // Inserts at the item's sorted place (after equal items); returns its position.
  int AddString(const std::string& text);
  // Appends without sorting (for a list whose order is decided by the caller).
  int AppendString(const std::string& text);
  void ResetContent();
  int GetCount() const { return count(); }
  std::string GetLBText(int index) const;
  int GetCurSel() const { return currentIndex(); }
  void SetCurSel(int index);  // -1: no selection
  std::string WindowText() const;  // the selection's text, "" without one
  void SetEmptyText();             // no selection, nothing shown
  // The first item at or after `start` (from 0 when start is -1) that begins with text, compared
  // without regard to case; -1 when none.
  int FindStringPrefix(int start, const std::string& text) const;
  int FindStringExact(int start, const std::string& text) const;
  // Selects the first item that begins with text; -1 (and no selection) when none.
  int SelectString(const std::string& text);
  // The width of the open list in pixels.
  void SetHorizontalExtent(int pixels);
};
