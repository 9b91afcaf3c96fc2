// CTyxoDatabase's formats on a real database: the compiled format of the space, format errors as
// message texts, and worksheet procedures applied as field update commands.
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/format_outcome.h"
#include "db/message_table.h"
#include "engine/tyxo.h"
#include "testkit.h"

namespace {

// Each test starts with record 1 in the space: one field 245 and two of 650. The stored text
// carries indicators and subfield codes, so expected values show whether a format or a raw read
// produced them.
struct DatabaseFormatTest : ::testing::Test {
  testkit::TempFolder tmp;
  CTyxoDatabase db;

  void SetUp() override {
    // Each text contains its own key, so a test can tell which message an error was turned into.
    for (int k : {190, 192, 193, 203}) Messages().SetText(k, "message " + std::to_string(k));
    ASSERT_EQ(db.Create(tmp.Path() + "/cat", false), 0);
    db.ResetRecord(0);
    db.AddField(245, "10^aMoby Dick :^bor the whale");
    db.AddField(650, "#0^aWhales");
    db.AddField(650, "#0^aSea stories");
    ASSERT_EQ(db.Write(false), 0);
  }
  void TearDown() override {
    Messages().Clear();
    TyxoDeleteApplication(TyxoNewApplication());
  }
  std::string Field(int tag, int occ = 1) {
    char buffer[1024];
    // An absent field, an empty one and an error all come back as an empty string. The size passed
    // leaves a byte for the terminator.
    return db.GetField(tag, 0, occ, buffer, sizeof buffer - 1) > 0 ? buffer : "";
  }
};

TEST_F(DatabaseFormatTest, EvalFormatGivesTheOutputOrTheErrorsText) {
  struct Case {
    std::string format;
    int result;
    std::string out;
  };
  const Case cases[] = {
      {"mhl,v245^a", 11, "Moby Dick :"},
      {"v999", 0, ""},
      {"if v245 : 'Moby' then fi", 0, ""},  // a condition: no output
      {"", 0, ""},
      {"v245^a,'", -1, "message 190"},                    // -503
      {"nosuch(v245)", -1, "message 193"},                // -504
      {"@C:\\formats\\missing.pft", -1, "message 192"},  // -507
      {"f(v245,3,0)", -1, "message 193"},                 // -209
  };
  for (const Case& c : cases) {
    // The old content must be replaced even when there is no output, so a caller never sees text
    // left from an earlier call.
    std::string out = "stale";
    // The result is the length of the output, 11 for "Moby Dick :", or 0 without output. Engine
    // errors all become -1, with the message in out.
    EXPECT_EQ(db.EvalFormat(c.format, out), c.result) << c.format;
    EXPECT_EQ(out, c.out) << c.format;
  }
}

TEST_F(DatabaseFormatTest, AFailedCompileMakesTheNextRunFailInsteadOfRunningTheFormatBefore) {
  std::string out;
  ASSERT_EQ(db.SetFormat("v650^a"), 0);
  // The two occurrences are joined by "; ", so the length is 6 + 2 + 11 = 19.
  EXPECT_EQ(db.FormatToString(0, out), 19);
  EXPECT_EQ(out, "Whales; Sea stories");
  EXPECT_EQ(db.SetFormat("v650^a,nosuch(v1)"), tyxo::kFormatUnknown);
  // The second run shows that the failure stays with the space until another format is compiled,
  // and is not used up by the first run.
  for (int run = 0; run < 2; ++run) {
    out = "stale";
    EXPECT_EQ(db.FormatToString(0, out), tyxo::kFormatUnknown);
    EXPECT_EQ(out, "");
  }
  // A copy shares the space, and so the compiled format.
  CTyxoDatabase copy = db;
  ASSERT_EQ(copy.SetFormat("'x'"), 0);
  EXPECT_EQ(db.FormatToString(0, out), 1);
  EXPECT_EQ(out, "x");
}

TEST_F(DatabaseFormatTest, AProcedureWrittenInCapitalsChangesTheRecordAsItsCommandsSay) {
  // The format produces "D650/1A500|Moby Dick : (Sea stories)|". The first command deletes
  // occurrence 1 of field 650, the second adds a field 500 whose text stands between the bars. An
  // empty result means success.
  EXPECT_EQ(db.RunProcFormat("MHL,'D650/1','A500|',V245^A,' (',V650^A[LAST],')|'"), "");
  EXPECT_EQ(db.GetOccurrenceCount(650), 1);
  EXPECT_EQ(Field(650), "#0^aSea stories");
  EXPECT_EQ(Field(500), "Moby Dick : (Sea stories)");
  EXPECT_EQ(db.RunProcFormat("'D500 S'"), "") << "blanks between commands";
  EXPECT_EQ(db.GetOccurrenceCount(500), 0);
}

TEST_F(DatabaseFormatTest, AProcedureThatFailsChangesNothingAndSaysWhy) {
  // A failed compile is left in the space on purpose. If the empty procedure were compiled, it
  // would replace that state and the run below would no longer fail.
  ASSERT_EQ(db.SetFormat("nosuch(v1)"), tyxo::kFormatUnknown);
  EXPECT_EQ(db.RunProcFormat(""), "") << "an empty procedure";
  std::string out;
  EXPECT_EQ(db.FormatToString(0, out), tyxo::kFormatUnknown) << "the empty procedure did not reach the engine";

  const struct {
    const char* procedure;
    const char* message;
  } cases[] = {
      {"'D650','X1'", "message 203"},  // malformed update commands: -401, nothing applied
      {"'D650", "message 190"},
      {"@C:\\nowhere.pft", "message 192"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db.RunProcFormat(c.procedure), c.message) << c.procedure;
    // Both occurrences must remain even where a valid D650 comes before the malformed X1: no
    // command is applied unless the whole list can be read.
    EXPECT_EQ(db.GetOccurrenceCount(650), 2) << c.procedure;
  }
}

TEST(FormatErrorText, EveryFormatAndCommandCodeHasItsText) {
  for (int k : {190, 192, 193, 203}) Messages().SetText(k, "message " + std::to_string(k));
  struct Row {
    int code;
    std::optional<std::string> text;
  };
  for (const auto& row : std::vector<Row>{{-209, "message 193"},
                                          {-301, "Ctyxo Low Level Error Trap"},
                                          {-401, "message 203"},
                                          {-503, "message 190"},
                                          {-504, "message 193"},
                                          {-507, "message 192"},
                                          {-603, std::nullopt},
                                          {0, std::nullopt},
                                          {12, std::nullopt}}) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(FormatErrorText(row.code), row.text);
  }
  Messages().Clear();
}

}  // namespace
