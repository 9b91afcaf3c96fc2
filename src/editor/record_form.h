#pragma once
// Internal to src/editor: CRecordForm, form 101, the record view's cataloguing form, with its
// numbered controls laid out as the form's template places them (positions in dialog units) and the
// top-row boxes at their pixel places. Every control is registered by its id (objectName "c<id>",
// Control(id)).
//
//   row 1   navigation buttons 32773 32772 32771 32774, MFN box 32775, record count 32786,
//           caption 32793 ("Worksheet:"), worksheet list 32777, model-record indicator 32902
//   row 2   leader labels 1038 1039 1036 1040 1041 (positions 05 06 07 17 18)
//   row 3   leader value lists 1001 1005 1006 1007 1008
//   row 4   indicator captions 1018 1019 and lists 1009 1010
//   body    tab control 1023 with the field grid 1022 over it; the hidden cell editor 1058
//   bottom  help line 1047, record length 1049, content length 1048
//
// On resizing beyond the form's own size the tab control and the grid stretch and the bottom
// grids follow the bottom edge (view_layout.h). A click on a navigation button raises Command
// with the button's id.
#include <QWidget>

#include "editor/grid_cell_edit.h"
#include "editor/marc_field_grid.h"
#include "ui/msflexgrid.h"
#include "ui/numbered_controls.h"

class CMfnEdit;
class CSortedCombo;
class CTabCtrl;
class QLabel;
class QToolButton;

namespace form101 {
inline constexpr int kFirstRecord = 32773;
inline constexpr int kPrevRecord = 32772;
inline constexpr int kNextRecord = 32771;
inline constexpr int kLastRecord = 32774;
inline constexpr int kMfnBox = 32775;
inline constexpr int kRecordCount = 32786;
inline constexpr int kWorksheetCaption = 32793;
inline constexpr int kWorksheetList = 32777;
inline constexpr int kModelIndicator = 32902;
inline constexpr int kLeaderLabel05 = 1038, kLeaderLabel06 = 1039, kLeaderLabel07 = 1036, kLeaderLabel17 = 1040,
                     kLeaderLabel18 = 1041;
inline constexpr int kLeaderList05 = 1001, kLeaderList06 = 1005, kLeaderList07 = 1006, kLeaderList17 = 1007,
                     kLeaderList18 = 1008;
inline constexpr int kIndicator1Caption = 1018, kIndicator2Caption = 1019;
inline constexpr int kIndicator1 = 1009, kIndicator2 = 1010;
inline constexpr int kTabs = 1023;
inline constexpr int kCellEditor = 1058;
inline constexpr int kFieldGrid = 1022;
inline constexpr int kHelpLine = 1047;
inline constexpr int kRecordLength = 1049;
inline constexpr int kContentLength = 1048;
// Form size in dialog units.
inline constexpr int kWidth = 524;
inline constexpr int kHeight = 297;
// The leader positions in panel order (05, 06, 07, 17, 18).
inline constexpr int kLeaderPositions[5] = {5, 6, 7, 17, 18};
inline constexpr int kLeaderLabels[5] = {kLeaderLabel05, kLeaderLabel06, kLeaderLabel07, kLeaderLabel17, kLeaderLabel18};
inline constexpr int kLeaderLists[5] = {kLeaderList05, kLeaderList06, kLeaderList07, kLeaderList17, kLeaderList18};
}  // namespace form101

class CRecordForm : public QWidget {
  Q_OBJECT

 public:
  explicit CRecordForm(QWidget* parent = nullptr);

  QWidget* Control(int id) const;
  template <class T>
  T* Control(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  CMarcFieldGrid* FieldGrid() { return &fieldGrid_; }
  CGridCellEdit* CellEditor() { return &cellEditor_; }
  CTabCtrl* Tabs() const { return tabs_; }
  CMSFlexGrid* HelpLine() const { return helpLine_; }
  CMSFlexGrid* RecordLength() const { return recordLength_; }
  CMSFlexGrid* ContentLength() const { return contentLength_; }
  CMfnEdit* MfnBox() const { return mfnBox_; }
  CMfnEdit* RecordCountBox() const { return recordCount_; }
  CMfnEdit* CaptionBox() const { return caption_; }
  CMfnEdit* ModelIndicator() const { return model_; }
  CSortedCombo* WorksheetList() const { return worksheets_; }
  CSortedCombo* Indicator1() const { return indicator1_; }
  CSortedCombo* Indicator2() const { return indicator2_; }
  QLabel* Indicator1Caption() const { return caption1_; }
  QLabel* Indicator2Caption() const { return caption2_; }
  CMSFlexGrid* LeaderLabel(int panelIndex) const { return leaderLabels_[panelIndex]; }
  CSortedCombo* LeaderList(int panelIndex) const { return leaderLists_[panelIndex]; }

  // The form's own size in pixels.
  static QSize FormSize();

 signals:
  void Command(int id);
  // The client area was resized (after the layout rule ran).
  void Resized(int cx, int cy);
  // A click where the MFN box stands while it is hidden.
  void HiddenMfnBoxClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  template <class T>
  T* Add(int id, T* widget) {
    return controls_.Add(id, widget);
  }
  void Place(int id, int x, int y, int w, int h);  // dialog units
  void PlacePixels(int id, int left, int top, int right, int bottom);
  QToolButton* AddNavigationButton(int id, int x);
  CMSFlexGrid* AddOneCellGrid(int id);

  ui::NumberedControls controls_;
  // The grid and its editor know each other from their construction on.
  CGridCellEdit cellEditor_;
  CMarcFieldGrid fieldGrid_;
  CTabCtrl* tabs_ = nullptr;
  CMSFlexGrid* helpLine_ = nullptr;
  CMSFlexGrid* recordLength_ = nullptr;
  CMSFlexGrid* contentLength_ = nullptr;
  CMfnEdit* mfnBox_ = nullptr;
  CMfnEdit* recordCount_ = nullptr;
  CMfnEdit* caption_ = nullptr;
  CMfnEdit* model_ = nullptr;
  CSortedCombo* worksheets_ = nullptr;
  CSortedCombo* indicator1_ = nullptr;
  CSortedCombo* indicator2_ = nullptr;
  QLabel* caption1_ = nullptr;
  QLabel* caption2_ = nullptr;
  CMSFlexGrid* leaderLabels_[5] = {};
  CSortedCombo* leaderLists_[5] = {};
};
