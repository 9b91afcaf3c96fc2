#pragma once
// Internal to src/editor: CTabCtrl, a tab control in the manner of the one the record view was
// designed with: a row of tabs along the top of a framed panel. Other controls (the field grid) lie
// over the panel as siblings. The focused tab is the selected one; Click is raised when a tab is
// clicked, after the selection has moved to it.
#include <QWidget>
#include <string>

class QTabBar;

class CTabCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit CTabCtrl(QWidget* parent = nullptr);

  int ItemCount() const;
  void DeleteAllItems();
  // Inserts a tab at position (0 = first).
  void InsertItem(int position, const std::string& caption);
  std::string ItemText(int index) const;
  int CurFocus() const;  // -1 without tabs
  void SetCurFocus(int index);
  // The tabs' height in pixels (the width is taken from the captions).
  void SetItemSize(int width, int height);

  QTabBar* TabBar() const { return bar_; }

 signals:
  void Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTabBar* bar_;
  int itemHeight_ = 0;
};
