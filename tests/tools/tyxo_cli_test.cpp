// The tyxo command-line tool: create, load, dump, check, locks and its help.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "cli_kit.h"
#include "engine/tyxo.h"
#include "platform/codepage.h"
#include "testkit.h"

namespace fs = std::filesystem;
using clitest::Tyxo;

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

// One record as read back. The status is what TyxoReadRecord returned, 0 or tyxo::kDeleted in
// these tests, and repeated tags stay separate entries in directory order.
struct Stored {
  int status = 0;
  Fields fields;
};

// The tests load into db without creating it, so they rely on the base fixture for an empty
// database. What a command stored is read back through the engine rather than with dump, so a
// fault shared by load and dump cannot hide.
struct CliTest : clitest::DatabaseTest {
  // Every record of a database as the engine reads it.
  std::vector<Stored> Records(const std::string& base) {
    std::vector<Stored> out;
    // A new space for each call reads the files as the last command left them, with nothing kept
    // from an earlier call.
    const int s = TyxoNewSpace(TyxoNewApplication());
    EXPECT_EQ(TyxoSetMasterFile(s, base), 0) << TyxoLastMessage(s);
    TyxoControl c;
    TyxoReadControl(s, c);
    // nextMfn is the first unused number and is left out: after two records it is 3 and the loop
    // reads 1 and 2. An empty database gives an empty vector.
    for (int mfn = 1; mfn < c.nextMfn; ++mfn) {
      Stored r;
      // The status is kept, not asserted, because deleted records are expected results too and
      // their fields can still be read.
      r.status = TyxoReadRecord(s, 0, mfn);
      std::vector<TyxoDirectoryEntry> dir;
      TyxoReadDirectory(s, 1, 1000, dir);
      std::vector<char> buf(1 << 16);
      for (int i = 0; i < static_cast<int>(dir.size()); ++i) {
        // Field positions count from 1 while dir counts from 0. The returned length sets the end
        // of the value, so control bytes inside a field survive the copy.
        const int n = TyxoGetFieldAt(s, i + 1, buf.data(), static_cast<int>(buf.size()) - 1);
        r.fields.emplace_back(dir[static_cast<std::size_t>(i)].tag, std::string(buf.data(), static_cast<std::size_t>(n)));
      }
      out.push_back(r);
    }
    TyxoDeleteSpace(s);
    return out;
  }
};

// Two records, split by the blank line; the leading comment makes none. The first has five fields,
// including 650 twice, and the repair test counts on that number. The lock test needs the second
// record to exist.
const char kExample[] =
    "# demo records\n"
    "1 ocm00012345\n"
    "8 850101s1851    nyu           000 1 eng d\n"
    "245 10^aMoby Dick :^bor the whale /^cHerman Melville.\n"
    "650 #0^aWhales^vFiction.\n"
    "650 #0^aSea stories.\n"
    "\n"
    "245 00^aCaf\xC3\xA9 society.\n";

// Builds the expected stored bytes from UTF-8: e acute goes from C3 A9 through E9 to 82.
std::string Oem(const std::string& utf8) { return platform::AnsiToOem(platform::Utf8ToWin1252(utf8)); }

