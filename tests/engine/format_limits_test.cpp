// Output limits and hostile formats: deep nesting, long texts, huge groups, runaway strings.
// Each ends with output or an error code, never with a crash.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "format_fixture.h"

using namespace fmt_test;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(FormatLimits, OutputIsCutAt32767Bytes) {
  tyxo::Record r = MobyDick();
  // Occurrences are joined with "; ", so the field gives 4 * 10003 + 3 * 2 = 40018 bytes and the
  // cut falls before 'tail'.
  for (int i = 0; i < 4; ++i) r.fields.push_back({500, std::string(10000, 'x') + "END"});
  Outcome o = Eval("v500,'tail'", r);
  EXPECT_EQ(o.result, 32767);
  ASSERT_EQ(o.out.size(), 32767u);
  EXPECT_EQ(o.out.substr(10000, 5), "END; ");
  EXPECT_EQ(o.out.find("tail"), std::string::npos);

  // Exactly the limit is not a cut; one more byte is.
  r.fields.push_back({501, std::string(32767, 'y')});
  EXPECT_EQ(Eval("v501", r).result, 32767);
  o = Eval("v501,'z'", r);
  EXPECT_EQ(o.result, 32767);
  EXPECT_EQ(o.out.back(), 'y');
}

TEST(FormatLimits, ThousandNestedIfsRun) {
  // The record has a 245 and no 020, so the first text goes down through every then and the second
  // through every else.
  std::string text = Repeat("if p(v245) then ", 1000) + "'deep'" + Repeat(" fi", 1000);
  EXPECT_EQ(Eval(text, MobyDick()), Output("deep"));
  std::string elses = Repeat("if p(v020) then 'no' else ", 1000) + "'last'" + Repeat(" fi", 1000);
  EXPECT_EQ(Eval(elses, MobyDick()), Output("last"));
}

// The last two texts are unclosed and wrong at any depth; what counts there is that the parser
// returns an error before the stack runs out.
TEST(FormatLimits, NestingBeyondTheLimitIsASyntaxError) {
  for (const std::string& text : {
           Repeat("if p(v245) then ", 20000) + "'x'" + Repeat(" fi", 20000),
           "if " + std::string(30000, '(') + "p(v245)" + std::string(30000, ')') + " then 'x' fi",
           Repeat("not ", 8000) + "p(v245)",
           "f(" + Repeat("-", 16000) + "1,0,0)",
           Repeat("s(", 10000) + "v245" + std::string(10000, ')'),
           std::string(32768, '('),
           "if " + std::string(32768, '('),
       }) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(Eval(text, MobyDick()).result, tyxo::fmt::kSyntaxError);
  }
}

TEST(FormatLimits, TheDeepestAcceptedFormatsFitASmallThreadStack) {
  // Compiling and running recurse once per nesting level; at the limit that must stay far
  // below the 8 MB stacks of the program's threads.
  const int n = tyxo::fmt::kMaxNesting - 10;
  struct Job {
    std::string text;
    Outcome outcome;
  };
  std::vector<Job> jobs = {
      {Repeat("if p(v245) then ", n) + "'deep'" + Repeat(" fi", n), {}},
      {"if " + std::string(n, '(') + "p(v245)" + std::string(n, ')') + " then 'x' fi", {}},
      {Repeat("not ", n) + "p(v245)", {}},
      {Repeat("s(", n / 2) + "v906" + std::string(n / 2, ')'), {}},
      {"f(" + Repeat("size(s(f(", n / 5) + "1" + Repeat(",0,0)))", n / 5) + ",0,0)", {}},
  };
  for (auto& job : jobs) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Half the stack of the program's threads. An overflow would crash the test program, not fail
    // an expectation.
    pthread_attr_setstacksize(&attr, 4u << 20);
    pthread_t thread;
    // pthread_create takes a plain function pointer, so the lambda captures nothing and gets its
    // job through the argument. The join comes before the outcome is read.
    auto body = [](void* p) -> void* {
      auto* j = static_cast<Job*>(p);
      j->outcome = Eval(j->text, MobyDick());
      return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
  }
  EXPECT_EQ(jobs[0].outcome, Output("deep"));
  EXPECT_EQ(jobs[1].outcome, Output("x"));
  // A condition alone outputs nothing; result 0 still shows that it compiled, as an error would
  // give its code.
  EXPECT_EQ(jobs[2].outcome, Output(""));
  EXPECT_EQ(jobs[3].outcome, Output("a"));
  EXPECT_EQ(jobs[4].outcome, Output("1"));
}

