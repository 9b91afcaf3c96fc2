#pragma once
// The catalogue the MARC benchmarks work on: an ISO 2709 file read into TaggedRecordText, and
// those texts loaded into an engine database as the import leaves catalogue records (the
// database code page, the leader's positions 05, 06, 07, 17 and 18 in the leader fields under
// kLeaderBase, no leader pseudo-field), with the engine's bulk option; the input file named on a
// benchmark's command line or generated.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench_kit.h"
#include "db/database.h"
#include "engine/tyxo.h"
#include "marc/iso2709_reader.h"
#include "platform/codepage.h"

namespace bench_catalogue {

namespace fs = std::filesystem;

inline constexpr int kLeaderBase = 10000;

// The input of a benchmark: the file named as its first argument, or else 100,000 records
// generated into `folder` by `marc_bench --generate` (found beside the running program). Empty
// (after saying why) when the generator cannot be run.
inline fs::path InputFile(int argc, char** argv, const fs::path& folder) {
  if (argc > 1) return fs::absolute(argv[1]);
  const fs::path input = folder / "generated.mrc";
  const fs::path generator = fs::path(argv[0]).parent_path() / "marc_bench";
  if (bench_kit::TimeProgram({generator.string(), "--generate", input.string(), "100000"}) < 0) {
    std::printf("%s --generate could not be run\n", generator.c_str());
    return {};
  }
  return input;
}

// The file read in blocks and cut at each 0x1D (a record may span two blocks); each record
// turned into TaggedRecordText.
inline std::vector<std::string> ReadIso2709(const fs::path& path) {
  std::vector<std::string> texts;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return texts;
  std::vector<char> block(1 << 20);
  std::string pending;
  for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
    const std::string_view chunk(block.data(), got);
    std::size_t start = 0;
    for (std::size_t end; (end = chunk.find('\x1D', start)) != std::string_view::npos; start = end + 1) {
      if (pending.empty()) {
        texts.push_back(Iso2709ToFieldText(chunk.substr(start, end - start), "3000"));
      } else {
        pending.append(chunk.substr(start, end - start));
        texts.push_back(Iso2709ToFieldText(pending, "3000"));
        pending.clear();
      }
    }
    pending.append(chunk.substr(start));
  }
  std::fclose(file);
  return texts;
}

// The same as TaggedRecordText in the database code page, as the engine loads it.
inline std::string CatalogueText(const std::string& text) {
  static constexpr std::string_view kOpen = "<3000>", kClose = "</3000>";
  std::string leader, rest = text;
  if (text.compare(0, kOpen.size(), kOpen) == 0) {
    const std::size_t end = text.find(kClose);
    if (end != std::string::npos) {
      leader = text.substr(kOpen.size(), end - kOpen.size());
      rest = text.substr(end + kClose.size());
    }
  }
  leader.resize(24, ' ');
  std::string out = platform::AnsiToOem(rest);
  for (int p : {5, 6, 7, 17, 18}) {
    const std::string tag = std::to_string(kLeaderBase + p);
    out += "<" + tag + ">" + leader[static_cast<std::size_t>(p)] + "</" + tag + ">";
  }
  return out;
}

// Loads every text as a new record of the database: the number loaded.
inline std::size_t LoadIntoEngine(CTyxoDatabase& db, const std::vector<std::string>& texts) {
  const int app = TyxoNewApplication();
  TyxoSetAppOption(app, 1);
  std::size_t loaded = 0;
  for (const std::string& t : texts) {
    db.ResetRecord(0);
    if (TyxoLoadRecordText(db.GetSpace(), CatalogueText(t)) == 0 && db.Write(false) == 0) ++loaded;
  }
  if (TyxoSetAppOption(app, 0) != 0) std::printf("warning: the bulk load could not be flushed\n");
  return loaded;
}

}  // namespace bench_catalogue