TEST_F(CliTest, HelpDocumentsEveryCommandAndTheTextForm) {
  const auto help = Run({"--help"});
  ASSERT_EQ(help.status, 0);
  // Looks for the words anywhere in the text, so the help can be reworded or reordered as long as
  // these terms remain.
  for (const char* word : {"create", "load", "dump", "check", "locks", "reindex", "search", "terms", "format",
                           "--repair", "--tagged", "--raw", "--force", "%deleted", "continues the previous field",
                           "Windows-1252", "CP850", "# mfn", "DB.fst", "postings", "result N"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  const auto one = Run({"help", "check"});
  EXPECT_EQ(one.status, 0);
  EXPECT_NE(one.out.find("usage: tyxo check DB [--repair]"), std::string::npos);
  EXPECT_EQ(Run({"load", "--help"}).out.rfind("usage: tyxo load", 0), 0u);
}

TEST_F(CliTest, WrongUsageSaysWhatIsWrong) {
  // Wrong usage must exit with 2, which scripts can tell from 1, the status of a well-formed
  // command that failed.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Where a database is given it is the existing db, so the error can come from the arguments
  // alone. The count 0 tests the bound itself, as the lowest count is 1.
  const Case cases[] = {
      {{}, "a command is needed"},
      {{"reindx", db}, "unknown command 'reindx'"},
      {{"help", "nosuch"}, "unknown command 'nosuch'"},
      {{"create"}, "create takes one database"},
      {{"load", db}, "load takes a database and a file"},
      {{"dump", db, "--colour"}, "unknown option --colour"},
      {{"dump", db, "--from"}, "option --from needs a value"},
      {{"dump", db, "--from", "x"}, "--from needs an MFN"},
      {{"search", db}, "search takes a database and an expression"},
      {{"terms", db, "KEY", "0"}, "the count must be a number above 0"},
      {{"format", db, "first", "v1"}, "the MFN must be a number above 0"},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(CliTest, CreateMakesTwoFilesAndRefusesToOverwrite) {
  std::vector<std::string> names;
  // Nothing has run yet, so this lists what the fixture's create left. Folders are skipped, and
  // the names are sorted because a directory iterator promises no order.
  for (const auto& e : fs::directory_iterator(tmp.Path()))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"db.mst", "db.xrf"}));
  ASSERT_EQ(Run({"load", db, File("a.txt", "1 x\n")}).status, 0);
  // The name with .mst must lead to the same database as the bare one. The record loaded just
  // before shows whether a refused create touched the files and whether --force really emptied
  // them.
  const auto again = Run({"create", db + ".mst"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos);
  EXPECT_EQ(Records(db).size(), 1u);
  EXPECT_EQ(Run({"create", db, "--force"}).status, 0);
  EXPECT_EQ(Records(db).size(), 0u);
  const auto nowhere = Run({"create", tmp.Path() + "/no/such/folder/db"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("cannot create"), std::string::npos);
}

TEST_F(CliTest, LoadReadsTheAgreedTextForm) {
  const auto r = Run({"load", db, File("demo.txt", kExample)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("loaded 2 records, MFN 1 to 2"), std::string::npos);
  const auto recs = Records(db);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].status, 0);
  EXPECT_EQ(recs[0].fields, (Fields{{1, "ocm00012345"},
                                    {8, "850101s1851    nyu           000 1 eng d"},
                                    {245, "10^aMoby Dick :^bor the whale /^cHerman Melville."},
                                    {650, "#0^aWhales^vFiction."},
                                    {650, "#0^aSea stories."}}));
  EXPECT_EQ(recs[1].fields, (Fields{{245, Oem("00^aCaf\xC3\xA9 society.")}}));
  // Checks one byte by hand, since the line above uses the same conversion functions for its
  // expected value. The text 00^aCaf fills positions 0 to 6, so the accented letter stands at 7.
  EXPECT_EQ(recs[1].fields[0].second.find('\x82'), 7u) << "e acute in CP850";
}

TEST_F(CliTest, LoadDetailsOfTheForm) {
  // Continuations join with CR LF and drop one blank after the plus if there is one, so a bare
  // plus leaves the value ending in CR LF. A comment does not end a record, and a line of blanks
  // does. %deleted may come before the fields or stand alone, which makes a deleted record without
  // fields. Three records result.
  const std::string text =
      "\xEF\xBB\xBF"                          // a byte-order mark
      "020 ^a0-330-25864-8\r\n"              // leading zeros, CR LF
      "500\tTab as the blank\r\n"
      "520  two blanks: one is content\n"
      "246\n"                                 // an empty occurrence
      "505 first line\n"
      "+ second line\n"
      "+third line\n"
      "+\n"
      "# a comment inside a record\n"
      "856 <a href=\"x\">link</a> ^u>\n"
      "\n\n\n"
      "%deleted\n"
      "245 gone\n"
      "   \n"
      "%deleted\n"
      "\n"
      "# only a comment: no record\n";
  ASSERT_EQ(Run({"load", db, File("details.txt", text)}).status, 0);
  const auto recs = Records(db);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].fields, (Fields{{20, "^a0-330-25864-8"},
                                    {500, "Tab as the blank"},
                                    {520, " two blanks: one is content"},
                                    {246, ""},
                                    {505, "first line\r\nsecond line\r\nthird line\r\n"},
                                    {856, "<a href=\"x\">link</a> ^u>"}}));
  EXPECT_EQ(recs[1].status, tyxo::kDeleted);
  EXPECT_EQ(recs[1].fields, (Fields{{245, "gone"}}));
  EXPECT_EQ(recs[2].status, tyxo::kDeleted);
  EXPECT_EQ(recs[2].fields, Fields{});
}

