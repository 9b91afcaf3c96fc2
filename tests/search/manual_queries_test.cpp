// The example queries of the manual (data/help/manual.htm) run in the search window on the demo
// catalogue, in the order the manual gives them, and find what the manual says.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/codepage.h"
#include "search/busqueda_view.h"
#include "search/search_form.h"
#include "search/search_session.h"
#include "search_app_fixture.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"

namespace {

// One row of the manual's query table: the query, the number of records and, if given, their MFNs.
struct Example {
  std::string query;           // Windows-1252, as typed
  int hits = 0;
  std::vector<std::string> mfns;  // empty when the text names none
};

// The ampersand entity is replaced last: "&amp;lt;" must end as "&lt;", and replacing it first
// would turn it into "<".
std::string Unescape(std::string text) {
  for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), c);
  }
  return text;
}

std::vector<Example> ManualExamples() {
  // Without the variable the manual is looked for below the current directory. If it cannot be
  // read the page is empty and no examples result, which the size check in the test catches.
  const char* src = std::getenv("QUORVEL_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/data/help/manual.htm");
  std::stringstream page;
  page << in.rdbuf();
  const std::string text = page.str();
  // Group 1 is the query, 2 the count and 4 the MFN list. Group 3 is optional; when it is absent
  // group 4 is an empty string, so mfns stays empty.
  const std::regex row(R"re(<td class="query"><code>(.*?)</code></td><td class="finds">(\d+) records?(: MFN ([0-9, ]+))?)re");
  std::vector<Example> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
    Example e;
    // The page is UTF-8, while the search window takes its text in Windows-1252.
    e.query = platform::Utf8ToWin1252(Unescape((*it)[1].str()));
    e.hits = std::stoi((*it)[2].str());
    std::stringstream list((*it)[4].str());
    for (std::string mfn; std::getline(list, mfn, ',');) {
      mfn.erase(0, mfn.find_first_not_of(' '));
      mfn.erase(mfn.find_last_not_of(' ') + 1);
      if (!mfn.empty()) e.mfns.push_back(mfn);
    }
    out.push_back(e);
  }
  return out;
}

// The MFNs of every page of hits, paging on with ">>".
std::vector<std::string> AllHitMfns(const searchfx::SearchApp& s, int hits) {
  std::vector<std::string> mfns;
  for (int page = 0; page * 10 < hits; ++page) {
    // The first page is already shown after the search, so 25 hits need two presses for three
    // pages.
    if (page > 0) s.Press(form135::kNextPage);
    for (const std::string& row : s.Rows()) {
      const std::string mfn = row.substr(0, row.find('|'));
      // A row without an MFN is an unused one and is left out.
      if (!mfn.empty()) mfns.push_back(mfn);
    }
  }
  return mfns;
}

TEST(ManualQueries, EveryExampleFindsWhatTheManualSays) {
  const std::vector<Example> examples = ManualExamples();
  // Without this check a page that matches no rows would let the loop below pass without running a
  // query.
  ASSERT_GE(examples.size(), 10u);
  // One window serves the whole list, so the search history carries over from one example to the
  // next.
  searchfx::SearchApp s{searchfx::SearchApp::Demo{}};
  s.Start();
  ASSERT_TRUE(ui::Router().Execute(ui::cmd::kSearchButton));
  ASSERT_NE(s.SearchView(), nullptr);
  for (const Example& e : examples) {
    s.Search(e.query);
    EXPECT_EQ(s.SearchView()->Session().HitCount(), e.hits) << e.query;
    if (!e.mfns.empty()) {
      // The order counts too: the MFNs must come in the order the manual prints them.
      EXPECT_EQ(AllHitMfns(s, e.hits), e.mfns) << e.query;
    }
  }
}

}  // namespace
