// Packed posting blocks and term lists.
#include <gtest/gtest.h>

#include "engine/index/posting_codec.h"

namespace {

using tyxo::ix::Posting;

// Sends postings and terms through their packed forms and back, then gives the decoders damaged
// bytes, which they must refuse by returning false. The postings are in ascending order and reach
// up to mfn 2147483647 and id 65535. DecodeBlockMfns reads the same block but gives each mfn once,
// and an empty id list means no filter.
TEST(IndexCodec, BlocksRoundTripAndDamageIsDetected) {
  std::vector<Posting> ps = {{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 40, 3, 1}, {130, 0, 1, 1}, {2147483647, 65535, 200, 9}};
  std::string data = tyxo::ix::EncodeBlock(ps);
  std::vector<Posting> back;
  ASSERT_TRUE(tyxo::ix::DecodeBlock(data, back));
  EXPECT_EQ(back, ps);

  std::vector<int> mfns;
  ASSERT_TRUE(tyxo::ix::DecodeBlockMfns(data, {}, mfns));
  EXPECT_EQ(mfns, (std::vector<int>{1, 130, 2147483647}));
  mfns.clear();
  // The ids are the second number of a posting: 40 keeps mfn 1, 0 keeps 130, and 2147483647 drops
  // out with its id 65535.
  std::vector<int> ids = {0, 40};
  ASSERT_TRUE(tyxo::ix::DecodeBlockMfns(data, ids, mfns));
  EXPECT_EQ(mfns, (std::vector<int>{1, 130}));

  for (size_t cut = 1; cut < data.size(); ++cut) {
    std::vector<Posting> part;
    std::string truncated = data.substr(0, cut);
    // A block cut anywhere but at a posting boundary is refused.
    if (tyxo::ix::DecodeBlock(truncated, part)) {
      // A cut at a boundary is a valid shorter block, so encoding its postings again must give the
      // same bytes.
      EXPECT_EQ(tyxo::ix::EncodeBlock(part), truncated);
    }
  }
  back.clear();
  EXPECT_FALSE(tyxo::ix::DecodeBlock(std::string(12, '\xFF'), back));
}

TEST(IndexCodec, TermListsShareTheirPrefixes) {
  std::vector<std::string> terms = {"", "SMITH", "SMITH, JOHN", "SMITHSON", "\xFF\xFF"};
  std::string data = tyxo::ix::EncodeTermList(terms);
  // The terms hold 26 bytes; sharing SMITH twice leaves 16, plus the lengths.
  EXPECT_LT(data.size(), 30u);
  std::vector<std::string> back;
  ASSERT_TRUE(tyxo::ix::DecodeTermList(data, back));
  EXPECT_EQ(back, terms);
  back.clear();
  EXPECT_FALSE(tyxo::ix::DecodeTermList("\x05\x01" "A", back));  // shares more than there is
}

}  // namespace
