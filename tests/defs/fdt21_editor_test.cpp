#include "defs/fdt21_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/save_record_dlg.h"
#include "engine/status.h"
#include "defs_fixture.h"
#include "testkit.h"

namespace {

using defs_fixture::SetValue;
using defs_fixture::Table;
using defs_fixture::Values;

std::vector<std::string> ListLines(const Fdt21Editor& e) {
  std::vector<std::string> out;
  for (int r = 1; r <= e.List().Count(); ++r) {
    const FdtFieldSummary& s = e.List().Row(r).summary;
    out.push_back(s.tag + "|" + s.typeCode + "|" + s.name + "|" + (s.repeatable ? "1" : "0") + "|" + s.subfieldCodes);
  }
  return out;
}

struct Opened {
  explicit Opened(Table& t, int ldrBase = 1000) {
    editor.Configure(Table::Paths(), ldrBase);
    EXPECT_TRUE(editor.Open());
    (void)t;
  }
  // Selects the list row showing a tag and type code.
  void Select(const std::string& tag, const std::string& type = "") {
    for (int r = 1; r <= editor.List().Count(); ++r) {
      const FdtFieldSummary& s = editor.List().Row(r).summary;
      if (s.tag == tag && s.typeCode == type) {
        editor.Highlight(r);
        editor.EditHighlighted();
        return;
      }
    }
    ADD_FAILURE() << "no row " << tag << type;
  }
  Fdt21Editor editor;
};

}  // namespace

// The list leaves out deleted records and sorts by tag as a number, then by type code; the first
// row's definition is shown.
TEST(Fdt21Editor, ListOrderAndFirstDefinition) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  EXPECT_EQ(ListLines(o.editor), (std::vector<std::string>{"008|BK|Fixed data (books)|0|", "008|MP|Fixed data (maps)|0|",
                                                           "20||ISBN|1|a", "245||Title|0|abc", "500||General note|1|a"}));
  EXPECT_EQ(o.editor.CurrentMfn(), 1);
  EXPECT_EQ(Values(o.editor, "002"), std::vector<std::string>{"Fixed data (books)"});
  EXPECT_EQ(o.editor.Highlighted(), 1);
}

// Each save check shows its message and writes nothing; the first failing check wins.
TEST(Fdt21Editor, SaveChecksInOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;  // first rows of tags
    std::string message;
  } cases[] = {
      {"empty tag", {{"001", ""}, {"002", "General note"}}, "L40 => E383"},
      {"tag and type as another's", {{"001", "8"}, {"004", "bk"}, {"002", "General note"}}, "E200"},
      {"name of another", {{"002", "general NOTE"}}, "E388"},
      {"lengths", {{"100", "^nAll positions^o1^r0^l39^w0"}}, "E376"},
      {"006 1 without codes", {{"020", "0"}, {"006", "1"}, {"100", "^nAll^o1^r0^l0^w0"}}, "E378"},
      {"006 0 with a code", {{"020", "0"}, {"100", "^ca^nAll^o1^r0^l0^w0"}}, "E379"},
      {"no subfield content at all", {{"020", "0"}, {"100", ""}, {"006", "0"}}, ""},
  };
  for (const Case& c : cases) {
    Table t;
    testkit::ScriptedPrompts prompts;
    Opened o(t);
    o.Select("008", "MP");
    const std::string before = Table::OnDisk("fdt21.mst", 3);
    for (const auto& [tag, value] : c.values) SetValue(o.editor, tag, value);
    if (!c.message.empty()) prompts.ExpectMessage(c.message);
    EXPECT_EQ(o.editor.SaveRecord(), c.message.empty()) << c.what;
    if (!c.message.empty()) {
      EXPECT_EQ(Table::OnDisk("fdt21.mst", 3), before) << c.what;
      EXPECT_TRUE(o.editor.Modified()) << c.what;
    }
    EXPECT_TRUE(prompts.AllConsumed()) << c.what;
  }
}

