/*
 * Checks the record form's controls, placement, resizing and navigation buttons, then the tab
 * control on its own. Each test builds its own widget, with no catalogue behind it, so none
 * depends on another. Controls are looked up by number, and geometry is compared in pixels against
 * the template's places or the rectangles taken before a resize.
 */
#include "editor/record_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "editor/tab_ctrl.h"
#include "editor/view_layout.h"

TEST(RecordForm, EveryNumberedControlIsRegistered) {
  CRecordForm form;
  const int ids[] = {32773, 32772, 32771, 32774, 32775, 32786, 32793, 32777, 32902, 1038, 1039, 1036, 1040, 1041,
                     1001,  1005,  1006,  1007,  1008,  1018,  1019,  1009,  1010,  1023, 1058, 1022, 1047, 1049, 1048};
  for (int id : ids) {
    QWidget* c = form.Control(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(c->objectName(), QStringLiteral("c%1").arg(id));
    // The lookup by number and the widget tree must yield the same object, so a second widget
    // under this name found first would fail here.
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("c%1").arg(id)), c) << id;
  }
  EXPECT_EQ(form.Control(1022), static_cast<QWidget*>(form.FieldGrid()));
  EXPECT_EQ(form.FieldGrid()->CellEditor(), form.CellEditor());
  EXPECT_EQ(form.CellEditor()->Owner(), form.FieldGrid());
  // isVisibleTo asks whether the editor would show along with the form; isVisible would be false
  // anyway, as the form is never shown.
  EXPECT_FALSE(form.CellEditor()->isVisibleTo(&form));
}

// The form keeps the template's places: dialog units at 1.5 by 1.625 pixels.
TEST(RecordForm, TemplatePlaces) {
  CRecordForm form;
  // 7 x 1.5 = 10.5 gives 11, 91 x 1.625 = 147.875 gives 148, and 179 x 1.625 = 290.875 gives 291.
  EXPECT_EQ(form.Control(1022)->geometry(), QRect(11, 148, 756, 291));  // 7,91 504x179
  EXPECT_EQ(form.Control(1023)->geometry().topLeft(), QPoint(2, 122));
  EXPECT_EQ(form.Control(32775)->geometry(), QRect(QPoint(113, 1), QPoint(167, 23)));
  EXPECT_LT(form.Control(1047)->geometry().right(), form.Control(1049)->geometry().left());
  EXPECT_LT(form.Control(1049)->geometry().right(), form.Control(1048)->geometry().left());
  EXPECT_EQ(CRecordForm::FormSize(), QSize(786, 483));
}

TEST(RecordForm, ResizeRule) {
  CRecordForm form;
  // Qt holds back resize events for a hidden widget, so the form must be shown before its sizes
  // are changed.
  form.show();
  const QRect grid0 = form.Control(1022)->geometry();
  const QRect help0 = form.Control(1047)->geometry();
  const QRect tab0 = form.Control(1023)->geometry();

  // Smaller than the 786 x 483 form in both directions: everything stays put.
  form.resize(700, 400);
  EXPECT_EQ(form.Control(1022)->geometry(), grid0);
  EXPECT_EQ(form.Control(1047)->geometry(), help0);
  EXPECT_EQ(form.Control(1023)->geometry(), tab0);

  form.resize(1000, 700);
  const int h = help0.height();
  for (int id : {1047, 1048, 1049}) {
    QRect r = form.Control(id)->geometry();
    // QRect's bottom() and right() name the last pixel inside, hence the + 1 to get the edge: 691
    // here.
    EXPECT_EQ(r.bottom() + 1, 700 - 9) << id;
    EXPECT_EQ(r.height(), h) << id;
  }
  EXPECT_EQ(form.Control(1047)->geometry().left(), help0.left());
  QRect grid = form.Control(1022)->geometry();
  EXPECT_EQ(grid.topLeft(), grid0.topLeft());
  EXPECT_EQ(grid.right() + 1, 1000 - 9);
  EXPECT_EQ(grid.bottom() + 1, 700 - h - 13);
  QRect tab = form.Control(1023)->geometry();
  EXPECT_EQ(tab.right() + 1, 1000 - 5);
  EXPECT_EQ(tab.bottom() + 1, 700 - h - 10);

  // Growing in one direction only is enough.
  view_layout::Rects now{tab0, grid0, help0, help0, help0};
  // Width 700 is below the form's 786, yet height 500 still moves the help line to 500 - 9 = 491;
  // next, 797 - 9 = 788 despite the low height.
  EXPECT_EQ(view_layout::Resize(now, 700, 500).helpLine.bottom() + 1, 491);
  EXPECT_EQ(view_layout::Resize(now, 797, 300).fieldGrid.right() + 1, 788);
}

TEST(RecordForm, NavigationButtonsSendTheirCommand) {
  CRecordForm form;
  std::vector<int> sent;
  QObject::connect(&form, &CRecordForm::Command, [&](int id) { sent.push_back(id); });
  for (int id : {32773, 32772, 32771, 32774}) form.Control<QAbstractButton>(id)->click();
  EXPECT_EQ(sent, (std::vector<int>{32773, 32772, 32771, 32774}));
}

// The click is reported once the selection has moved to the clicked tab.
TEST(TabCtrl, ClickComesAfterTheSelection) {
  CTabCtrl tabs;
  tabs.resize(400, 200);
  tabs.InsertItem(0, "Second");
  tabs.InsertItem(0, "First");
  // Starts on the other tab, so a click reported too early would record 0 instead of 1.
  tabs.SetCurFocus(0);
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  std::vector<int> focusAtClick;
  QObject::connect(&tabs, &CTabCtrl::Click, [&] { focusAtClick.push_back(tabs.CurFocus()); });
  QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, {}, tabs.TabBar()->tabRect(1).center());
  // Accepts the signal whether it comes during the click or later from the event loop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !focusAtClick.empty(); }));
  EXPECT_EQ(focusAtClick, std::vector<int>{1});
}

TEST(TabCtrl, InsertAtFrontAndFocus) {
  CTabCtrl tabs;
  // Each insert at 0 pushes the earlier tabs right, so C, B, A reads A, B, C.
  tabs.InsertItem(0, "C");
  tabs.InsertItem(0, "B");
  tabs.InsertItem(0, "A");
  ASSERT_EQ(tabs.ItemCount(), 3);
  EXPECT_EQ(tabs.ItemText(0), "A");
  EXPECT_EQ(tabs.ItemText(2), "C");
  tabs.SetCurFocus(2);
  EXPECT_EQ(tabs.CurFocus(), 2);
  tabs.DeleteAllItems();
  EXPECT_EQ(tabs.ItemCount(), 0);
  // With no tabs left the focus is -1, not the stale 2.
  EXPECT_EQ(tabs.CurFocus(), -1);
}
