// The control-number counter file: numbers taken and the file rewritten whole, a file created on
// first use, unusable files left alone, the lock, two processes taking numbers at once, and the
// control number stored as field 1 of a real database's working record.
#include "editor/autonumber_counter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "db/codepage_conversion.h"
#include "db/database.h"
#include "engine/tyxo.h"
#include "testkit.h"

namespace {

using std::chrono::milliseconds;

// A directory iterator gives names in no fixed order, so they are sorted before being compared.
std::vector<std::string> FolderNames(const std::string& host) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(host)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AutonumberCounterFile, TakesTheNumberAndRewritesTheFileWhole) {
  testkit::TempFolder tmp;
  // Each pair holds the number handed out and the file's whole content afterwards, which is that
  // number plus one in plain decimal. Leading zeros and any text after the digits are lost, so
  // 000123 gives 123 and leaves 124. Eighteen digits are still accepted here, while the
  // nineteen-digit text in the test of unusable files is refused.
  const std::vector<std::pair<std::string, std::pair<long long, std::string>>> cases = {
      {"41", {41, "42"}},
      {"1234567", {1234567, "1234568"}},
      {"99\r\n", {99, "100"}},  // truncated to the new number
      {"  7 and a note", {7, "8"}},
      {"000123", {123, "124"}},
      {"999999999999999999", {999999999999999999, "1000000000000000000"}},
  };
  for (const auto& [content, expected] : cases) {
    tmp.Write("c/num.txt", content);
    EXPECT_EQ(AutonumberCounterFile("C:\\num.txt").Take(), expected.first) << content;
    EXPECT_EQ(tmp.Read("c/num.txt"), expected.second) << content;
  }

  // The prefix is copied as plain text and not used as a printf format, so its %d survives. The
  // number is padded to six digits but not cut when it is longer.
  EXPECT_EQ(FormatControlNumber("ab%d", 7), "ab%d000007");
  EXPECT_EQ(FormatControlNumber("", 41), "000041");
  EXPECT_EQ(FormatControlNumber("X", 1234567), "X1234567");
}

TEST(AutonumberCounterFile, AMissingFileIsCreatedHoldingTwo) {
  testkit::TempFolder tmp;
  tmp.Write("c/nums/keep", "");
  AutonumberCounterFile counter("C:\\nums\\counter.txt");
  EXPECT_EQ(counter.Take(), 1);
  EXPECT_EQ(tmp.Read("c/nums/counter.txt"), "2");
  EXPECT_EQ(counter.Take(), 2);
  EXPECT_EQ(tmp.Read("c/nums/counter.txt"), "3");
  // The listing shows that taking numbers leaves no lock file or temporary file beside the
  // counter.
  EXPECT_EQ(FolderNames(tmp.DriveC() + "/nums"), (std::vector<std::string>{"counter.txt", "keep"}));
}

TEST(AutonumberCounterFile, UnusableFilesGiveNoNumberAndStayAsTheyWere) {
  testkit::TempFolder tmp;
  const std::vector<std::string> contents = {"", "abc", "-5", "+5", "1234567890123456789"};
  for (const std::string& content : contents) {
    tmp.Write("c/num.txt", content);
    EXPECT_EQ(AutonumberCounterFile("C:\\num.txt").Take(), std::nullopt) << "'" << content << "'";
    EXPECT_EQ(tmp.Read("c/num.txt"), content);
  }

  tmp.Write("c/afolder/inside", "");
  // The paths are a missing folder, a drive without a folder behind it, a folder in place of the
  // file, and no path. Only a missing file is created, not a missing folder, as the check below
  // confirms.
  for (const char* path : {"C:\\no folder\\num.txt", "Q:\\num.txt", "C:\\afolder", ""})
    EXPECT_EQ(AutonumberCounterFile(path).Take(), std::nullopt) << path;
  EXPECT_FALSE(std::filesystem::exists(tmp.DriveC() + "/no folder"));
}