// The checks on codes of a variable-length definition, and a zero length in a fixed one.
TEST(Fdt21Editor, SaveChecksOfCodesAndLengths) {
  struct Case {
    const char* tag;
    const char* type;
    std::string rows100;
    std::string fixedLength;
    std::string message;
  } cases[] = {
      {"245", "", "^nNo code^o1^r0^l0^w0", "0", "E326"},
      {"245", "", "^cb^nRemainder^o2^r0^l0^w0", "0", ""},
  };
  for (const Case& c : cases) {
    Table t;
    testkit::ScriptedPrompts prompts;
    Opened o(t);
    o.Select(c.tag, c.type);
    // The second 100 row gets the value; the others stay.
    o.editor.Rows().Row(o.editor.Rows().FirstRow(100) + 1).value = c.rows100;
    SetValue(o.editor, "020", c.fixedLength);
    if (!c.message.empty()) prompts.ExpectMessage(c.message);
    EXPECT_EQ(o.editor.SaveRecord(), c.message.empty()) << c.rows100;
  }
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  // 18 + 0 + 22 = 40, but a position of length 0.
  o.editor.Rows().Row(o.editor.Rows().FirstRow(100) + 1).value = "^nPlace^o2^r0^l0^w0";
  o.editor.Rows().Row(o.editor.Rows().FirstRow(100) + 2).value = "^nRest^o3^r0^l22^w0";
  o.editor.SetModified(true);
  prompts.ExpectMessage("E377");
  EXPECT_FALSE(o.editor.SaveRecord());
}

// A saved definition replaces its ten fields and keeps any other (055), under its own MFN.
TEST(Fdt21Editor, SaveWritesTheRowsAndKeepsOtherFields) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  SetValue(o.editor, "002", "Fixed data (printed books)");
  SetValue(o.editor, "041", "b008.htm");
  EXPECT_TRUE(o.editor.SaveRecord());
  EXPECT_FALSE(o.editor.Modified());
  const std::string text = Table::OnDisk("fdt21.mst", 1);
  EXPECT_NE(text.find("extra text of the books layout"), std::string::npos) << text;
  EXPECT_NE(text.find("Fixed data (printed books)"), std::string::npos);
  EXPECT_NE(text.find("b008.htm"), std::string::npos);
  EXPECT_EQ(text.find("Fixed data (books)"), std::string::npos);
  EXPECT_EQ(Table::LastMfn("fdt21.mst"), 6);
  EXPECT_EQ(o.editor.List().Row(1).summary.name, "Fixed data (printed books)");
}

// A leader-position tag offers its values; Yes sets them and the save goes on.
TEST(Fdt21Editor, LeaderPositionOffer) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  o.Select("20");
  SetValue(o.editor, "001", "1006");
  prompts.ExpectMessage("E390", platform::IDYES).ExpectMessage("E376");
  // The values are set, and the fixed length 1 now wants a position of length 1.
  EXPECT_FALSE(o.editor.SaveRecord());
  EXPECT_EQ(Values(o.editor, "006"), std::vector<std::string>{"0"});
  EXPECT_EQ(Values(o.editor, "020"), std::vector<std::string>{"1"});
  EXPECT_EQ(Values(o.editor, "005"), std::vector<std::string>{"0"});
  o.editor.Rows().Row(o.editor.Rows().FirstRow(100)).value = "^nType^o1^r0^l1^w3^xCODES^kLDR06^fv3";
  EXPECT_TRUE(o.editor.SaveRecord());
  EXPECT_TRUE(prompts.AllConsumed());
}

// Agregar: one "???" row however often it is pressed; the new definition starts empty and is
// written under the MFN the engine gives it, also when another workstation added one meanwhile.
TEST(Fdt21Editor, AddStartsEmptyAndTakesTheEngineMfn) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  o.editor.AddDefinition();
  o.editor.AddDefinition();
  ASSERT_EQ(o.editor.List().Count(), 6);
  EXPECT_EQ(o.editor.List().Row(6).summary.tag, "???");
  EXPECT_EQ(o.editor.Highlighted(), 6);
  EXPECT_TRUE(o.editor.Modified());
  EXPECT_TRUE(o.editor.AddPending());
  {
    CTyxoDatabase other;
    other.Open(Table::Win("fdt21.mst"));
    other.ResetRecord(0);
    other.AddField(1, "650");
    other.AddField(2, "Subject");
    ASSERT_EQ(other.Write(true), 0);
    other.Close();
  }
  SetValue(o.editor, "001", "700");
  SetValue(o.editor, "002", "Added name");
  o.editor.Rows().Row(o.editor.Rows().FirstRow(100)).value = "^ca^nName^o1^r0^l0^w0";
  ASSERT_TRUE(o.editor.SaveRecord());
  EXPECT_EQ(o.editor.CurrentMfn(), 8);
  EXPECT_FALSE(o.editor.AddPending());
  EXPECT_NE(Table::OnDisk("fdt21.mst", 7).find("Subject"), std::string::npos);
  const std::string added = Table::OnDisk("fdt21.mst", 8);
  EXPECT_NE(added.find("Added name"), std::string::npos);
  EXPECT_EQ(added.find("extra text"), std::string::npos) << "nothing of the definition shown before";
  EXPECT_NE(Table::OnDisk("fdt21.mst", 1).find("Fixed data (books)"), std::string::npos);
  // The list shows the new definition, selected, and the one the other workstation added.
  EXPECT_EQ(o.editor.List().Row(o.editor.Highlighted()).summary.name, "Added name");
  EXPECT_EQ(o.editor.List().Count(), 7);
}