TEST_F(CliTest, ABadLineIsNamedAndNothingIsLoaded) {
  struct Case {
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"245 ok\n\n0 zero\n", "line 3: tags run from 1 to 65535"},
      {"65536 big\n", "line 1: tags run from 1 to 65535"},
      {"245x no blank\n", "line 1: the tag must be followed by one blank"},
      {"+ continues nothing\n", "line 1: '+' continues a field"},
      {"245 a\n\n+ after a blank line\n", "line 3: '+' continues a field"},
      {"245 a\nxyz\n", "line 2: a line must start with a tag"},
      {"%deletedd\n", "line 1: a line must start"},
      {"245 \xE4\xB8\xAD\n", "line 1: a character that Windows-1252 cannot hold"},
      {"245 ok\n245 \xC3(\n", "line 2: a character that Windows-1252 cannot hold"},
  };
  for (const auto& c : cases) {
    const auto r = Run({"load", db, File("bad.txt", c.text)});
    EXPECT_EQ(r.status, 1) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was loaded"), std::string::npos) << r.err;
    // Some cases have good lines before the bad one, and those must leave no record either. The
    // cases share db, so a leftover would also upset the ones after it.
    EXPECT_EQ(Records(db).size(), 0u);
  }
  const auto missing = Run({"load", db, tmp.Path() + "/none.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
  const auto noDb = Run({"load", tmp.Path() + "/nodb", File("a.txt", "1 x\n")});
  EXPECT_EQ(noDb.status, 1);
  EXPECT_NE(noDb.err.find("does not exist"), std::string::npos);
}

TEST_F(CliTest, ALoadLargerThanItsBuffersKeepsEveryRecordAndIsStillAllOrNothing) {
  // Records over several batches and reading buffers, lines cut at every position of a buffer.
  std::string text;
  const int n = 5000;
  // Values run from 100 to 999 letters, so line ends fall at shifting offsets. Multiples of 7 get
  // a continuation, multiples of 11 are deleted, and multiples of 5 end with a mix of CR LF,
  // blanks and empty lines that must still count as one separator.
  for (int i = 1; i <= n; ++i) {
    text += "1 rec" + std::to_string(i) + "\n245 " + std::string(static_cast<std::size_t>(100 + i % 900), 'a') + "\n";
    if (i % 7 == 0) text += "+ more\n";
    if (i % 11 == 0) text += "%deleted\n";
    text += i % 5 ? "\n" : "\r\n  \n\n";
  }
  ASSERT_GT(text.size(), 2u << 20);
  // The bad line comes after all 5000 good records, the latest place where a load can find out
  // that it must keep nothing.
  const auto bad = Run({"load", db, File("big.txt", text + "\nnot a field\n")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("nothing was loaded"), std::string::npos) << bad.err;
  EXPECT_EQ(Records(db).size(), 0u);
  const auto r = Run({"load", db, File("big.txt", text.substr(0, text.size() - 1))});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("loaded 5000 records, MFN 1 to 5000"), std::string::npos) << r.out;
  const auto recs = Records(db);
  ASSERT_EQ(recs.size(), static_cast<std::size_t>(n));
  // The sample takes a plain record (1), a continued one (7), a deleted one (11), one that is both
  // (77) and the last ones. Record 77, for example, holds 177 letters followed by CR LF and
  // "more".
  for (int i : {1, 7, 11, 77, 2048, 4999, 5000}) {
    SCOPED_TRACE(i);
    const auto& rec = recs[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(rec.status, i % 11 ? 0 : tyxo::kDeleted);
    ASSERT_EQ(rec.fields.size(), 2u);
    EXPECT_EQ(rec.fields[0].second, "rec" + std::to_string(i));
    EXPECT_EQ(rec.fields[1].second,
              std::string(static_cast<std::size_t>(100 + i % 900), 'a') + (i % 7 ? "" : "\r\nmore"));
  }
  EXPECT_EQ(Run({"check", db}).status, 0);
}

TEST_F(CliTest, RawAndTaggedLoads) {
  // These bytes are not valid UTF-8, so a load without --raw would refuse them; with it they are
  // stored unchanged.
  ASSERT_EQ(Run({"load", db, File("raw.txt", "245 \x82\xAA bytes\n"), "--raw"}).status, 0);
  // In the tagged form a line is a record and the empty line makes none. A field ends at its own
  // closing tag, so the <i> inside 245 is content, and <020> becomes tag 20.
  const std::string tagged = "<1>a</1><245>t <i>x</i></245>\n\n<020>z</020>\n";
  ASSERT_EQ(Run({"load", db, File("t.txt", tagged), "--tagged"}).status, 0);
  auto recs = Records(db);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].fields, (Fields{{245, "\x82\xAA bytes"}}));
  EXPECT_EQ(recs[1].fields, (Fields{{1, "a"}, {245, "t <i>x</i>"}}));
  EXPECT_EQ(recs[2].fields, (Fields{{20, "z"}}));
  // The first line is good but must not be loaded, so the count stays at the three records of the
  // earlier loads.
  const auto bad = Run({"load", db, File("t2.txt", "<1>a</1>\n<245>open\n"), "--tagged"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 2:"), std::string::npos) << bad.err;
  EXPECT_EQ(Records(db).size(), 3u);
}

TEST_F(CliTest, DumpWritesWhatLoadReadsSoThatRecordsSurviveTheRoundTrip) {
  const std::string text =
      "1 one\n245 10^aCaf\xC3\xA9 <b>\n505 a\n+ b\n+\n\n%deleted\n245 gone\n\n%deleted\n\n650  lead blank\n520\n";
  ASSERT_EQ(Run({"load", db, File("in.txt", text)}).status, 0);
  const auto dump = Run({"dump", db});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // The dump is normalised, not a copy of the input: %deleted moves behind the fields and a bare
  // plus gains a blank. Both forms load to the same record, which the comparison below proves.
  EXPECT_EQ(dump.out,
            "# mfn 1\n1 one\n245 10^aCaf\xC3\xA9 <b>\n505 a\n+ b\n+ \n\n"
            "# mfn 2\n245 gone\n%deleted\n\n"
            "# mfn 3\n%deleted\n\n"
            "# mfn 4\n650  lead blank\n520\n\n");
  const std::string copy = tmp.Path() + "/copy";
  ASSERT_EQ(Run({"create", copy}).status, 0);
  ASSERT_EQ(Run({"load", copy, File("dump.txt", dump.out)}).status, 0);
  const auto a = Records(db), b = Records(copy);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].status, b[i].status) << i;
    EXPECT_EQ(a[i].fields, b[i].fields) << i;
  }
  EXPECT_EQ(Run({"dump", db, "--from", "2", "--to", "2"}).out, "# mfn 2\n245 gone\n%deleted\n\n");
  const auto tagged = Run({"dump", db, "--tagged", "--from", "4"});
  EXPECT_EQ(tagged.out, "<650> lead blank</650><520></520>\n");
  // The tagged form has one line per record, so a value with a line break cannot be written in it,
  // and dump must refuse rather than write text that loads differently.
  const auto lineBreak = Run({"dump", db, "--tagged"});
  EXPECT_EQ(lineBreak.status, 1) << "MFN 1 holds CR LF";
  EXPECT_NE(lineBreak.err.find("MFN 1"), std::string::npos);
}

