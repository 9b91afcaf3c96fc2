// One file packed into a zip archive, read back by unzip and by Python's zipfile; failures leave
// no archive behind and never touch the packed file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "marc/zip_archive.h"
#include "testkit.h"
#include "tool_run.h"

using toolrun::RunTool;

namespace {

struct ZipArchiveTest : ::testing::Test {
  testkit::TempFolder tmp;
  std::string content;

  void SetUp() override {
    for (int i = 0; i < 20000; ++i) content += "record " + std::to_string(i) + "\x1E";
    tmp.Write("c/out/books.mrc", content);
  }
  bool ArchiveExists() const { return std::filesystem::exists(tmp.DriveC() + "/out/books.zip"); }
};

}  // namespace

TEST_F(ZipArchiveTest, OneDeflatedEntryNamedLikeTheFileWithItsTime) {
  // An older archive of that name is replaced.
  tmp.Write("c/out/books.zip", "not an archive");
  const ZipResult result = ZipFile("C:\\out\\books.zip", "C:\\out\\books.mrc");
  ASSERT_TRUE(result.Made()) << result.problem;
  EXPECT_EQ(result.problem, "");

  const toolrun::ToolRun test = RunTool(tmp, "unzip -t c/out/books.zip");
  EXPECT_EQ(test.status, 0) << test.out << test.err;
  EXPECT_NE(test.out.find("testing: books.mrc"), std::string::npos) << test.out;
  EXPECT_NE(test.out.find("No errors detected"), std::string::npos) << test.out;

  struct stat st {};
  ASSERT_EQ(::stat((tmp.DriveC() + "/out/books.mrc").c_str(), &st), 0);
  const std::time_t when = st.st_mtime;
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "(%d, %d, %d, %d, %d, %d)", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec / 2 * 2);
  const toolrun::ToolRun py = RunTool(
      tmp, "python3 -c \"import zipfile; z = zipfile.ZipFile('c/out/books.zip'); i = z.infolist(); "
           "print(len(i), i[0].filename, i[0].compress_type == zipfile.ZIP_DEFLATED, i[0].date_time, "
           "z.testzip(), z.read(i[0]) == open('c/out/books.mrc', 'rb').read(), i[0].compress_size < i[0].file_size)\"");
  EXPECT_EQ(py.status, 0) << py.err;
  EXPECT_EQ(py.out, std::string("1 books.mrc True ") + stamp + " None True True\n");
}

TEST_F(ZipArchiveTest, NothingIsDoneWithoutAPath) {
  EXPECT_EQ(ZipFile("", "C:\\out\\books.mrc").outcome, ZipResult::Outcome::NothingToPack);
  EXPECT_EQ(ZipFile("C:\\out\\books.zip", "").outcome, ZipResult::Outcome::NothingToPack);
  EXPECT_FALSE(ArchiveExists());
}

TEST_F(ZipArchiveTest, FailuresLeaveNoArchiveAndKeepTheFile) {
  // The file to pack is missing: an archive left from before would pass for it, so it goes.
  tmp.Write("c/out/gone.zip", "old archive");
  ZipResult result = ZipFile("C:\\out\\gone.zip", "C:\\out\\gone.mrc");
  EXPECT_EQ(result.outcome, ZipResult::Outcome::Failed);
  EXPECT_NE(result.problem, "");
  EXPECT_FALSE(std::filesystem::exists(tmp.DriveC() + "/out/gone.zip"));

  // The archive's name is taken by a folder: it cannot be created, and the folder stays.
  std::filesystem::create_directories(tmp.DriveC() + "/out/books.zip");
  result = ZipFile("C:\\out\\books.zip", "C:\\out\\books.mrc");
  EXPECT_EQ(result.outcome, ZipResult::Outcome::Failed);
  EXPECT_EQ(result.problem, "it could not be created");
  EXPECT_TRUE(std::filesystem::is_directory(tmp.DriveC() + "/out/books.zip"));
  EXPECT_EQ(tmp.Read("c/out/books.mrc"), content);
}
