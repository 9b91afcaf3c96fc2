// Running formats in their settings: index definitions, the clock, format files, procedures
// written in capitals, and many threads on one compiled format.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "format_fixture.h"
#include "platform/system.h"
#include "testkit.h"

using namespace fmt_test;

namespace {

// With indexDefinition each occurrence ends with CR LF instead of being joined by "; ", and a
// field without a mode comes out as mhl would give it: "Whales, Fiction." and not
// "#0^aWhales^vFiction.". A |...| literal is repeated on each line, while a quoted 'X' comes once,
// before the first.
TEST(FormatRun, IndexDefinitionGivesOneLinePerOccurrence) {
  tyxo::Record r = MobyDick();
  r.fields.push_back({9010, "^aREQ00012^bserver"});
  r.fields.push_back({300, "CHECKS"});
  r.fields.push_back({1, "ocm123"});
  tyxo::fmt::RunOptions fst;
  fst.indexDefinition = true;
  struct Row {
    std::string format, fstOutput, printOutput;
  };
  for (const auto& row : std::vector<Row>{
           {"v650^a", "Whales\r\nSea stories.\r\n", "Whales; Sea stories."},
           {"v650", "Whales, Fiction.\r\nSea stories.\r\n", "#0^aWhales^vFiction.; #0^aSea stories."},
           {"|AU_|v650^a", "AU_Whales\r\nAU_Sea stories.\r\n", "AU_WhalesAU_Sea stories."},
           {"'X'v650^a", "XWhales\r\nSea stories.\r\n", "XWhales; Sea stories."},
           {"(v650^a' ')", "Whales Sea stories. ", "Whales Sea stories. "},  // a group: no lines of its own
           {"mpl,v650^a[2]", "Sea stories.\r\n", "Sea stories."},
           {"v9010^a", "REQ00012\r\n", "REQ00012"},
           {"v300", "CHECKS\r\n", "CHECKS"},
           {"v1", "ocm123\r\n", "ocm123"},
           {"v020", "", ""},
           {"mhl,v100^a,v245^a", "Melville, Herman,\r\nMoby Dick :\r\n", "Melville, Herman,Moby Dick :"},
       }) {
    SCOPED_TRACE(row.format);
    // The option belongs to the run, not to the compile: both lines compile the same text and
    // differ only in what Run is given.
    EXPECT_EQ(Eval(row.format, r, fst), Output(row.fstOutput));
    EXPECT_EQ(Eval(row.format, r), Output(row.printOutput));
  }
}

class FormatClock : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parts have one digit each, so the expected texts also show that they are padded with
    // zeros.
    platform::SetClock([] { return platform::LocalTime{2024, 3, 5, 7, 8, 9, 2}; });
  }
  // The clock is set outside the fixture and would stay for later tests; gtest calls TearDown even
  // when an assertion in the test has failed.
  void TearDown() override { platform::SetClock(nullptr); }
};

TEST_F(FormatClock, DateUsesTheLocalClock) {
  tyxo::Record r = MobyDick();
  EXPECT_EQ(Eval("date", r), Output("20240305 070809"));
  // The date text has 15 bytes: eight of date, a space, six of time. *0.15 takes them all and
  // replace drops the space, which leaves 14 digits; *9.6 below starts just after the space.
  EXPECT_EQ(Eval("replace(s(date)*0.15,' ','')", r), Output("20240305070809"));
  EXPECT_EQ(Eval("date*9.6", r), Output("070809"));
  EXPECT_EQ(Eval("date.8", r), Output("20240305"));
  EXPECT_EQ(Eval("if date*0.4 = '2024' then 'this year' fi", r), Output("this year"));
}

TEST(FormatRun, DateWithTheSystemClockHasItsShape) {
  // Only the shape and the year are compared, as the seconds may move on between this reading and
  // the run.
  platform::LocalTime before = platform::Now();
  Outcome o = Eval("replace(s(date)*0.15,' ','')", MobyDick());
  ASSERT_EQ(o.result, 14);
  for (char c : o.out) EXPECT_TRUE(c >= '0' && c <= '9') << o.out;
  EXPECT_EQ(std::stoi(o.out.substr(0, 4)), before.year);
}

