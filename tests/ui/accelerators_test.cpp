/*
 * Checks the main window's keyboard shortcuts twice: as a plain table of keys and command ids, and
 * at work in a real window. In the second case a key press goes through the installed accelerators
 * to the router, which looks for a handler in the target chain, and a recording target notes what
 * ran. The window must be active and its edit focused before keys are sent.
 */
#include "ui/accelerators.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "ui/command_ids.h"
#include "ui/command_router.h"

namespace {

// Command target that notes the ids it is asked to run, in order. An id not passed to Handle has
// no handler here.
class Recorder : public ui::CommandTarget {
 public:
  std::vector<int> ran;
  void Handle(int id) {
    OnCommand(id, [this, id] { ran.push_back(id); });
  }
};

}  // namespace

TEST(Accelerators, TableHoldsTheShortcutsOfTheMainWindow) {
  std::vector<std::pair<QKeyCombination, int>> expected = {
      {QKeyCombination(Qt::ControlModifier, Qt::Key_N), ui::cmd::kFileNew},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_O), ui::cmd::kFileOpen},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_S), ui::cmd::kFileSave},
      {QKeyCombination(Qt::NoModifier, Qt::Key_F6), ui::cmd::kNextPane},
      {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), ui::cmd::kPrevPane},
      {QKeyCombination(Qt::ControlModifier, Qt::Key_Z), ui::cmd::kEditUndo},
  };
  auto table = ui::AcceleratorTable();
  // Fatal, since the loop indexes the table by the expected size. Entries are compared by
  // position, so their order counts too.
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table[i].key, expected[i].first) << i;
    EXPECT_EQ(table[i].commandId, expected[i].second) << i;
  }
}

TEST(Accelerators, WindowShortcutsWinOverTheFocusedEdit) {
  Recorder target;
  target.Handle(ui::cmd::kEditUndo);
  target.Handle(ui::cmd::kFileOpen);
  ui::CommandRouter router;
  router.SetChain([&] { return std::vector<ui::CommandTarget*>{&target}; });

  QMainWindow window;
  auto* edit = new QLineEdit(&window);
  window.setCentralWidget(edit);
  ui::InstallAccelerators(&window, router);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();

  QTest::keyClicks(edit, "abc");
  // A line edit has its own undo on Ctrl+Z, which would change "abc"; the unchanged text proves
  // that the window took the key first.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(target.ran, std::vector<int>{ui::cmd::kEditUndo}) << "the window's Ctrl+Z ran";
  EXPECT_EQ(edit->text(), "abc") << "the edit did not undo by itself";

  QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);  // no handler: swallowed, nothing runs
  EXPECT_EQ(target.ran, (std::vector<int>{ui::cmd::kEditUndo, ui::cmd::kFileOpen}));
  QTest::keyClick(edit, Qt::Key_X);
  EXPECT_EQ(edit->text(), "abcx") << "other keys still reach the edit";
}
