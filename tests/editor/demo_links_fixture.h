#pragma once
// The demo catalogue of the installation data with its linked databases as its quorvel2.cip
// gives them: the code tables CODES, the name authorities NAMES and the punctuation rules DOTS=.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "catalog_fixture.h"

namespace fixture {

struct DemoWithLinks {
  DemoWithLinks() {
    const char* src = std::getenv("QUORVEL_SOURCE_DIR");
    const std::string data = std::string(src ? src : ".") + "/data/";
    const std::string base = cat.tmp.Path() + "/c/cat/";
    for (const auto& [db, source, fst] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"codes/codes", "codes/codes.txt", "codes/codes.fst"},
             {"names/names", "names/names.txt", "names/names.fst"},
             {"demo/quorvel/punct", "demo/punct.txt", ""}}) {
      std::filesystem::create_directories(std::filesystem::path(base + db).parent_path());
      Tyxo({"create", base + db});
      Tyxo({"load", base + db, data + source});
      if (fst.empty()) continue;
      std::filesystem::copy_file(data + fst, base + db + ".fst");
      Tyxo({"reindex", base + db});
    }
    DbProfile().linked = {{"CODES", "C:\\CAT\\CODES\\CODES"}, {"NAMES", "C:\\CAT\\NAMES\\NAMES"}};
    DbProfile().DOTS = "C:\\cat\\demo\\quorvel\\punct";
  }
  Catalog cat{DemoSources{}};
};

}  // namespace fixture
