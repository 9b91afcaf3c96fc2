// The format a space holds.
#include <gtest/gtest.h>

#include "engine/format/format_state.h"
#include "format_fixture.h"
#include "testkit.h"

using namespace fmt_test;
using tyxo::fmt::FormatState;

namespace {

TEST(FormatState, AFailedCompileNeverShowsThePreviousOutput) {
  tyxo::Record r = MobyDick();
  FormatState state;
  // One byte more than the 32767 passed to Run, for the closing zero.
  char buffer[32768];
  EXPECT_EQ(state.Run(r, buffer, 32767), 0);  // nothing compiled yet: no output
  EXPECT_STREQ(buffer, "");

  EXPECT_EQ(state.Compile("v245^a"), 0);
  EXPECT_EQ(state.Run(r, buffer, 32767), 11);
  EXPECT_STREQ(buffer, "Moby Dick :");

  // The failed compile replaces the good format, so Run returns the compile's code and empties the
  // buffer.
  EXPECT_EQ(state.Compile("bogus(v245)"), tyxo::fmt::kUnknownName);
  EXPECT_EQ(state.LastError().offset, 0u);
  // Run twice to show that reporting the error does not clear it.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(state.Run(r, buffer, 32767), tyxo::fmt::kUnknownName);
    EXPECT_STREQ(buffer, "");
  }
  // The missing file already fails in Compile, not first in Run.
  EXPECT_EQ(state.Compile("@C:\\nowhere\\x.pft"), tyxo::fmt::kFileError);
  EXPECT_EQ(state.Run(r, buffer, 32767), tyxo::fmt::kFileError);

  EXPECT_EQ(state.Compile("v906"), 0);
  EXPECT_EQ(state.Run(r, buffer, 32767), 1);
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(state.LastError().code, 0);
}

TEST(FormatState, RunIntoASmallBufferCopiesWhatFits) {
  FormatState state;
  ASSERT_EQ(state.Compile("v245^a"), 0);
  char buffer[6];
  // The size passed leaves out the closing zero, and the result is the 5 bytes copied, not the
  // full 11.
  EXPECT_EQ(state.Run(MobyDick(), buffer, 5), 5);
  EXPECT_STREQ(buffer, "Moby ");
  std::string out;
  EXPECT_EQ(state.Run(MobyDick(), out), 11);
  EXPECT_EQ(out, "Moby Dick :");
}

}  // namespace