// A click elsewhere abandons the "???" row and selects the clicked definition.
TEST(Fdt21Editor, MovingOffThePendingRowAbandonsIt) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  o.editor.AddDefinition();
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kNo));
  o.editor.MoveHighlight(4);
  EXPECT_EQ(o.editor.List().Count(), 5);
  EXPECT_FALSE(o.editor.AddPending());
  EXPECT_EQ(Values(o.editor, "001"), std::vector<std::string>{"245"});
  EXPECT_EQ(o.editor.CurrentMfn(), 2);
}

// Copiar keeps everything of its source (055 too) in a new record; the name must change.
TEST(Fdt21Editor, CopyKeepsTheSourceAndWritesANewRecord) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  const std::string source = Table::OnDisk("fdt21.mst", 1);
  o.editor.CopyDefinition();
  ASSERT_EQ(o.editor.List().Count(), 6);
  EXPECT_EQ(o.editor.List().Row(6).summary.tag, "???");
  EXPECT_EQ(o.editor.List().Row(6).summary.name, "Fixed data (books)");
  EXPECT_TRUE(o.editor.CopyPending());
  o.editor.AddDefinition();  // nothing while a copy is pending
  EXPECT_EQ(o.editor.List().Count(), 6);
  SetValue(o.editor, "004", "SE");
  prompts.ExpectMessage("E388");
  EXPECT_FALSE(o.editor.SaveRecord());
  SetValue(o.editor, "002", "Fixed data (serials)");
  ASSERT_TRUE(o.editor.SaveRecord());
  EXPECT_EQ(o.editor.CurrentMfn(), 7);
  EXPECT_EQ(Table::OnDisk("fdt21.mst", 1), source);
  const std::string copy = Table::OnDisk("fdt21.mst", 7);
  EXPECT_NE(copy.find("extra text of the books layout"), std::string::npos) << copy;
  EXPECT_NE(copy.find("Fixed data (serials)"), std::string::npos);
  EXPECT_NE(copy.find("SE"), std::string::npos);
}

// Deleting the "???" row writes nothing; deleting a definition removes its tag's lines from the
// worksheets that have one keyed by the tag alone, and names them.
TEST(Fdt21Editor, DeleteAndTheWorksheets) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  const std::string fdtBefore = t.Bytes("fdt21.mst");
  o.editor.AddDefinition();
  prompts.ExpectMessage("E125", platform::IDYES);
  o.editor.DeleteDefinition();
  EXPECT_EQ(t.Bytes("fdt21.mst"), fdtBefore);
  EXPECT_EQ(o.editor.List().Count(), 5);
  EXPECT_FALSE(o.editor.AddPending());

  prompts.ExpectMessage("E125", platform::IDNO);
  o.editor.Highlight(5);
  o.editor.DeleteDefinition();
  EXPECT_EQ(o.editor.List().Count(), 5);

  prompts.ExpectMessage("E125", platform::IDYES).ExpectMessage("E361\n\n\tBOOKS\n\tNOTES\n");
  o.editor.DeleteDefinition();
  int status = 0;
  Table::OnDisk("fdt21.mst", 5, &status);
  EXPECT_EQ(status, tyxo::kDeleted);
  EXPECT_EQ(o.editor.List().Count(), 4);
  EXPECT_EQ(Table::OnDisk("fmt21.mst", 2).find("^1500"), std::string::npos);
  const std::string books = Table::OnDisk("fmt21.mst", 1);
  EXPECT_EQ(books.find("^1500"), std::string::npos);
  EXPECT_NE(books.find("^1245"), std::string::npos);
  // The first row's definition is shown again.
  EXPECT_EQ(o.editor.Highlighted(), 1);
  EXPECT_EQ(o.editor.CurrentMfn(), 1);

  // A line keyed by the tag and a type code stays.
  prompts.ExpectMessage("E125", platform::IDYES);
  o.editor.DeleteDefinition();
  EXPECT_NE(Table::OnDisk("fmt21.mst", 1).find("^1008BK"), std::string::npos);
  EXPECT_TRUE(prompts.AllConsumed());
}

