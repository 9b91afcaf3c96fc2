#include <gtest/gtest.h>

#include <map>

#include "search/set_references.h"

namespace {

// Set 1 was typed as "a", set 2 as "b + #1" (stored expanded), set 3 as a quoted term.
const std::map<int, std::string> kHistory = {{1, "a"}, {2, "b + ( a )"}, {3, "\"x+y\""}};

std::optional<std::string> Lookup(int n) {
  auto it = kHistory.find(n);
  if (it == kHistory.end()) return std::nullopt;
  return it->second;
}

struct Case {
  const char* typed;
  const char* expanded;
};

TEST(SetReferences, ExpandInParenthesesAndEndAtTheLastDigit) {
  const Case cases[] = {
      {"#2 * c", "( b + ( a ) ) * c"},  // the reference keeps its meaning beside a tighter operator
      {"( #1 )", "( ( a ) )"},
      {"(#1)", "(( a ))"},              // the closing parenthesis stays, the text stays balanced
      {"#1", "( a )"},                  // a reference at the end of the text
      {"#1+#3", "( a )+( \"x+y\" )"},
      {"#12", ""},                      // no set 12: nothing
      {"c + #9", "c + "},
      {"#1abc", "( a )abc"},
      {"#", "#"},                       // "#" without a digit is text
      {"# 1", "# 1"},
      {"C#1", "C( a )"},
      {"\"#1\" + #1", "\"#1\" + ( a )"},  // nothing expands inside quotes
      {"\"say \"\"#1\"\"\" * #1", "\"say \"\"#1\"\"\" * ( a )"},  // doubled quotes stay inside
      {"#0001", "( a )"},
      {"#99999999999999999999", ""},    // a number past any set saturates and names none
      {"", ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> out = ExpandSetReferences(c.typed, Lookup);
    ASSERT_TRUE(out.has_value()) << c.typed;
    EXPECT_EQ(*out, c.expanded) << c.typed;
  }
}

TEST(SetReferences, ExpansionPastTheLimitIsRefused) {
  const std::string big(20000, 'x');
  auto lookup = [&](int n) -> std::optional<std::string> {
    if (n == 1) return big;
    return std::nullopt;
  };
  EXPECT_TRUE(ExpandSetReferences("#1", lookup).has_value());
  EXPECT_FALSE(ExpandSetReferences("#1 + #1", lookup).has_value());
  // Exactly at the limit still runs; one byte more does not.
  EXPECT_TRUE(ExpandSetReferences(std::string(kMaxExpandedQuery, 'q'), lookup).has_value());
  EXPECT_FALSE(ExpandSetReferences(std::string(kMaxExpandedQuery + 1, 'q'), lookup).has_value());
  EXPECT_EQ(ExpandSetReferences("#1", lookup, 10), std::nullopt);
}

}  // namespace
