// Conditions standing alone as a whole format, and the same texts inside if (...) then ... fi:
// a text is accepted alone exactly when it is accepted inside the if.
#include <gtest/gtest.h>

#include <vector>

#include "format_fixture.h"

using namespace fmt_test;

namespace {

std::string InsideIf(const std::string& condition) {
  return "if (" + condition + ") then 'OK' else 'BAD'fi";
}

TEST(FormatConditions, AcceptedAloneAndInsideIfAlike) {
  struct Row {
    std::string condition;
    const char* inside;  // what the if outputs
  };
  const std::vector<Row> accepted = {
      {"v906='a'", "OK"},
      {"v906='a' or v906='t'", "OK"},
      {"v906='t'", "BAD"},
      {"V906='A'", "BAD"},  // = keeps case
      {"V906:'A'", "OK"},
      {"p(v245) and a(v020)", "OK"},
      {"not p(v245)", "BAD"},
      {"not p(v020) and v906='a'", "OK"},
      {"v650:'whales'", "OK"},
      {"v650^a='Whales'", "BAD"},  // the whole output: both occurrences
      {"v650^a[1]='Whales'", "OK"},
      {"nocc(v650)=2", "OK"},
      {"nocc(v650)>=3", "BAD"},
      {"val(v245^a)=0", "OK"},
      {"mfn=7", "OK"},
      {"mfn<>7", "BAD"},
      {"size(v245^a)>10 and instr(v245^a,'Dick')=6", "OK"},
      {"(v906='a')", "OK"},
      {"((v906='a'))", "OK"},
      {"v906='a' and (v245:'moby' or p(v020))", "OK"},
      {"'x' < 'y'", "OK"},
      {"s(v906,'b')='ab'", "OK"},
      {"replace(v906,'a','z')='z'", "OK"},
  };
  tyxo::Record r = MobyDick();
  for (const auto& row : accepted) {
    SCOPED_TRACE(row.condition);
    tyxo::fmt::CompileError error;
    auto alone = tyxo::fmt::Compile(row.condition, &error);
    ASSERT_NE(alone, nullptr) << error.Describe();
    std::string out = "stale";
    EXPECT_EQ(tyxo::fmt::Run(*alone, r, {}, out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(Eval(InsideIf(row.condition), r), Output(row.inside));
  }
}

TEST(FormatConditions, RejectedAloneAndInsideIfAlike) {
  const std::vector<std::string> rejected = {
      "v906=",
      "v906='a' or",
      "nocc(v650)",
      "p(v245) = 1",
      "bogus(v1)=1",
      "v906='a' 'b'",
      "v906='a' and nocc(v650)",
      "(v906='a'",
      "v906 == 'a'",
      "not",
      "v906='a' then",
      "'a' + 1 = 2",
  };
  tyxo::Record r = MobyDick();
  for (const auto& condition : rejected) {
    SCOPED_TRACE(condition);
    tyxo::fmt::CompileError alone, inside;
    EXPECT_EQ(tyxo::fmt::Compile(condition, &alone), nullptr);
    EXPECT_EQ(tyxo::fmt::Compile(InsideIf(condition), &inside), nullptr);
    EXPECT_NE(alone.code, 0);
    EXPECT_EQ(alone.code, inside.code) << alone.Describe() << " / " << inside.Describe();
  }
}

TEST(FormatConditions, AFormatTextIsAFormatNotACondition) {
  // Texts that parse as formats output; only texts that do not are taken as conditions.
  tyxo::Record r = MobyDick();
  EXPECT_EQ(Eval("v906", r), Output("a"));
  EXPECT_EQ(Eval("'yes'", r), Output("yes"));
  EXPECT_EQ(Eval("p(v906)", r), Output(""));
  EXPECT_EQ(Eval("v020", r), Output(""));
  EXPECT_EQ(Eval(InsideIf("v906"), r), Output("OK"));  // inside an if a string is a condition
  EXPECT_EQ(Eval(InsideIf("v020"), r), Output("BAD"));
  auto f = tyxo::fmt::Compile("p(v906)");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(tyxo::fmt::IsConditionOnly(*f));
  EXPECT_FALSE(tyxo::fmt::IsConditionOnly(*tyxo::fmt::Compile("v906")));
}

}  // namespace
