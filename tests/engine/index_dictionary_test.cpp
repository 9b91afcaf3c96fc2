// Walking the dictionary: seek, next, previous, the past-the-end position, postings.
#include "index_test_support.h"

namespace {

using namespace indextest;
using tyxo::ix::kEndOfDictionary;
using tyxo::ix::Posting;

// Moves through the sorted terms of a small index with the position that a space keeps. SeekTerm
// sets the position, NextTerm and PrevTerm move it, and CurrentTerm and GetPostings read at it, so
// the order of calls matters in each test. A step returns the number of postings of the term it
// lands on, or kEndOfDictionary. The fixture's three records give APPLE 1, BANANA 3 and CHERRY 1.
class IndexDictionary : public IndexTest {
 protected:
  void SetUp() override {
    WriteFst("1 0 v1\n2 0 v2\n");
    source.Add(MakeRecord({{1, "banana"}, {1, "apple"}}));
    source.Add(MakeRecord({{1, "cherry"}, {2, "banana"}}));
    source.Add(MakeRecord({{1, "banana"}}));
    IndexAll();
  }
  // Where a step lands: the term and its count, or "-701".
  std::string Landed(int rc) {
    // The step has already run as the caller's argument, so CurrentTerm gives the term it reached.
    return rc == kEndOfDictionary ? "-701" : Space().CurrentTerm() + " " + std::to_string(rc);
  }
};

TEST_F(IndexDictionary, SeekFindsTheFirstTermAtOrAfterTheFoldedKey) {
  struct Case {
    const char* key;
    const char* landed;
  } cases[] = {{"", "APPLE 1"},          {"a", "APPLE 1"},       {"apple", "APPLE 1"}, {"APPLEA", "BANANA 3"},
               {"banana", "BANANA 3"}, {"BANANAS", "CHERRY 1"}, {"cherry", "CHERRY 1"}, {"d", "-701"}};
  for (const auto& c : cases) EXPECT_EQ(Landed(Space().SeekTerm(c.key)), c.landed) << c.key;
}

TEST_F(IndexDictionary, SeekNextPrevLandsOnTheTermFound) {
  // The database object's seek: Seek, Next, Prev, and the result of Prev.
  struct Case {
    const char* key;
    const char* landed;
  } cases[] = {{"", "APPLE 1"},     {"APPLE", "APPLE 1"},   {"b", "BANANA 3"}, {"bz", "CHERRY 1"},
               {"CHERRY", "CHERRY 1"}, {"zzz", "CHERRY 1"}};
  for (const auto& c : cases) {
    // The result is ignored because a seek past the end still sets a position: after "zzz" Next
    // stays at the end and Prev comes back to CHERRY.
    Space().SeekTerm(c.key);
    Space().NextTerm();
    EXPECT_EQ(Landed(Space().PrevTerm()), c.landed) << c.key;
  }
}

TEST_F(IndexDictionary, WalksBothWaysThroughTheEnds) {
  std::vector<std::string> steps;
  steps.push_back(Landed(Space().SeekTerm("")));
  for (int i = 0; i < 4; ++i) steps.push_back(Landed(Space().NextTerm()));
  // The two steps past the end do not add up: one Prev is enough to return to CHERRY.
  for (int i = 0; i < 4; ++i) steps.push_back(Landed(Space().PrevTerm()));
  steps.push_back(Landed(Space().NextTerm()));  // from before the first term
  EXPECT_EQ(steps, (std::vector<std::string>{"APPLE 1", "BANANA 3", "CHERRY 1", "-701", "-701", "CHERRY 1",
                                             "BANANA 3", "APPLE 1", "-701", "APPLE 1"}));
}

TEST_F(IndexDictionary, StepsSeeTermsThatLeftMeanwhile) {
  ASSERT_EQ(Space().SeekTerm("apple"), 1);
  // BANANA keeps its count of 3, since record 2 still has it in field 2.
  source.Put(2, MakeRecord({{2, "banana"}}));  // cherry goes
  auto other = NewSpace();
  ASSERT_EQ(other->IndexRecord(source, 2), 0);
  // The first space still stands on APPLE and must read the dictionary afresh, not from what it
  // saw at the seek.
  EXPECT_EQ(Landed(Space().NextTerm()), "BANANA 3");
  EXPECT_EQ(Landed(Space().NextTerm()), "-701");
  EXPECT_EQ(Landed(Space().PrevTerm()), "BANANA 3");
}

TEST_F(IndexDictionary, AnEmptyDictionaryIsPastTheEndEverywhere) {
  // On an existing index this removes the terms that SetUp put in.
  ASSERT_EQ(Space().CreateInvertedFile(), 0);
  EXPECT_EQ(Space().SeekTerm(""), kEndOfDictionary);
  EXPECT_EQ(Space().NextTerm(), kEndOfDictionary);
  EXPECT_EQ(Space().PrevTerm(), kEndOfDictionary);
}

TEST_F(IndexDictionary, KeysUseAtMost30Bytes) {
  std::string thirty(30, 'K');
  source.Add(MakeRecord({{1, thirty + "EXTRA"}}));  // cut to 30 when indexed
  source.Add(MakeRecord({{1, thirty + "!"}}));
  ASSERT_EQ(Space().IndexRecord(source, 4), 0);
  ASSERT_EQ(Space().IndexRecord(source, 5), 0);
  EXPECT_EQ(Landed(Space().SeekTerm(std::string(40, 'k'))), thirty + " 2");
  // Uncut, this key would sort after the stored term and land past the end; cut to 30 bytes it
  // equals the term.
  EXPECT_EQ(Landed(Space().SeekTerm(thirty + "Z")), thirty + " 2");
}

TEST_F(IndexDictionary, PostingsComeMfnFirstInOrder) {
  ASSERT_EQ(Space().SeekTerm("banana"), 3);
  std::vector<Posting> ps;
  ASSERT_EQ(Space().GetPostings(1, 10, ps), 3);
  EXPECT_EQ(ps, (std::vector<Posting>{{1, 1, 1, 1}, {2, 2, 1, 1}, {3, 1, 1, 1}}));
  // The arguments are the first posting, counted from 1, and the most to return. The vector is
  // refilled, not appended to.
  ASSERT_EQ(Space().GetPostings(2, 1, ps), 1);
  EXPECT_EQ(ps, (std::vector<Posting>{{2, 2, 1, 1}}));
  EXPECT_EQ(Space().GetPostings(4, 1, ps), 0);
  Space().SeekTerm("zzz");
  // Past the end there is no current term, hence no postings.
  EXPECT_EQ(Space().GetPostings(1, 10, ps), 0);
}

TEST_F(IndexDictionary, NonAsciiTermsFollowUnsignedByteOrder) {
  ASSERT_EQ(Space().CreateInvertedFile(), 0);
  // The records are numbered from 1 again, which the searches at the end rely on.
  source.Clear();
  // CP850: 0x81 u-diaeresis folds to 0x9A, 0x80 is C-cedilla, 0xE1 sharp s, 0xFF a blank.
  for (std::string t : {"\xFF", "z", "\x81" "ber", "\xE1", "\x80" "a", "A", "\xFF\xFF", "~"})
    source.Add(MakeRecord({{1, t}}));
  IndexAll();
  std::vector<std::string> terms;
  for (auto& [term, n] : Dictionary()) terms.push_back(term);
  // Compared as signed chars, the bytes from 0x80 up would sort before "A".
  EXPECT_EQ(terms, (std::vector<std::string>{"A", "Z", "~", "\x80" "A", "\x9A" "BER", "\xE1", "\xFF", "\xFF\xFF"}));
  EXPECT_EQ(Landed(Space().SeekTerm("\x9A")), "\x9A" "BER 1");
  EXPECT_EQ(Landed(Space().SeekTerm("\xFF\xFF\xFF")), "-701");
  EXPECT_EQ(Landed(Space().PrevTerm()), "\xFF\xFF 1");
  // The prefix search finds both terms that begin with 0xFF, from the first and the seventh
  // record.
  EXPECT_EQ(Find("\xFF$"), (std::vector<int>{1, 7}));
  EXPECT_EQ(Find("\x81" "BER"), (std::vector<int>{3}));
}

}  // namespace
