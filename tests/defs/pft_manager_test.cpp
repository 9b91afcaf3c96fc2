// The print-format manager run from the record view of the demo catalogue: a stored format
// changed and kept with OK is what the row validation of the books worksheet uses next; one
// changed and then cancelled is not.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "defs/pft_list_dlg.h"
#include "defs/pft_manager.h"
#include "editor/grid_rows.h"
#include "pft_fixture.h"
#include "ui/command_ids.h"

using grid_rows::kColContent;
using grid_rows::kColTag;

namespace {

const char* kDemoPft = "C:\\cat\\demo\\quorvel\\pft21.mst";
const char* kChanged = "'ISBN checked by the changed format.'";

// Answers the manager: edits the format named `name` with `script`, then ends with `button`.
std::function<int(platform::ModalDialog&)> EditThenEnd(testkit::ScriptedPrompts& prompts, std::string name,
                                                       std::string script, int button) {
  return [&prompts, name, script, button](platform::ModalDialog& dialog) {
    auto& list = static_cast<CPftListDlg&>(dialog);
    list.InitDialog();
    for (int i = 0; i < list.Grid()->Rows() && list.Grid()->TextMatrix(list.CurrentRow(), 0) != name; ++i)
      QTest::keyClick(list.Control(CPftListDlg::kGrid), Qt::Key_Down);
    EXPECT_EQ(list.Grid()->TextMatrix(list.CurrentRow(), 0), name);
    prompts.ExpectDialog("CPftEditDlg", pft_fixture::AnswerEdit(std::nullopt, script));
    list.Control<QPushButton>(CPftListDlg::kEdit)->click();
    list.Control<QPushButton>(button)->click();
    return list.result();
  };
}

int RowOfTag(CQuorvelView& view, const std::string& tag) {
  for (int r = 1; r < view.Grid().Rows(); ++r)
    if (view.Grid().TextMatrix(r, kColTag) == tag) return r;
  return 0;
}

}  // namespace

TEST(PrintFormatManager, TheRowValidationUsesTheStoredFormatKeptByOk) {
  fixture::Catalog cat(fixture::DemoSources{});
  pft_fixture::SetMessages();
  testkit::ScriptedPrompts prompts;
  InstallPrintFormatManager();
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  const int isbn = RowOfTag(*view, "020");
  ASSERT_GT(isbn, 0);
  const int other = isbn == 1 ? 2 : 1;
  // The shipped ISBNCHK finds nothing wrong with the record's 13-digit ISBN.
  fixture::ClickCell(*view, isbn, kColContent);
  fixture::ClickCell(*view, other, kColContent);
  EXPECT_TRUE(prompts.Shown().empty());

  prompts.ExpectDialog("CPftListDlg", EditThenEnd(prompts, "ISBNCHK", kChanged, platform::IDOK));
  ASSERT_TRUE(view->RunCommand(ui::cmd::kPrintFormats));
  EXPECT_TRUE(prompts.AllConsumed());
  fixture::ClickCell(*view, isbn, kColContent);
  prompts.ExpectMessage("ISBN checked by the changed format.");
  fixture::ClickCell(*view, other, kColContent);
  EXPECT_TRUE(prompts.AllConsumed());

  prompts.ExpectDialog("CPftListDlg", EditThenEnd(prompts, "ISBNCHK", "'Not kept.'", platform::IDCANCEL));
  ASSERT_TRUE(view->RunCommand(ui::cmd::kPrintFormats));
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(fixture::FieldOnDisk(kDemoPft, 2, 301), kChanged);
  fixture::ClickCell(*view, isbn, kColContent);
  prompts.ExpectMessage("ISBN checked by the changed format.");
  fixture::ClickCell(*view, other, kColContent);
  EXPECT_TRUE(prompts.AllConsumed());
}
