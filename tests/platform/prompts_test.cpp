/*
 * Tests the test kit itself: scripted prompts must answer in order and report both surplus and
 * missing prompts, and the clock, computer name and program exit must be replaceable and go back
 * to their defaults when given nullptr.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/prompts.h"
#include "platform/system.h"
#include "testkit.h"

TEST(ScriptedPrompts, AnswersFromTheQueueAndRecordsTexts) {
  testkit::ScriptedPrompts prompts;
  prompts.ExpectMessage("Save", platform::IDNO).ExpectFileDialog("C:\\x.par");
  EXPECT_EQ(platform::ShowMessage("Save the record?", platform::MB_YESNOCANCEL), platform::IDNO);
  EXPECT_EQ(platform::GetPrompts().FileDialog({}), "C:\\x.par");
  EXPECT_EQ(prompts.Shown(), std::vector<std::string>{"Save the record?"});
  EXPECT_TRUE(prompts.AllConsumed());
}

TEST(ScriptedPrompts, AnUnexpectedPromptFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        testkit::ScriptedPrompts prompts;
        EXPECT_EQ(platform::ShowMessage("Surprise", platform::MB_YESNO), platform::IDNO);
      },
      "Unexpected prompt");
  // The failure is raised by the destructor, so the object has to live and die inside the inner
  // braces, where the macro can catch it.
  EXPECT_NONFATAL_FAILURE(
      {
        testkit::ScriptedPrompts prompts;
        prompts.ExpectMessage("never shown");
      },
      "never came");
}

TEST(System, ClockHostAndExitAreInjectable) {
  platform::SetClock([] { return platform::LocalTime{2026, 12, 18, 9, 5, 7, 5}; });
  EXPECT_EQ(platform::Now().minute, 5);
  platform::SetClock(nullptr);
  EXPECT_GE(platform::Now().year, 2024);
  platform::SetComputerName([] { return std::string("DESK1"); });
  EXPECT_EQ(platform::ComputerName(), "DESK1");
  platform::SetComputerName(nullptr);
  EXPECT_FALSE(platform::ComputerName().empty());
  testkit::ExitTrap trap;
  try {
    // The trap turns the exit into an exception; FAIL is reached only if the call returns.
    platform::ExitProgram(-1);
    FAIL() << "ExitProgram returned";
  } catch (const testkit::ExitCalled& e) {
    EXPECT_EQ(e.code, -1);
  }
}