TEST(FormatLimits, LongFlatFormatsRun) {
  // 32 KB of elements, and 32 KB of one condition.
  std::string text = Repeat("v245^a,' ',", 3000);
  ASSERT_GE(text.size(), 32768u);
  Outcome o = Eval(text, MobyDick());
  EXPECT_EQ(o.result, 32767);
  EXPECT_EQ(o.out.substr(0, 24), "Moby Dick : Moby Dick : ");
  // Just the last operand is true, so the whole chain has to be evaluated to find it.
  std::string cond = "if " + Repeat("v906='x' or ", 2800) + "v906='a' then 'found' fi";
  ASSERT_GE(cond.size(), 32768u);
  EXPECT_EQ(Eval(cond, MobyDick()), Output("found"));
  std::string sum = "f(" + Repeat("1+", 16000) + "1,0,0)";  // long chains make no deep trees
  EXPECT_EQ(Eval(sum, MobyDick()), Output("16001"));
  std::string mixed = "if " + Repeat("p(v906) and not v906='x' or ", 1200) + "p(v020) then 'yes' fi";
  EXPECT_EQ(Eval(mixed, MobyDick()), Output("yes"));
}

TEST(FormatLimits, GroupsOverTenThousandOccurrences) {
  tyxo::Record r = MobyDick();
  for (int i = 0; i < 12000; ++i) r.fields.push_back({651, "#0^aTerm " + std::to_string(i)});
  EXPECT_EQ(Eval("f(nocc(v651),0,0)", r), Output("12000"));
  Outcome o = Eval("(v651^a/)", r);
  EXPECT_EQ(o.result, 32767);
  EXPECT_EQ(o.out.substr(0, 16), "Term 0\r\nTerm 1\r\n");
  // A body that outputs nothing still visits every occurrence.
  EXPECT_EQ(Eval("(if v651:'zzz' then 'x' fi)", r), Output(""));
  // The terms count from 0 and iocc from 1, so "Term 11999" is occurrence 12000.
  EXPECT_EQ(Eval("(if v651^a='Term 11999' then f(iocc,0,0) fi)", r), Output("12000"));
  tyxo::fmt::RunOptions fst;
  // As an index definition, a plain selector puts its occurrences on separate lines instead of
  // joining them with "; ".
  fst.indexDefinition = true;
  o = Eval("v651^a", r, fst);
  EXPECT_EQ(o.result, 32767);
  EXPECT_EQ(o.out.substr(0, 16), "Term 0\r\nTerm 1\r\n");
}

TEST(FormatLimits, RunawayStringsStayBounded) {
  std::string text = "'x'";
  // Each level makes the string four times as long: 4^8 = 65536 is past the limit after eight
  // levels, and forty unbounded would exhaust memory.
  for (int i = 0; i < 40; ++i) text = "replace(" + text + ",'x','xxxx')";
  Outcome o = Eval(text, MobyDick());
  EXPECT_EQ(o.result, 32767);
  EXPECT_EQ(o.out, std::string(32767, 'x'));
  // The huge counts still fit a signed 32-bit int, so it is the output limit that stops them.
  EXPECT_EQ(Eval("f(1," + std::to_string(1000000000) + ",0)", MobyDick()).result, 32767);
  EXPECT_EQ(Eval("x2000000000", MobyDick()).result, 32767);
}

TEST(FormatLimits, ARunThatNeedsTooMuchWorkEndsWithAnInternalError) {
  tyxo::Record r = MobyDick();
  r.fields.push_back({999, std::string(60000, 'w')});
  for (int i = 0; i < 10000; ++i) r.fields.push_back({651, "t"});
  std::string out = "stale";
  // The group runs once per 651, 10000 times, and each pass asks for two copies of a 60000-byte
  // field, about 1.2 GB in all. The size is not 0, so nothing is output and the output limit
  // cannot end the run.
  auto f = tyxo::fmt::Compile("(if size(s(v999[1],v999[1],v651)) = 0 then 'x' fi)");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(tyxo::fmt::Run(*f, r, {}, out), tyxo::fmt::kInternalError);
  EXPECT_EQ(out, "");
}

}  // namespace

namespace {

TEST(FormatLimits, SizeCountsAWholeFieldPastTheLongestStringValue) {
  tyxo::Record r = MobyDick();
  // 70000 is past both 32767 and 65535, so a size taken from a cut string or kept in 16 bits would
  // show.
  r.fields.push_back({500, std::string(70000, 'x')});
  r.fields.push_back({501, std::string(40000, 'a')});
  r.fields.push_back({501, std::string(40000, 'b')});
  EXPECT_EQ(Eval("f(size(v500),0,0)", r), Output("70000"));
  EXPECT_EQ(Eval("f(size(v501),0,0)", r), Output("80002")) << "two occurrences and \"; \" between them";
}

}  // namespace
