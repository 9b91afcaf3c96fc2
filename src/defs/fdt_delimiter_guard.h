#pragma once
// Keeps the subfield delimiter out of the edits of the value editors: a "^" typed or pasted into
// a watched edit is removed at once (it would split the stored occurrence into false subfields)
// and the warning line shows the cell editor's warning (message table entry 370) in red until
// the next change of any watched edit. Text the program puts into an edit is left alone.
// Internal to src/defs.
#include <QObject>

class QLabel;
class QLineEdit;

class FdtDelimiterGuard : public QObject {
  Q_OBJECT

 public:
  // The warning line belongs to the dialog; the guard only sets its text.
  FdtDelimiterGuard(QLabel* warning, QObject* parent);
  void Watch(QLineEdit* edit);
  void ClearWarning();
  bool WarningShown() const { return shown_; }

 private:
  void OnEdited(QLineEdit* edit);

  QLabel* warning_;
  bool shown_ = false;
};
