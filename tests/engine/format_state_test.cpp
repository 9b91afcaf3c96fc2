// The format a space holds, and the database object's side of format errors.
#include <gtest/gtest.h>

#include <vector>

#include "engine/format/format_outcome.h"
#include "engine/format/format_state.h"
#include "format_fixture.h"
#include "testkit.h"

using namespace fmt_test;
using tyxo::fmt::FormatCalls;
using tyxo::fmt::FormatState;

namespace {

// Puts the number into the text, so an expected "message 193" shows which message was asked for.
std::string Message(int k) { return "message " + std::to_string(k); }

// A failed compile replaces the format held before it. Runs then return the compile's code and
// empty the buffer until another compile succeeds.
TEST(FormatState, AFailedCompileNeverShowsThePreviousOutput) {
  tyxo::Record r = MobyDick();
  FormatState state;
  char buffer[32768];
  // The size passed leaves out the closing zero, so the buffer is one byte larger than 32767.
  EXPECT_EQ(state.Run(r, buffer, 32767), 0);  // nothing compiled yet: no output
  EXPECT_STREQ(buffer, "");

  EXPECT_EQ(state.Compile("v245^a"), 0);
  EXPECT_EQ(state.Run(r, buffer, 32767), 11);
  EXPECT_STREQ(buffer, "Moby Dick :");

  EXPECT_EQ(state.Compile("bogus(v245)"), tyxo::fmt::kUnknownName);
  EXPECT_EQ(state.LastError().offset, 0u);
  // Run twice, because the first run must not use up the error.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(state.Run(r, buffer, 32767), tyxo::fmt::kUnknownName);
    EXPECT_STREQ(buffer, "");
  }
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
  // The result is the number of bytes copied, 5, not the 11 the format outputs; the closing zero
  // takes the sixth byte. The string overload below returns the whole text.
  EXPECT_EQ(state.Run(MobyDick(), buffer, 5), 5);
  EXPECT_STREQ(buffer, "Moby ");
  std::string out;
  EXPECT_EQ(state.Run(MobyDick(), out), 11);
  EXPECT_EQ(out, "Moby Dick :");
}

// The engine calls of a database object, on a real format state; field updates are recorded
// (the command interpreter belongs to the record store).
struct Space {
  tyxo::Record record = MobyDick();
  FormatState formats;
  std::vector<std::string> updates;
  // What the update call returns; a negative code makes the procedure fail after its format has
  // run well.
  int updateResult = 0;
  int compiles = 0;
  // The calls hold a pointer to this Space, so it must outlive them and stay where it is. Their
  // order is compile, run, update.
  FormatCalls Calls() {
    return {[this](std::string_view text) { ++compiles; return formats.Compile(text); },
            [this](char* buffer, int size) { return formats.Run(record, buffer, size); },
            [this](std::string_view commands) {
              // Copied into a string, as the view need not stay valid after the call.
              updates.emplace_back(commands);
              return updateResult;
            }};
  }
};

TEST(FormatOutcome, EvalFormatTurnsErrorCodesIntoTexts) {
  // Nothing is written to the folder, so the @ row finds no file.
  testkit::TempFolder tmp;
  Space space;
  struct Row {
    std::string format;
    int result;
    std::string out;
  };
  // An error gives -1 and its message takes the place of the output; a good run gives the length.
  // Unknown names and type errors share message 193.
  for (const auto& row : std::vector<Row>{
           {"v245^a", 11, "Moby Dick :"},
           {"v020", 0, ""},
           {"v906='a'", 0, ""},
           {"", 0, ""},
           {"@C:\\missing.pft", -1, "message 192"},
           {"v245^a,'", -1, "message 190"},
           {"bogus(v1)", -1, "message 193"},
           {"f('x',1,0)", -1, "message 193"},
           {"replace(s(date)*0.15,' ','')", 14, ""},
       }) {
    SCOPED_TRACE(row.format);
    std::string out = "stale";
    EXPECT_EQ(tyxo::fmt::EvalFormat(row.format, space.Calls(), Message, out), row.result);
    // A row with a positive result but no text, the date one, is checked by length alone, since
    // its text changes with the clock.
    if (row.result > 0 && row.out.empty()) {
      EXPECT_EQ(out.size(), static_cast<std::size_t>(row.result));  // the clock's text
    } else {
      EXPECT_EQ(out, row.out);
    }
  }
}

TEST(FormatOutcome, ErrorTextTable) {
  struct Row {
    int code;
    std::optional<std::string> text;
  };
  // No text means that the code is not reported as a format error. That covers results of 0 and
  // above, but also -603, so a negative code alone does not promise a text. -301 has a fixed text
  // that does not come from Message.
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
    EXPECT_EQ(tyxo::fmt::FormatErrorText(row.code, Message), row.text);
  }
}

// An empty return means success. Otherwise it is the message, whether the compile or the update
// failed.
TEST(FormatOutcome, RunProcFormatAppliesTheOutputAsCommands) {
  Space space;
  EXPECT_EQ(tyxo::fmt::RunProcFormat("", space.Calls(), Message), "");
  EXPECT_EQ(space.compiles, 0);  // an empty procedure never reaches the engine
  EXPECT_TRUE(space.updates.empty());

  EXPECT_EQ(tyxo::fmt::RunProcFormat("IF A(V20) THEN 'A20|^A0000|' FI", space.Calls(), Message), "");
  EXPECT_EQ(space.updates, std::vector<std::string>{"A20|^A0000|"});

  space.updateResult = -401;  // malformed commands
  EXPECT_EQ(tyxo::fmt::RunProcFormat("'A20'", space.Calls(), Message), "message 203");

  // The two procedures above were both recorded, the one whose update failed too, so the list is
  // emptied before checking that nothing is added.
  space.updates.clear();
  space.updateResult = 0;
  EXPECT_EQ(tyxo::fmt::RunProcFormat("IF BOGUS(V1) THEN 'D1' FI", space.Calls(), Message), "message 193");
  EXPECT_TRUE(space.updates.empty());  // a failed format applies nothing
  EXPECT_EQ(tyxo::fmt::RunProcFormat("V20 = 'X'", space.Calls(), Message), "");
  // A lone condition compiles and outputs nothing, so the update call is made with an empty
  // string, unlike for the empty procedure, which makes no call.
  EXPECT_EQ(space.updates, std::vector<std::string>{""});
}

}  // namespace
