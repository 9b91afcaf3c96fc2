// Drop Database on the fixture's catalogue: each answer of the two confirmations, the drop and
// the reopening of the empty database, the backup put back and repaired by the engine's tool,
// repeated drops keeping every backup, and each failure (records locked elsewhere, the backup,
// the delete, the re-creation) reported with nothing lost.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/save_record_dlg.h"
#include "catalog_fixture.h"
#include "editor/drop_database.h"
#include "editor/drop_database_dlg.h"

using fixture::Catalog;

namespace {

const char* kMaster = "C:\\cat\\biblio\\biblio.mst";
const char* kBase = "C:\\cat\\biblio\\biblio";

int LastMfn() {
  CTyxoDatabase db;
  const int opened = db.Open(kBase);
  const int last = opened >= 0 ? db.GetLastMfnChecked() : -1;
  db.Close();
  return last;
}

// A file or folder the system refuses to change, even for its owner (removed again at the end).
class Immutable {
 public:
  explicit Immutable(const std::string& hostPath) : path_(hostPath) { done_ = Set(true); }
  ~Immutable() {
    if (done_) Set(false);
  }
  bool Done() const { return done_; }

 private:
  bool Set(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }
  std::string path_;
  bool done_ = false;
};

struct DropCatalog : Catalog {
  DropCatalog() {
    Messages().SetText(484, "Dropping deletes every record.");
    Messages().SetText(488, "Delete every record?");
    Messages().SetText(489, "The backup copy could not be made.");
  }
  std::string Host(const std::string& relative) const { return tmp.Path() + "/c/cat/biblio/" + relative; }
};

std::function<int(platform::ModalDialog&)> Answer(int code) {
  return [code](platform::ModalDialog& dialog) {
    static_cast<CDropDatabaseDlg&>(dialog).InitDialog();
    return code;
  };
}

}  // namespace

// The first dialog's Cancel and the second confirmation's No leave the window and the database.
TEST(DropDatabase, CancelOrNoLeavesEverything) {
  DropCatalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  prompts.ExpectDialog("CDropDatabaseDlg", Answer(platform::IDCANCEL));
  view->OnDropDatabase();
  prompts.ExpectDialog("CDropDatabaseDlg", Answer(platform::IDOK)).ExpectMessage("Delete every record?", platform::IDNO);
  view->OnDropDatabase();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(cat.Template().Documents().size(), 1u);
  EXPECT_EQ(LastMfn(), 4);
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/biblio.bkp"));
}

// A modified record whose save prompt is cancelled keeps the window and the database.
TEST(DropDatabase, CancelledSavePromptKeepsTheWindow) {
  DropCatalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  view->Session().ReplaceField(500, 1, "##^aEdited");
  prompts.ExpectDialog("CDropDatabaseDlg", Answer(platform::IDOK))
      .ExpectMessage("Delete every record?", platform::IDYES)
      .ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kCancel));
  view->OnDropDatabase();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(cat.Template().Documents().size(), 1u);
  EXPECT_TRUE(view->Session().Modified());
  EXPECT_EQ(LastMfn(), 4);
}

// The drop: the window closes, the database reopens empty, the backup holds the master file, and
// put back as the master file it is restored whole by the engine tool's repair. A second drop
// keeps the first backup as .bkp.1.
TEST(DropDatabase, DropsKeepEveryBackupAndTheBackupRestores) {
  DropCatalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  prompts.ExpectDialog("CDropDatabaseDlg", Answer(platform::IDOK)).ExpectMessage("Delete every record?", platform::IDYES);
  view->OnDropDatabase();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_TRUE(cat.Template().Documents().empty());
  EXPECT_EQ(LastMfn(), 0);
  EXPECT_TRUE(cat.HostExists("c/cat/biblio/biblio.ix"));
  const std::string firstBackup = cat.tmp.Read("c/cat/biblio/biblio.bkp");
  EXPECT_FALSE(firstBackup.empty());

  fixture::SetProfile("BIBLIO");  // as File > Open reads the profile again
  view = cat.Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Session().IsOpen());
  EXPECT_EQ(view->Session().RecordCount(), 0);
  prompts.ExpectDialog("CDropDatabaseDlg", Answer(platform::IDOK)).ExpectMessage("Delete every record?", platform::IDYES);
  view->OnDropDatabase();
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_EQ(cat.tmp.Read("c/cat/biblio/biblio.bkp.1"), firstBackup);
  EXPECT_NE(cat.tmp.Read("c/cat/biblio/biblio.bkp"), firstBackup);

  std::filesystem::copy_file(cat.Host("biblio.bkp.1"), cat.Host("biblio.mst"), std::filesystem::copy_options::overwrite_existing);
  fixture::Tyxo({"check", cat.Host("biblio"), "--repair"});
  EXPECT_EQ(LastMfn(), 4);
  EXPECT_EQ(fixture::FieldOnDisk(kBase, 1, 245), "10^aMoby Dick :^bor the whale /^cHerman Melville.");
  EXPECT_EQ(fixture::FieldOnDisk(kBase, 4, 500), "##^aNo worksheet suits this one.");
}

// Records locked by another holder: the drop is refused and said so, nothing is deleted.
TEST(DropDatabase, LockedElsewhereIsRefused) {
  DropCatalog cat;
  testkit::ScriptedPrompts prompts;
  CQuorvelView* view = cat.Open();
  ASSERT_NE(view, nullptr);
  CTyxoDatabase other;
  other.Open(kBase);
  ASSERT_EQ(other.Read(2, true), 0);
  prompts.ExpectDialog("CDropDatabaseDlg", Answer(platform::IDOK))
      .ExpectMessage("Delete every record?", platform::IDYES)
      .ExpectMessage("are locked by another window or workstation");
  view->OnDropDatabase();
  EXPECT_TRUE(prompts.AllConsumed());
  other.Close();
  EXPECT_EQ(LastMfn(), 4);
  EXPECT_FALSE(cat.HostExists("c/cat/biblio/biblio.bkp"));
}

// Each step that fails stops the steps after it: no backup, nothing deleted; no delete, nothing
// created; the failed re-creation named with the backup that holds the records.
TEST(DropDatabase, EachFailureStopsWhatFollows) {
  {
    DropCatalog cat;
    const Immutable folder(cat.Host(""));
    if (!folder.Done()) GTEST_SKIP() << "the file system does not make files immutable here";
    const DropOutcome out = DropDatabaseFiles(kMaster);
    EXPECT_EQ(out.result, DropResult::BackupFailed);
    EXPECT_EQ(DropFailureText(out, kMaster), "The backup copy could not be made.");
  }
  {
    DropCatalog cat;
    {
      const Immutable master(cat.Host("biblio.mst"));
      const DropOutcome out = DropDatabaseFiles(kMaster);
      EXPECT_EQ(out.result, DropResult::DeleteFailed);
      EXPECT_NE(DropFailureText(out, kMaster).find("could not be deleted"), std::string::npos);
    }
    EXPECT_EQ(LastMfn(), 4);
    EXPECT_EQ(cat.tmp.Read("c/cat/biblio/biblio.bkp"), cat.tmp.Read("c/cat/biblio/biblio.mst"));
  }
  {
    DropCatalog cat;
    {
      const Immutable index(cat.Host("biblio.xrf"));
      const DropOutcome out = DropDatabaseFiles(kMaster);
      EXPECT_EQ(out.result, DropResult::CreateFailed);
      EXPECT_NE(DropFailureText(out, kMaster).find("biblio.bkp"), std::string::npos);
    }
    EXPECT_TRUE(cat.HostExists("c/cat/biblio/biblio.bkp"));
  }
}
