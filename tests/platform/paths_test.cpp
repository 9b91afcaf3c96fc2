/*
 * Exercises the translation of Windows-style paths to host paths, and the file operations built on
 * it, against real folders. Each test makes its own TempFolder, which points C: at its c folder
 * and makes its work folder the current directory, so the expected values are built from
 * tmp.DriveC() and tmp.Path(). Tests that change drive variables or the working directory rely on
 * that object to restore C: and the old directory at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/paths.h"
#include "testkit.h"

namespace fs = std::filesystem;

TEST(Paths, DriveLettersMapToConfiguredFolders) {
  testkit::TempFolder tmp;
  tmp.Write("c/Cat/Data/Books.PAR", "2=x\r\n");
  EXPECT_EQ(platform::ResolvePath("C:\\Cat\\Data\\Books.PAR"), tmp.DriveC() + "/Cat/Data/Books.PAR");
  // Either case of the letter, either separator, and mixed separators.
  EXPECT_EQ(platform::ResolvePath("c:/Cat\\Data/Books.PAR"), tmp.DriveC() + "/Cat/Data/Books.PAR");
  // Z: stands for the host's root folder, so any absolute host path can be written in Windows
  // form.
  EXPECT_EQ(platform::ResolvePath("Z:\\etc"), "/etc");
  ::unsetenv("QUORVEL_DRIVE_Q");
  // A letter without a mapping gives no path at all, and the file calls report that as a plain
  // failure.
  EXPECT_FALSE(platform::ResolvePath("Q:\\x.mst").has_value());
  EXPECT_FALSE(platform::FileExists("Q:\\x.mst"));
  std::string data;
  EXPECT_FALSE(platform::ReadFile("Q:\\x.mst", data));
  ::setenv("QUORVEL_DRIVE_Q", (tmp.Path() + "/q").c_str(), 1);
  // The same path failed above, so the drive variable must be looked up again on later calls and
  // not remembered from the first.
  EXPECT_EQ(platform::ResolvePath("Q:\\x.mst"), tmp.Path() + "/q/x.mst");
  ::unsetenv("QUORVEL_DRIVE_Q");
}

TEST(Paths, DefaultDriveCIsPrivateToTheUser) {
  testkit::TempFolder tmp;
  ::unsetenv("QUORVEL_DRIVE_C");
  std::string xdg = tmp.Path() + "/xdg";
  const char* old = std::getenv("XDG_DATA_HOME");
  // A copy is needed because setenv may invalidate the storage that old points to; afterwards old
  // only tells whether the variable was set.
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  auto c = platform::ResolvePath("C:\\Temp\\");
  ASSERT_TRUE(c.has_value());
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(c->rfind(xdg + "/quorvel/drive_c", 0), 0u);
  struct stat st;
  ASSERT_EQ(::stat((xdg + "/quorvel/drive_c").c_str(), &st), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
}

TEST(Paths, MissingComponentsMatchWithoutCase) {
  testkit::TempFolder tmp;
  tmp.Write("c/CAT/quorvel/FDT21.MST", "x");
  EXPECT_TRUE(platform::FileExists("C:\\cat\\QUORVEL\\fdt21.mst"));
  // The result carries the spelling found on disk, not the one asked for.
  EXPECT_EQ(platform::ResolvePath("c:\\cat\\Quorvel\\fdt21.mst"), tmp.DriveC() + "/CAT/quorvel/FDT21.MST");
  // A file to be created keeps its own name but its parents are matched.
  EXPECT_EQ(platform::ResolvePath("C:\\cat\\QUORVEL\\new.txt"), tmp.DriveC() + "/CAT/quorvel/new.txt");
  // Accented names are Windows-1252 above and UTF-8 on disk.
  tmp.Write("c/Caf\xC3\xA9/a.txt", "y");
  // The name differs in both case and encoding: 0xC9 is the capital of the letter stored on disk
  // as C3 A9, so matching on ASCII case alone would miss it.
  EXPECT_TRUE(platform::FileExists("C:\\CAF\xC9\\A.TXT"));
}

TEST(Paths, RootedAndRelativePaths) {
  testkit::TempFolder tmp;
  tmp.Write("work/rel/a.txt", "r");
  EXPECT_TRUE(platform::FileExists("rel\\a.txt"));
  EXPECT_TRUE(platform::FileExists("..\\work\\rel\\a.txt"));
  EXPECT_TRUE(platform::FileExists(tmp.Path() + "/work/rel/a.txt"));
  // The working directory lies on no mapped drive but Z:, so a rooted path takes Z:.
  EXPECT_EQ(platform::WorkingDirectoryWindows().substr(0, 2), "Z:");
  // substr(3) drops the drive, colon and backslash, so a directory Z:\tmp\t\work is asked for as
  // \tmp\t\work\rel\a.txt.
  EXPECT_TRUE(platform::FileExists("\\" + platform::WorkingDirectoryWindows().substr(3) + "\\rel\\a.txt"));
}

TEST(Paths, WorkingDirectoryUnderAMappedDrive) {
  testkit::TempFolder tmp;
  fs::create_directories(tmp.DriveC() + "/Quorvel");
  // The working directory now lies inside the folder to be deleted; the TempFolder destructor
  // leaves it before removing the tree.
  fs::current_path(tmp.DriveC() + "/Quorvel");
  EXPECT_EQ(platform::WorkingDirectoryWindows(), "C:\\Quorvel");
  // The root of a mapped drive comes back without a trailing backslash.
  EXPECT_EQ(platform::HostToWindows(tmp.DriveC()), "C:");
  EXPECT_EQ(platform::HostToWindows("/usr/share"), "Z:\\usr\\share");
}

TEST(Paths, ListingByPatternIgnoresCase) {
  testkit::TempFolder tmp;
  tmp.Write("c/msg/MSEN21.MST", "");
  tmp.Write("c/msg/msfr21.mst", "");
  tmp.Write("c/msg/msfr21.xrf", "");
  fs::create_directories(tmp.DriveC() + "/msg/MSXX21.MST");  // a folder is not a file
  EXPECT_EQ(platform::ListFolder("C:\\msg\\", "ms*21.mst"), (std::vector<std::string>{"MSEN21.MST", "msfr21.mst"}));
  EXPECT_TRUE(platform::WildcardMatch("mn??21.MST", "mnEN21.mst"));
  // Each question mark takes exactly one character: mnE21 has only one between mn and 21, where
  // the pattern wants two.
  EXPECT_FALSE(platform::WildcardMatch("mn??21.MST", "mnE21.mst"));
}

TEST(Files, OperationsOnWindowsPaths) {
  testkit::TempFolder tmp;
  ASSERT_TRUE(platform::CreateFolder("C:\\Temp"));
  EXPECT_TRUE(platform::FolderExists("c:\\temp\\"));
  EXPECT_FALSE(platform::FileExists("C:\\Temp"));
  std::string data;
  EXPECT_FALSE(platform::ReadFile("C:\\Temp", data)) << "a folder does not open as a file";
  ASSERT_TRUE(platform::WriteFileReplace("C:\\Temp\\a.txt", "hello"));
  EXPECT_EQ(platform::FileSize("C:\\Temp\\a.txt"), 5);
  ASSERT_TRUE(platform::WriteFileReplace("C:\\Temp\\b.txt", "a longer text"));
  // The target is longer than the source, so a copy that did not cut it would leave "helloger
  // text".
  ASSERT_TRUE(platform::CopyFileOverwrite("C:\\Temp\\a.txt", "C:\\Temp\\b.txt"));
  EXPECT_EQ(tmp.Read("c/Temp/b.txt"), "hello");
  ASSERT_TRUE(platform::RenameFile("C:\\Temp\\b.txt", "C:\\Temp\\c.txt"));
  EXPECT_FALSE(platform::FileExists("C:\\Temp\\b.txt"));
  // The third argument caps the number of bytes read: 3 of the 5 in "hello".
  ASSERT_TRUE(platform::ReadFile("C:\\Temp\\c.txt", data, 3));
  EXPECT_EQ(data, "hel");
  ASSERT_TRUE(platform::AppendLocked("C:\\Temp\\log.txt", "one\r\n"));
  ASSERT_TRUE(platform::AppendLocked("C:\\Temp\\log.txt", "two\r\n"));
  EXPECT_EQ(tmp.Read("c/Temp/log.txt"), "one\r\ntwo\r\n");
  // Three files are still inside, so the folder must survive; the same call succeeds once they are
  // deleted.
  EXPECT_FALSE(platform::RemoveEmptyFolder("C:\\Temp"));
  for (auto f : {"a.txt", "c.txt", "log.txt"}) EXPECT_TRUE(platform::DeleteFile(std::string("C:\\Temp\\") + f));
  EXPECT_TRUE(platform::RemoveEmptyFolder("C:\\Temp"));
}

TEST(Files, CopyOverwritesInPlace) {
  testkit::TempFolder tmp;
  tmp.Write("c/a.bin", "new");
  std::string target = tmp.Write("c/b.bin", "old contents");
  struct stat before, after;
  ::stat(target.c_str(), &before);
  ASSERT_TRUE(platform::CopyFileOverwrite("C:\\a.bin", "C:\\b.bin"));
  ::stat(target.c_str(), &after);
  // An equal inode number shows that the existing file was rewritten, not replaced by a new one,
  // so hard links and open descriptors still refer to the current contents.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(tmp.Read("c/b.bin"), "new");
}