TEST(AutonumberCounterFile, ALockedFileGivesNoNumberUntilItIsReleased) {
  testkit::TempFolder tmp;
  const std::string host = tmp.Write("c/num.txt", "41");
  const int holder = ::open(host.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // A flock lock belongs to the open file description, so this handle blocks the one Take opens
  // even within the same process. The 50 ms limit below keeps the refused attempt short.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  AutonumberCounterFile counter("C:\\num.txt", milliseconds(50));
  EXPECT_EQ(counter.Take(), std::nullopt);
  EXPECT_EQ(tmp.Read("c/num.txt"), "41");
  ::flock(holder, LOCK_UN);
  EXPECT_EQ(counter.Take(), 41);
  EXPECT_EQ(tmp.Read("c/num.txt"), "42");
  ::close(holder);
}

TEST(AutonumberCounterFile, TwoProcessesAtOnceNeverShareOrLoseANumber) {
  testkit::TempFolder tmp;
  constexpr int kEach = 300;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const std::string out = tmp.Path() + "/taken" + std::to_string(child);
    const pid_t pid = ::fork();
    // The child leaves through _exit on every path, so it neither runs the rest of the test nor
    // destroys its copy of tmp, which would remove the folder the other process is using.
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      // The read returns 0 only when every copy of the pipe's write end is closed. Each child
      // therefore closes its own copy first, and the parent's close lets both start together.
      while (::read(gate[0], &c, 1) > 0) {
      }
      // Both start on a missing file, so they race to create it too.
      AutonumberCounterFile counter("C:\\shared\\num.txt");
      std::ofstream taken(out);
      for (int i = 0; i < kEach; ++i) {
        const std::optional<long long> n = counter.Take();
        if (!n) _exit(1);
        taken << *n << '\n';
      }
      // _exit does not flush C++ streams, so the file is closed first; that also lets a failed
      // write show up as exit code 2, while 1 means that no number was given.
      taken.close();
      _exit(taken ? 0 : 2);
    }
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  // The folder must exist before the gate opens, since the counter creates its file but not the
  // folder.
  tmp.Write("c/shared/keep", "");
  ::close(gate[0]);
  ::close(gate[1]);  // opens the gate

  std::vector<long long> all;
  for (std::size_t child = 0; child < children.size(); ++child) {
    int status = 0;
    ASSERT_EQ(::waitpid(children[child], &status, 0), children[child]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream taken(tmp.Path() + "/taken" + std::to_string(child));
    int count = 0;
    for (long long n; taken >> n; ++count) all.push_back(n);
    EXPECT_EQ(count, kEach);
  }
  std::sort(all.begin(), all.end());
  std::vector<long long> expected(2 * kEach);
  std::iota(expected.begin(), expected.end(), 1);
  // Two times 300 numbers, once sorted, must be exactly 1 to 600. A number given twice or lost
  // would break the sequence, and the file must end at 601.
  EXPECT_EQ(all, expected);
  EXPECT_EQ(tmp.Read("c/shared/num.txt"), std::to_string(2 * kEach + 1));
}

struct AssignAutonumberTest : ::testing::Test {
  testkit::TempFolder tmp;
  testkit::ScriptedPrompts prompts;
  CTyxoDatabase db;

  void SetUp() override {
    SetCodePageFiles("", "");
    // Field 1 is stored twice, on both sides of 245, so the tests can see that every old control
    // number goes and that other fields stay.
    ASSERT_EQ(db.Create(tmp.Path() + "/cat", false), 0);
    db.AddField(1, "old one");
    db.AddField(245, "10^aTitle");
    db.AddField(1, "old two");
  }
  void TearDown() override { TyxoDeleteApplication(TyxoNewApplication()); }

  std::vector<std::string> Field(int tag) {
    std::vector<std::string> texts;
    char buffer[256];
    // Occurrences are counted from 1, and the buffer is reused for each, its text being copied up
    // to the zero byte.
    for (int occ = 1; occ <= db.GetOccurrenceCount(tag); ++occ) {
      db.GetField(tag, 0, occ, buffer, sizeof buffer - 1);
      texts.push_back(buffer);
    }
    return texts;
  }
};

TEST_F(AssignAutonumberTest, TheControlNumberReplacesField1) {
  tmp.Write("c/num.txt", "41");
  EXPECT_EQ(AssignAutonumber(db, "C:\\num.txt", "ab%d"), AutonumberResult::Assigned);
  EXPECT_EQ(Field(1), (std::vector<std::string>{"ab%d000041"}));
  EXPECT_EQ(Field(245), (std::vector<std::string>{"10^aTitle"}));
  EXPECT_EQ(tmp.Read("c/num.txt"), "42");
}

TEST_F(AssignAutonumberTest, NoNumberIsReportedAndLeavesField1Alone) {
  tmp.Write("c/num.txt", "");
  // The message is announced before the call because it is shown while AssignAutonumber is still
  // running.
  prompts.ExpectMessage(kAutonumberFileMessage);
  EXPECT_EQ(AssignAutonumber(db, "C:\\num.txt", "ab"), AutonumberResult::Failed);
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0], kAutonumberFileMessage);
  EXPECT_EQ(Field(1), (std::vector<std::string>{"old one", "old two"}));
  EXPECT_EQ(tmp.Read("c/num.txt"), "");
}

TEST_F(AssignAutonumberTest, WithoutACounterFileNothingHappens) {
  // Without a path the result is Off and no message appears, unlike Failed, which tells the user.
  EXPECT_EQ(AssignAutonumber(db, "", "ab"), AutonumberResult::Off);
  EXPECT_EQ(Field(1), (std::vector<std::string>{"old one", "old two"}));
  EXPECT_TRUE(prompts.Shown().empty());
}

}  // namespace