TEST_F(CliTest, CheckAndRepair) {
  ASSERT_EQ(Run({"load", db, File("demo.txt", kExample)}).status, 0);
  auto ok = Run({"check", db});
  EXPECT_EQ(ok.status, 0);
  EXPECT_NE(ok.out.find("ok: next MFN 3, 2 active"), std::string::npos) << ok.out;
  // Each damage: the commands that fail on it, with status 1 and what they say.
  auto fails = [&](const std::vector<std::pair<std::string, std::string>>& commandsAndTexts) {
    // The second string of a pair is the text expected in the error output, not an argument:
    // {"check", "--repair"} runs a plain check that must advise the repair.
    for (const auto& [command, says] : commandsAndTexts) {
      const auto r = Run({command, db});
      EXPECT_EQ(r.status, 1) << command;
      EXPECT_NE(r.err.find(says), std::string::npos) << command << ": " << r.err;
    }
  };

  // The .mst file alone must be enough to make the .xrf again, with both records and all five
  // fields of the first.
  fs::remove(db + ".xrf");
  fails({{"check", "--repair"}, {"dump", "tyxo check --repair"}});
  const auto repaired = Run({"check", db, "--repair"});
  EXPECT_EQ(repaired.status, 0) << repaired.err;
  EXPECT_NE(repaired.out.find("repaired"), std::string::npos);
  const auto recs = Records(db);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].fields.size(), 5u);

  // A cut master file: a clear error, no crash.
  fs::resize_file(db + ".mst", fs::file_size(db + ".mst") - 3);
  fails({{"check", "MFN 2"}, {"dump", "cannot read MFN 2"}});
  EXPECT_EQ(Run({"check", db, "--repair"}).status, 0);
  EXPECT_EQ(Records(db)[1].status, tyxo::kDeleted) << "the damaged record's MFN stays, never written";

  fs::resize_file(db + ".mst", 10);
  fails({{"check", "damaged header"}});
}

TEST_F(CliTest, LocksNamesTheLockedRecordsAndTheirProcess) {
  ASSERT_EQ(Run({"load", db, File("demo.txt", kExample)}).status, 0);
  EXPECT_EQ(Run({"locks", db}).out, "no locks\n");
  // The child sends a byte once it holds the lock, and the read below waits for it, so the locks
  // command cannot run too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The space is opened after the fork so that the lock belongs to the child's process, whose
    // number the output must name. _exit keeps the child from running the exit handlers it
    // inherited from the test program.
    const int s = TyxoNewSpace(TyxoNewApplication());
    if (TyxoSetMasterFile(s, db) != 0 || TyxoReadRecordLocked(s, 0, 2) != 0) _exit(1);
    if (write(ready[1], "L", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const auto locks = Run({"locks", db});
  // The kill comes after the locks command, which needs the owner alive, and gives the child no
  // chance to unlock. Once waitpid returns the process is gone, and the last check shows that its
  // lock went with it.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(locks.status, 0);
  EXPECT_EQ(locks.out, "MFN 2 locked by process " + std::to_string(child) + "\n");
  EXPECT_EQ(Run({"locks", db}).out, "no locks\n");
}

}  // namespace
