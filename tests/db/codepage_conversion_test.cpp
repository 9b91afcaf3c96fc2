/*
 * Checks the conversion of text between the database's code page and the Windows one, either
 * through two table files or through the system's OEM/ANSI conversion. SetCodePageFiles names the
 * files, LoadCodePageTables reads them and asks for a replacement when one is missing, and the
 * Convert functions then use the result. The tables take effect only as a pair; with one of them
 * missing both directions stay on the system conversion.
 */
#include "db/codepage_conversion.h"

#include <gtest/gtest.h>

#include "db/message_table.h"
#include "platform/codepage.h"
#include "testkit.h"

namespace {

// Supplies the three message texts itself, as no message database is opened here, and the expected
// prompts are matched against them.
struct CodePageFixture : ::testing::Test {
  testkit::TempFolder tmp;
  testkit::ScriptedPrompts prompts;
  void SetUp() override {
    Messages().SetText(30, "Database-to-Windows table missing");
    Messages().SetText(31, "Windows-to-database table missing");
    Messages().SetText(32, "Cannot open the chosen table");
  }
  // The file names are set through a free function and would outlast the test, so they are emptied
  // for the next one.
  void TearDown() override { SetCodePageFiles("", ""); }
  // Line k, counted from 0, holds k, so each byte maps to itself. The line end is a parameter for
  // the LF-only case.
  static std::string Identity(const std::string& lineEnd = "\r\n") {
    std::string s;
    for (int k = 0; k < 256; ++k) s += std::to_string(k) + lineEnd;
    return s;
  }
};

}  // namespace

TEST_F(CodePageFixture, WithoutTablesTheSystemConversionApplies) {
  SetCodePageFiles("", "");
  std::string oem = "Caf\x82 \x9C";
  EXPECT_EQ(ConvertDbToWindows(oem), platform::OemToAnsi(oem));
  char buf[16] = "Caf\x82";
  // Source and target are the same buffer, so the conversion has to work in place.
  ConvertDbToWindows(buf, buf);
  EXPECT_STREQ(buf, "Caf\xE9");
  ConvertWindowsToDb(buf, buf);
  EXPECT_STREQ(buf, "Caf\x82");
}

TEST_F(CodePageFixture, TableFiles) {
  struct Case {
    const char* name;
    std::string file;
    unsigned char in;
    unsigned char out;
  } cases[] = {
      {"identity", Identity(), 0x82, 0x82},
      {"LF-only lines read whole", Identity("\n"), 0xC8, 0xC8},
      {"no final line end", "65\r\n66", 1, 66},
      {"200 then LF", std::string("0\r\n200\n"), 1, 200},
      {"entries not given keep their byte", "0\r\n66\r\n", 0x82, 0x82},
      {"an explicit 0 keeps its byte", "0\r\n0\r\n", 1, 1},
      {"a non-numeric line keeps its byte", "0\r\nxyz\r\n", 1, 1},
      {"leading blanks skipped, low byte taken", "0\r\n  321\r\n", 1, 321 & 0xFF},
  };
  for (const auto& c : cases) {
    tmp.Write("c/t/a.tab", c.file);
    // Loading succeeds only if both tables can be read, so the other direction gets a valid file
    // in each round.
    tmp.Write("c/t/b.tab", Identity());
    SetCodePageFiles("C:\\t\\a.tab", "C:\\t\\b.tab");
    // Stops the test on failure, as the buffer would otherwise go through the system conversion
    // and say nothing about the table.
    ASSERT_TRUE(LoadCodePageTables()) << c.name;
    char buf[2] = {static_cast<char>(c.in), 0};
    ConvertDbToWindows(buf, buf);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), c.out) << c.name;
  }
}

TEST_F(CodePageFixture, MissingFileAsksAndCancelStops) {
  tmp.Write("c/t/b.tab", Identity());
  SetCodePageFiles("C:\\t\\missing.tab", "C:\\t\\b.tab");
  prompts.ExpectMessage("Database-to-Windows table missing").ExpectFileDialog(std::nullopt);
  EXPECT_FALSE(LoadCodePageTables());
  ASSERT_EQ(prompts.FileRequests().size(), 1u);
  EXPECT_EQ(prompts.FileRequests()[0].filter, "TAB Files (*.tab)|*.tab||");
  EXPECT_EQ(prompts.FileRequests()[0].initialFolder, ".");
  // Nothing loaded: text still converts (through the system conversion), never to nothing.
  EXPECT_FALSE(DbToWindowsTable().loaded);
  // b.tab exists and is valid, yet it is not loaded: cancelling the first dialog ends the loading
  // before the second file's turn.
  EXPECT_FALSE(WindowsToDbTable().loaded);
  EXPECT_EQ(ConvertDbToWindows("Caf\x82"), "Caf\xE9");
}

TEST_F(CodePageFixture, ChosenFileUsedOrRefused) {
  tmp.Write("c/t/other.tab", Identity());
  SetCodePageFiles("C:\\t\\missing.tab", "C:\\t\\missing2.tab");
  // Each missing file brings its own message and dialog, in this order. The first choice exists
  // and is loaded; the second does not, which adds the refusal message.
  prompts.ExpectMessage("Database-to-Windows").ExpectFileDialog("C:\\t\\other.tab");
  prompts.ExpectMessage("Windows-to-database").ExpectFileDialog("C:\\t\\nothere.tab");
  prompts.ExpectMessage("Cannot open the chosen table");
  EXPECT_FALSE(LoadCodePageTables());
  EXPECT_TRUE(DbToWindowsTable().loaded);
  EXPECT_FALSE(WindowsToDbTable().loaded);
}

TEST_F(CodePageFixture, OneDirectionLoadedLeavesBothOnTheSystemConversion) {
  // Whichever table is missing, text read and written back keeps its bytes.
  for (bool firstLoads : {true, false}) {
    SCOPED_TRACE(firstLoads ? "107= missing" : "106= missing");
    tmp.Write("c/t/id.tab", Identity());
    if (firstLoads) {
      SetCodePageFiles("C:\\t\\id.tab", "C:\\t\\missing.tab");
      prompts.ExpectMessage("Windows-to-database").ExpectFileDialog(std::nullopt);
    } else {
      SetCodePageFiles("C:\\t\\missing.tab", "C:\\t\\id.tab");
      prompts.ExpectMessage("Database-to-Windows").ExpectFileDialog(std::nullopt);
    }
    EXPECT_FALSE(LoadCodePageTables());
    std::string stored;
    // Starts at 1 because a zero byte would end the text in the buffer form of the functions.
    for (int b = 1; b < 256; ++b) stored += static_cast<char>(b);
    const std::string shown = ConvertDbToWindows(stored);
    EXPECT_EQ(shown, platform::OemToAnsi(stored));
    // An identity table one way and the system conversion the other way would not cancel out. With
    // both on the system conversion, 0x82 is shown as 0xE9 and written back as 0x82.
    EXPECT_EQ(ConvertWindowsToDb(shown), stored);
    char buf[4] = "\x82";
    ConvertDbToWindows(buf, buf);
    EXPECT_STREQ(buf, "\xE9");
    ConvertWindowsToDb(buf, buf);
    EXPECT_STREQ(buf, "\x82");
  }
}
