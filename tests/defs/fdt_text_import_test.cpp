#include "defs/fdt_text_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "defs/fdt21_editor.h"
#include "defs_fixture.h"
#include "testkit.h"

namespace {

using defs_fixture::Table;

const char* const kSource = "C:\\cat\\biblio\\biblio.fdt";
const char* const kTable = "C:\\cat\\biblio\\quorvel\\fdt21.mst";

std::string Line(const std::string& name, const std::string& codes, const std::string& tokens) {
  std::string line = name;
  line.resize(30, ' ');
  line += codes;
  line.resize(50, ' ');
  return line + tokens + "\r\n";
}

// A catalogue without a field definition table, its quorvel folder made as the record view
// makes it, and its text file holding `text` (none for nullptr).
struct NewCatalogue {
  explicit NewCatalogue(const std::string* text) : cat(fixture::kRecords, false) {
    std::filesystem::create_directories(Host("quorvel"));
    if (text) cat.tmp.Write("c/cat/biblio/biblio.fdt", *text);
    Messages().SetText(201, "E201");
  }
  std::string Host(const std::string& name) const { return cat.tmp.Path() + "/c/cat/biblio/" + name; }
  fixture::Catalog cat;
};

}  // namespace

// Every definition of a file of more than 30 KB is written, the last ones too, one record each
// in line order.
TEST(FdtTextImport, WholeFileBecomesTheTable) {
  std::string text = "Definitions of the test catalogue\r\n***\r\n";
  for (int tag = 1; tag <= 510; ++tag)
    text += Line("Field number " + std::to_string(tag), tag % 2 ? "ab" : "", std::to_string(tag) + " 10 X " + (tag % 3 ? "0" : "1"));
  ASSERT_GT(text.size(), 30000u);
  NewCatalogue c(&text);
  testkit::ScriptedPrompts prompts;
  ASSERT_TRUE(ImportFdtTextFile(kSource, kTable));
  EXPECT_EQ(Table::LastMfn("fdt21.mst"), 510);
  EXPECT_EQ(Table::OnDisk("fdt21.mst", 1),
            "<1>001</1><2>Field number 1</2><5>0</5><6>1</6><15>^n?</15><16>^n?</16><20>0</20>"
            "<100>^ca^o1^r0^l0^w0</100><100>^cb^o2^r0^l0^w0</100>");
  EXPECT_EQ(Table::OnDisk("fdt21.mst", 510),
            "<1>510</1><2>Field number 510</2><5>1</5><6>0</6><15>^n?</15><16>^n?</16><20>0</20>"
            "<100>^nField number 510^o1^r0^l0^w0</100>");
}

// A missing text file is named after entry 201; the empty quorvel folder goes.
TEST(FdtTextImport, MissingFileEndsTheBuild) {
  NewCatalogue c(nullptr);
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("E201 - C:\\cat\\biblio\\biblio.fdt");
  EXPECT_FALSE(ImportFdtTextFile(kSource, kTable));
  EXPECT_FALSE(std::filesystem::exists(c.Host("quorvel")));
}

// A definition the engine refuses to write (a NUL byte in its name) ends the build: the message
// says so and no part of the table stays.
TEST(FdtTextImport, RefusedDefinitionLeavesNoTable) {
  const std::string text = "***\n" + Line("Title", "ab", "245 0 0 0") + Line(std::string("No\0te", 5), "a", "500 0 0 1") +
                           Line("Subject", "a", "650 0 0 1");
  NewCatalogue c(&text);
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("could not be built from C:\\cat\\biblio\\biblio.fdt");
  EXPECT_FALSE(ImportFdtTextFile(kSource, kTable));
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(std::filesystem::exists(c.Host("quorvel/fdt21.mst")));
  EXPECT_FALSE(std::filesystem::exists(c.Host("quorvel/fdt21.xrf")));
  EXPECT_FALSE(std::filesystem::exists(c.Host("quorvel")));
}

// A table that cannot be created (its folder holds a folder of the cross-reference file's name)
// is reported; the folder stays because it is not empty.
TEST(FdtTextImport, TableThatCannotBeCreated) {
  const std::string text = "***\n" + Line("Title", "ab", "245 0 0 0");
  NewCatalogue c(&text);
  std::filesystem::create_directories(c.Host("quorvel/fdt21.xrf"));
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("could not be built");
  EXPECT_FALSE(ImportFdtTextFile(kSource, kTable));
  EXPECT_TRUE(prompts.AllConsumed());
  EXPECT_FALSE(std::filesystem::exists(c.Host("quorvel/fdt21.mst")));
}

// The editor opened on a catalogue without a table builds it and shows its definitions; Cancel
// deletes the table it built and the quorvel folder.
TEST(FdtTextImport, EditorBuildsTheTableAndCancelRemovesIt) {
  const std::string text = "***\n" + Line("Title", "abc", "245 0 0 0") + Line("Control number", "", "1 12 X 0");
  NewCatalogue c(&text);
  testkit::ScriptedPrompts prompts;
  Fdt21Editor editor;
  editor.Configure(Table::Paths(), 1000);
  ASSERT_TRUE(editor.Open());
  EXPECT_TRUE(editor.BuiltByThisRun());
  ASSERT_EQ(editor.List().Count(), 2);
  EXPECT_EQ(editor.List().Row(1).summary.tag, "001");
  EXPECT_EQ(editor.List().Row(2).summary.subfieldCodes, "abc");
  EXPECT_FALSE(std::filesystem::exists(c.Host("quorvel/fdt21.ms~")));
  editor.Cancel();
  EXPECT_FALSE(std::filesystem::exists(c.Host("quorvel")));
}