// OK keeps what was saved and removes the copies; Cancel brings the table back byte for byte.
TEST(Fdt21Editor, OkAndCancelWithTheBackups) {
  for (bool ok : {true, false}) {
    Table t;
    testkit::ScriptedPrompts prompts;
    const std::string mst = t.Bytes("fdt21.mst"), xrf = t.Bytes("fdt21.xrf");
    Opened o(t);
    EXPECT_EQ(t.Bytes("fdt21.ms~"), mst);
    EXPECT_EQ(t.Bytes("fdt21.xr~"), xrf);
    SetValue(o.editor, "002", "Renamed books");
    ASSERT_TRUE(o.editor.SaveRecord());
    o.Select("245");
    SetValue(o.editor, "005", "1");
    ASSERT_TRUE(o.editor.SaveRecord());
    o.editor.AddDefinition();
    SetValue(o.editor, "001", "600");
    SetValue(o.editor, "002", "Personal name");
    o.editor.Rows().Row(o.editor.Rows().FirstRow(100)).value = "^ca^nName^o1^r0^l0^w0";
    ASSERT_TRUE(o.editor.SaveRecord());
    if (ok) {
      EXPECT_TRUE(o.editor.Ok());
      EXPECT_NE(t.Bytes("fdt21.mst"), mst);
      EXPECT_NE(Table::OnDisk("fdt21.mst", 1).find("Renamed books"), std::string::npos);
      EXPECT_EQ(Table::LastMfn("fdt21.mst"), 7);
    } else {
      o.editor.Cancel();
      EXPECT_EQ(t.Bytes("fdt21.mst"), mst);
      EXPECT_EQ(t.Bytes("fdt21.xrf"), xrf);
    }
    EXPECT_FALSE(std::filesystem::exists(t.Host("fdt21.ms~")));
    EXPECT_FALSE(std::filesystem::exists(t.Host("fdt21.xr~")));
  }
}

// Copies left by an earlier run are replaced at the opening, so Cancel never restores them.
TEST(Fdt21Editor, StaleBackupsAreNotRestored) {
  Table t;
  testkit::ScriptedPrompts prompts;
  t.cat.tmp.Write(std::string(defs_fixture::kFolder) + "fdt21.ms~", "old copy");
  t.cat.tmp.Write(std::string(defs_fixture::kFolder) + "fdt21.xr~", "old copy");
  const std::string mst = t.Bytes("fdt21.mst");
  Opened o(t);
  EXPECT_EQ(t.Bytes("fdt21.ms~"), mst);
  o.editor.Cancel();
  EXPECT_EQ(t.Bytes("fdt21.mst"), mst);
}

// A backup that cannot be made is reported at the opening; Cancel then restores nothing. A
// restore that fails is reported and the copies stay.
TEST(Fdt21Editor, FailedBackupAndRestoreAreReported) {
  {
    Table t;
    std::filesystem::create_directories(t.Host("fdt21.ms~"));
    testkit::ScriptedPrompts prompts;
    prompts.ExpectMessage("Cancel cannot undo");
    Opened o(t);
    SetValue(o.editor, "002", "Renamed books");
    ASSERT_TRUE(o.editor.SaveRecord());
    o.editor.Cancel();
    EXPECT_NE(Table::OnDisk("fdt21.mst", 1).find("Renamed books"), std::string::npos);
    EXPECT_TRUE(prompts.AllConsumed());
  }
  {
    Table t;
    testkit::ScriptedPrompts prompts;
    Opened o(t);
    std::filesystem::remove(t.Host("fdt21.xr~"));
    std::filesystem::create_directories(t.Host("fdt21.xr~"));
    prompts.ExpectMessage("could not be restored");
    o.editor.Cancel();
    EXPECT_TRUE(std::filesystem::exists(t.Host("fdt21.ms~")));
    EXPECT_TRUE(prompts.AllConsumed());
  }
}

