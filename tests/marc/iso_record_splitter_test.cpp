// Cutting a stream of ISO 2709 bytes into records.
#include <gtest/gtest.h>

#include "marc/iso_record_splitter.h"
#include "marc_fixtures.h"

namespace {

// Collects what the splitter hands out, so that tests can feed it bytes and compare the resulting
// records. The splitter gets its input in pieces of any size and calls back once per record,
// without the terminator; it cuts only and does not check the shape. HasIso2709Shape is the
// separate check for that and is tested on its own at the end. The callback copies each view into
// a string and holds a pointer to its object, so a Collected must not be copied or moved.
struct Collected {
  std::vector<std::string> records;
  IsoRecordSplitter splitter{[this](std::string_view r) { records.emplace_back(r); }};
};

// The result carries no record terminator; each test adds 0x1D where it wants a record to end.
std::string Record(const std::string& title) {
  return marcfix::Iso(marcfix::kLeader, {{"001", "n1"}, {"245", "10\x1F" "a" + title}});
}

}  // namespace

TEST(IsoRecordSplitter, WholeRecordsOutThePartialLastDropped) {
  const std::string a = Record("A"), b = Record("B");
  const std::string input = a + "\x1D" + b + "\x1D" + Record("C").substr(0, 40);
  // The same records whatever the sizes of the pieces the stream comes in.
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, input.size()}) {
    // A new collector for each piece size, so nothing left over from the cut-off third record
    // reaches the next round.
    Collected c;
    for (std::size_t at = 0; at < input.size(); at += piece) c.splitter.Feed(std::string_view(input).substr(at, piece));
    EXPECT_EQ(c.records, (std::vector<std::string>{a, b})) << "pieces of " << piece;
    EXPECT_EQ(c.splitter.TooLong(), 0);
  }
}

TEST(IsoRecordSplitter, FillersBeforeALeaderAreDroppedAndFillerPiecesAreNoRecords) {
  const std::string a = Record("A"), b = Record("B");
  Collected c;
  c.splitter.Feed("\r\n" + a + "\x1D\n\n  \t" + b + "\x1D\r\n\x1D\x1D\x1A\x1D\x1A\r\n");
  EXPECT_EQ(c.records, (std::vector<std::string>{a, b}));
}

TEST(IsoRecordSplitter, FillersInsideARecordStay) {
  // Only the bytes before the leader are fillers; a record's own blanks are its data.
  const std::string a = Record("A  \r\n");
  Collected c;
  c.splitter.Feed(a + "\x1D");
  EXPECT_EQ(c.records, std::vector<std::string>{a});
}

TEST(IsoRecordSplitter, ARecordTooLongIsDiscardedToTheNextTerminator) {
  const std::string a = Record("A"), b = Record("B");
  const std::string longest(IsoRecordSplitter::kMaxRecordLength - 1, 'x');  // 99,999 with its terminator
  Collected c;
  c.splitter.Feed(a + "\x1D");
  // The limit is passed before any terminator has come. The "tail" fed next still belongs to the
  // same record and is dropped with it, so TooLong rises by one only.
  for (int i = 0; i < 50; ++i) c.splitter.Feed(std::string(2100, 'y'));  // 105,000 bytes in pieces
  c.splitter.Feed("tail of the long one\x1D" + longest + "\x1D" + b + "\x1D");
  ASSERT_EQ(c.records.size(), 3u);
  EXPECT_EQ(c.records[0], a);
  // A run of "x" is no MARC record, yet it is delivered: only its length matters here.
  EXPECT_EQ(c.records[1].size(), longest.size());
  EXPECT_EQ(c.records[2], b);
  EXPECT_EQ(c.splitter.TooLong(), 1);
}

TEST(IsoRecordSplitter, EndlessInputWithoutTerminatorIsCountedOnce) {
  Collected c;
  const std::string block(1 << 16, 'z');
  for (int i = 0; i < 100; ++i) c.splitter.Feed(block);  // 6.5 MB, never held
  // The first terminator merely ends the discarded input; the record after it must come out whole.
  c.splitter.Feed("\x1D" + Record("After") + "\x1D");
  EXPECT_EQ(c.records, std::vector<std::string>{Record("After")});
  EXPECT_EQ(c.splitter.TooLong(), 1);
}

TEST(Iso2709Shape, RecordsAndPiecesThatAreNone) {
  const std::string good = Record("A");
  std::string wrongLength = good;  // stated length merely wrong: still a record
  wrongLength.replace(0, 5, "00999");
  std::string wrongBase = good;
  // Positions 12 to 16 hold the base address. The value may be wrong, but it has to be digits, as
  // the "x" at position 14 shows.
  wrongBase.replace(12, 5, "00030");
  std::string blankLength = good;
  blankLength.replace(0, 5, "  123");
  std::string letterBase = good;
  letterBase[14] = 'x';
  std::string terminatorInLeader = good;
  terminatorInLeader[20] = '\x1E';
  const struct {
    const char* what;
    std::string piece;
    bool shape;
  } cases[] = {
      {"a well-formed record", good, true},
      {"a wrong record length", wrongLength, true},
      {"a wrong base address", wrongBase, true},
      {"blanks in the record length", blankLength, false},
      {"a letter in the base address", letterBase, false},
      {"shorter than a leader", good.substr(0, 20), false},
      {"a leader and no directory terminator", good.substr(0, 30), false},
      {"an empty directory", good.substr(0, 24) + "\x1E" "abc\x1E", false},
      {"a directory shorter than one entry", good.substr(0, 24) + "2450005\x1E" "ab\x1E", false},
      {"a field terminator inside the leader", terminatorInLeader, false},
      {"text pasted by mistake", "Dear colleague, please find the records attached below.", false},
  };
  // The leader takes 24 bytes and a directory entry 12, so a cut at 30 leaves six directory bytes
  // and no terminator, and "2450005" is five short of an entry.
  for (const auto& c : cases) EXPECT_EQ(HasIso2709Shape(c.piece), c.shape) << c.what;
}
