// Every include that crosses folders of src/ and tools/ follows the layer order (include_layers.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "include_layers.h"
#include "testkit.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Runs the scan on the real tree, whose root comes from the environment.
TEST(IncludeLayers, TheSourceTreeFollowsTheLayerOrder) {
  const char* root = std::getenv("QUORVEL_SOURCE_DIR");
  // Must stop the test here: the next line builds a std::string from root, which is undefined for
  // a null pointer.
  ASSERT_NE(root, nullptr) << "QUORVEL_SOURCE_DIR names the source tree";
  ASSERT_TRUE(std::filesystem::is_directory(std::string(root) + "/src/platform")) << root;
  const layout::IncludeReport report = layout::CheckIncludes(root);
  // A scan that found no files would report no problems and pass; the lower limit rules that out.
  EXPECT_GT(report.checked, 100);  // the scan read the tree's includes
  EXPECT_TRUE(report.problems.empty()) << "includes against the layer order:\n" << Joined(report.problems);
}

// Tries the rule alone, without files: neighbours in the order both ways, the libraries that stand
// side by side, a folder including itself, the two special folders, and folders without a rank on
// either side.
TEST(IncludeLayers, WhoMayIncludeWhom) {
  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"src/platform", "platform", true},  {"src/platform", "engine", false},
      {"src/engine", "platform", true},    {"src/engine", "db", false},
      {"src/db", "engine", true},          {"src/db", "ui", false},
      {"src/ui", "db", true},              {"src/ui", "app", false},
      {"src/app", "ui", true},             {"src/app", "editor", false},
      {"src/editor", "app", true},         {"src/editor", "marc", false},
      {"src/marc", "editor", true},        {"src/marc", "search", false},
      {"src/search", "defs", false},       {"src/defs", "marc", false},
      {"src/marc", "z3950", false},        {"src/z3950", "marc", true},
      {"src/z3950", "search", true},       {"src/z3950", "z3950", true},
      {"src/main", "z3950", true},         {"src/main", "platform", true},
      {"tools/tyxo", "db", true},          {"tools/tyxo", "platform", true},
      {"tools/tyxo", "ui", false},         {"tools/tyxo", "marc", false},
      {"src/extra", "platform", false},    {"tools/other", "platform", false},
      {"src/editor", "main", false},       {"src/main", "tests", false},
  };
  for (const auto& c : cases) {
    const auto problem = layout::IncludeProblem(c.from, c.to);
    // The reason is printed only if there is one; when a forbidden include is let through, the
    // text after the colon is empty.
    EXPECT_EQ(!problem.has_value(), c.allowed) << c.from << " -> " << c.to << ": " << problem.value_or("");
  }
}

// Builds a small tree in which lines that must be counted, reported or passed over stand next to
// each other, then compares the whole report, wording and order included.
TEST(IncludeLayers, EachIncludeAgainstTheOrderIsReportedByFileAndLine) {
  testkit::TempFolder tree;
  tree.Write("src/platform/files.h", "#pragma once\n");
  tree.Write("src/db/database.cpp",
             "#include \"database.h\"\n"
             "#include \"engine/tyxo.h\"\n"
             "#include \"ui/text.h\"\n");
  tree.Write("src/engine/format/run.cpp",
             "#include <vector>\n"
             "// #include \"app/config.h\" in a comment is no include\n"
             "  #  include \"engine/record.h\"\r\n"
             "#include \"editor/quorvel_view.h\"\r\n");
  tree.Write("src/marc/reader.h", "#include \"search/query.h\"\n");
  tree.Write("src/extra/thing.cpp", "\n#include \"platform/files.h\"\n");
  tree.Write("tools/tyxo/main.cpp", "#include \"db/database.h\"\n#include \"app/config.h\"\n");
  // The editor include is allowed for src/main; yaz is neither a library nor a folder of this
  // tree, so that line is not counted.
  tree.Write("src/main/main.cpp", "#include \"editor/quorvel_doc.h\"\n#include \"yaz/zoom.h\"\n");
  // Would be a problem in a source file, but .txt files are not read.
  tree.Write("src/db/notes.txt", "#include \"app/config.h\"\n");

  const layout::IncludeReport report = layout::CheckIncludes(tree.Path());
  // Two each from db, engine and tools/tyxo, and one each from marc, extra and main: 9, of which 5
  // are reported.
  EXPECT_EQ(report.checked, 9);
  // The problems come in the order of the sorted paths, not in the order in which the files were
  // written above.
  const std::vector<std::string> expected = {
      "src/db/database.cpp:3: #include \"ui/text.h\": db comes before ui in the layer order",
      "src/engine/format/run.cpp:4: #include \"editor/quorvel_view.h\": engine comes before editor in "
      "the layer order",
      "src/extra/thing.cpp:2: #include \"platform/files.h\": src/extra has no place in the layer order",
      "src/marc/reader.h:1: #include \"search/query.h\": marc and search do not use each other",
      "tools/tyxo/main.cpp:2: #include \"app/config.h\": tools/tyxo uses platform, engine and db only",
  };
  EXPECT_EQ(report.problems, expected) << Joined(report.problems);
}

}  // namespace