// OK with a modified definition asks first; a save refused by a check keeps the dialog open.
TEST(Fdt21Editor, OkKeepsARefusedEdit) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  SetValue(o.editor, "002", "General note");
  prompts.ExpectMessage("E360", platform::IDCANCEL);
  EXPECT_FALSE(o.editor.Ok());
  prompts.ExpectMessage("E360", platform::IDOK).ExpectMessage("E388");
  EXPECT_FALSE(o.editor.Ok());
  EXPECT_TRUE(o.editor.Modified());
  EXPECT_TRUE(std::filesystem::exists(t.Host("fdt21.ms~")));
  // A value that failed its commit check: OK does nothing until it is corrected.
  EXPECT_NE(o.editor.CommitValue(2, ""), 0);
  EXPECT_FALSE(o.editor.Ok());
  EXPECT_EQ(o.editor.CommitValue(2, "Books"), 0);
  prompts.ExpectMessage("E360", platform::IDOK);
  EXPECT_TRUE(o.editor.Ok());
  EXPECT_NE(Table::OnDisk("fdt21.mst", 1).find("Books"), std::string::npos);
  EXPECT_TRUE(prompts.AllConsumed());
}

// A definition locked at another workstation is not written over: the save says so and the
// definition stays modified.
TEST(Fdt21Editor, RefusedWriteKeepsTheDefinitionModified) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  CTyxoDatabase other;
  other.Open(Table::Win("fdt21.mst"));
  ASSERT_EQ(other.Read(1, true), 0);
  SetValue(o.editor, "002", "Renamed books");
  prompts.ExpectMessage("another workstation");
  EXPECT_FALSE(o.editor.SaveRecord());
  EXPECT_TRUE(o.editor.Modified());
  other.UnlockRecord();
  other.Close();
  EXPECT_TRUE(o.editor.SaveRecord());
  EXPECT_NE(Table::OnDisk("fdt21.mst", 1).find("Renamed books"), std::string::npos);
}

// A long occurrence survives a save whole.
TEST(Fdt21Editor, LongOccurrenceWrittenBackWhole) {
  const std::string longName(40000, 'y');
  const std::string fdt = "001 990\n002 Long\n005 0\n006 1\n020 0\n100 ^ca^n" + longName + "^o1^r0^l0^w0\n";
  Table t(fdt.c_str(), nullptr);
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  SetValue(o.editor, "005", "1");
  ASSERT_TRUE(o.editor.SaveRecord());
  EXPECT_NE(Table::OnDisk("fdt21.mst", 1).find("^n" + longName + "^o1"), std::string::npos);
}

// Without a table and without a text file to build it from, the editor names the file and ends;
// an empty quorvel folder goes.
TEST(Fdt21Editor, MissingTableEndsTheRun) {
  Table t;
  std::filesystem::remove_all(t.Host(""));
  std::filesystem::create_directories(t.Host(""));
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage(" - C:\\cat\\biblio\\biblio.fdt");
  Fdt21Editor editor;
  editor.Configure(Table::Paths(), 1000);
  EXPECT_FALSE(editor.Open());
  EXPECT_FALSE(std::filesystem::exists(t.Host("")));
}

// Editar on the "???" row with the save prompt answered stay keeps the new definition pending.
TEST(Fdt21Editor, EditWithStayKeepsThePendingDefinition) {
  Table t;
  testkit::ScriptedPrompts prompts;
  Opened o(t);
  o.editor.AddDefinition();
  SetValue(o.editor, "002", "Unsaved");
  prompts.ExpectDialog("CSaveRecordDlg", fixture::AnswerSavePrompt(CSaveRecordDlg::kCancel));
  o.editor.EditHighlighted();
  EXPECT_TRUE(o.editor.AddPending());
  EXPECT_EQ(o.editor.List().Count(), 6);
  EXPECT_EQ(Values(o.editor, "002"), std::vector<std::string>{"Unsaved"});
}
