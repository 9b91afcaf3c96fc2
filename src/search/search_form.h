#pragma once
// CSearchForm: form 135, the search window's form, with its numbered controls (objectName
// "c<id>", Control(id)):
//
//   label 1018, the multi-line query edit 1008; buttons 1015 (search, the form's default: Enter
//   in the query edit presses it), 1013 (clear), 1014 (close), 1016 (index terms)
//   operator buttons 1010 "AND", 1011 "OR", 1012 "NOT", 1017 "(", 1025 ")"
//   label 1019 and the history combo 1024 (a drop-down list in the order given)
//   label 1021 and the display-field combo 1020 (a sorted drop-down list)
//   label 1023, paging buttons 1059 "<<" and 1060 ">>", the result grid 1022, status line 1026
//
// The result grid and the query edit stretch with the window.
#include <QWidget>

#include "ui/numbered_controls.h"

class CMSFlexGrid;
class CSortedCombo;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace form135 {
inline constexpr int kNextPage = 1060;
inline constexpr int kPrevPage = 1059;
inline constexpr int kQuery = 1008;
inline constexpr int kHistory = 1024;
inline constexpr int kDisplayField = 1020;
inline constexpr int kSearch = 1015;
inline constexpr int kClear = 1013;
inline constexpr int kClose = 1014;
inline constexpr int kQueryLabel = 1018;
inline constexpr int kHistoryLabel = 1019;
inline constexpr int kDisplayFieldLabel = 1021;
inline constexpr int kResultLabel = 1023;
inline constexpr int kStatus = 1026;
inline constexpr int kTermIndex = 1016;
inline constexpr int kResults = 1022;
inline constexpr int kAnd = 1010;
inline constexpr int kOr = 1011;
inline constexpr int kNot = 1012;
inline constexpr int kOpenParen = 1017;
inline constexpr int kCloseParen = 1025;
}  // namespace form135

class CSearchForm : public QWidget {
  Q_OBJECT

 public:
  explicit CSearchForm(QWidget* parent = nullptr);

  QWidget* Control(int id) const;
  template <class T>
  T* Control(int id) const {
    return qobject_cast<T*>(Control(id));
  }
  QPushButton* Button(int id) const;

  QPlainTextEdit* Query() const { return query_; }
  QComboBox* History() const { return history_; }
  CSortedCombo* DisplayField() const { return displayField_; }
  CMSFlexGrid* Results() const { return results_; }
  QLabel* Status() const { return status_; }

  // The form's own size in pixels.
  static QSize FormSize();

 signals:
  // A button was pressed (its id).
  void Command(int id);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class T>
  T* Add(int id, T* widget) {
    return controls_.Add(id, widget);
  }
  QPushButton* AddButton(int id, const QString& caption);

  ui::NumberedControls controls_;
  QPlainTextEdit* query_;
  QComboBox* history_;
  CSortedCombo* displayField_;
  CMSFlexGrid* results_;
  QLabel* status_;
};