TEST(FormatRun, FormatFileIsReadThroughThePlatformPaths) {
  testkit::TempFolder tmp;
  // The line ends between elements are layout and vanish; the one inside the quotes is part of the
  // literal and is output.
  tmp.Write("c/db/quorvel/print.pft", "'Title: '\r\nv245^a\r\n\r\n'line1\r\nline2'\r\n");
  tmp.Write("c/db/quorvel/bad.pft", "'ok'\r\n bogus(v1)");
  tmp.Write("c/db/quorvel/cond.pft", "v906='a'\r\n");
  tyxo::Record r = MobyDick();
  EXPECT_EQ(Eval("@C:\\db\\quorvel\\print.pft", r), Output("Title: Moby Dick :line1\r\nline2"));
  EXPECT_EQ(Eval("@c:\\DB\\QUORVEL\\PRINT.PFT", r), Output("Title: Moby Dick :line1\r\nline2"));
  EXPECT_EQ(Eval("@C:\\db\\quorvel\\cond.pft", r), Output(""));

  tyxo::fmt::CompileError error;
  EXPECT_EQ(tyxo::fmt::Compile("@C:\\db\\quorvel\\bad.pft", &error), nullptr);
  EXPECT_EQ(error.code, tyxo::fmt::kUnknownName);
  // 'ok' takes 4 bytes, CR LF 2 and the space 1, so bogus starts at byte 7 of the file; the length
  // of the @ path plays no part.
  EXPECT_EQ(error.offset, 7u);  // counted in the file

  for (std::string missing : {"@C:\\db\\quorvel\\none.pft", "@C:\\db\\quorvel", "@", "@Q:\\x.pft"}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(tyxo::fmt::Compile(missing, &error), nullptr);
    EXPECT_EQ(error.code, tyxo::fmt::kFileError);
  }
  // The error is left from the last pass of the loop, so "@Q:\\x.pft" must stay last in the list.
  EXPECT_NE(error.Describe().find("Q:\\x.pft"), std::string::npos) << error.Describe();
}

TEST(FormatRun, StartProcedureInCapitalsProducesUpdateCommands) {
  // Worksheet procedures arrive upper-cased; their output is a field-update command string.
  const std::string d = "\xAA";  // the command delimiter in the database code page
  const std::string procedure =
      "IF A(V20) THEN 'A20" + d + "^A0000" + d + "' FI,\r\n"
      "IF P(V650) THEN 'D650', (|A650" + d + "|V650|" + d + "|) FI,\r\n"
      "IF NOCC(V906) = 1 AND V906 = 'a' THEN 'D906A906" + d + "B" + d + "' FI,\r\n"
      "IF V245^A : 'MOBY' THEN 'A040" + d + "^AQRV^C' MFN(4) '" + d + "' FI";
  Outcome o = Eval(procedure, MobyDick());
  // 'D650' stands before the group and comes once; the two |...| literals inside it wrap each
  // occurrence of 650. MFN(4) writes 7 as 0007.
  EXPECT_EQ(o, Output("A20" + d + "^A0000" + d + "D650A650" + d + "#0^aWhales^vFiction." + d + "A650" + d +
                      "#0^aSea stories." + d + "D906A906" + d + "B" + d + "A040" + d + "^AQRV^C0007" + d));
}

TEST(FormatRun, ManyThreadsRunOneCompiledFormat) {
  // The format switches mode both at the top and inside s(), counts occurrences and loops over a
  // group. If any of that state were kept in the compiled format, threads would disturb each
  // other.
  auto f = tyxo::fmt::Compile(
      "mfn,' ',mhl,\"T: \"v245^a,(|; |+v650^a),if v906:'A' then ' x' fi,f(nocc(v650)*1.5,6,1),"
      "s(mpu,v100^a)*3.5,#");
  ASSERT_NE(f, nullptr);
  std::vector<tyxo::Record> records;
  for (int i = 1; i <= 200; ++i) {
    tyxo::Record r = MobyDick();
    r.mfn = i;
    // Records get 0 to 6 more occurrences, so neighbouring outputs differ and a mix-up between
    // runs shows.
    for (int k = 0; k < i % 7; ++k) r.fields.push_back({650, "#0^aTopic " + std::to_string(i * 10 + k)});
    records.push_back(std::move(r));
  }
  std::vector<std::string> expected(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) tyxo::fmt::Run(*f, records[i], {}, expected[i]);
  // Each thread counts in its own element, so no lock is needed; the counts are read only after
  // the joins.
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while threads start; the rest may be
    // references, since the threads are joined before those go away.
    threads.emplace_back([&, t] {
      std::string out;
      for (int round = 0; round < 50; ++round)
        for (std::size_t i = 0; i < records.size(); ++i) {
          tyxo::fmt::Run(*f, records[i], {}, out);
          mismatches[static_cast<std::size_t>(t)] += out != expected[i];
        }
    });
  }
  for (auto& th : threads) th.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
  // Index 10 is record 11, which has 11 % 7 = 4 more topics, 110 to 113. This makes sure the
  // compared outputs hold real data.
  EXPECT_NE(expected[10].find("Topic 113"), std::string::npos) << expected[10];
}

}  // namespace
