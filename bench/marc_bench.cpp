// MARC codec throughput.
//
//   marc_bench [file.mrc]
//   marc_bench --generate file.mrc [count]     (writes the generated file and stops)
//
// Reads an ISO 2709 file (without an argument, generates one of 100,000 records in a temporary
// folder first) and turns every record into TaggedRecordText. The texts are then loaded twice:
// into records in memory, and into an engine database in the temporary folder (bulk option, as
// the tools load), and each set is written back as ISO 2709 and as MARCXML; the engine's writes
// read every record from the master file. Records per second are printed for each step, and the
// reading step is compared with `yaz-marcdump -n` parsing the same file in the same run, and the
// MARCXML written from the engine with `yaz-marcdump -f CP1252 -t UTF-8 -o marcxml` converting it.
// Every step is run three times and the best run counts.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench_kit.h"
#include "marc_catalogue.h"
#include "db/database.h"
#include "engine/tyxo.h"
#include "marc/database_record_source.h"
#include "marc/iso2709_reader.h"
#include "marc/iso2709_writer.h"
#include "marc/marcxml.h"
#include "marc/tagged_record_source.h"
#include "platform/codepage.h"

namespace {

namespace fs = std::filesystem;
using namespace bench_kit;

using bench_catalogue::kLeaderBase;
using bench_catalogue::LoadIntoEngine;
using bench_catalogue::ReadIso2709;

// A bibliographic record of typical size: control fields, then 10 to 40 data fields.
std::string GenerateRecord(std::mt19937& rng, int n) {
  auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static constexpr std::string_view kText =
      "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:-/()'&"
      "\xE9\xE8\xFC\xF6\xE4\xE7\xF1\x80\x93\x94";
  auto text = [&](int lo, int hi) {
    std::string s;
    for (int i = number(lo, hi); i > 0; --i) s += kText[static_cast<std::size_t>(number(0, kText.size() - 1))];
    return s;
  };
  std::vector<std::pair<int, std::string>> fields = {
      {1, "bench" + std::to_string(n)},
      {5, "20240101123456.0"},
      {8, "240101s2024    xx            000 0 eng d"}};
  int tag = 10;
  for (int i = number(8, 30); i > 0 && tag < 990; --i) {
    tag += number(0, 40);
    std::string data = "10";
    for (int s = number(1, 3); s > 0; --s) data += std::string("\x1F") + static_cast<char>('a' + number(0, 5)) + text(4, 40);
    fields.push_back({std::min(tag, 999), data});
  }
  std::string directory, data;
  char entry[16];
  for (const auto& [t, content] : fields) {
    std::snprintf(entry, sizeof entry, "%03d%04zu%05zu", t, content.size() + 1, data.size());
    directory += entry;
    data += content + '\x1E';
  }
  char leader[32];
  std::snprintf(leader, sizeof leader, "%05zunam  22%05zu a 4500", 24 + directory.size() + 1 + data.size() + 1,
                24 + directory.size() + 1);
  return leader + directory + '\x1E' + data + '\x1D';
}

void Generate(const fs::path& path, int records) {
  std::mt19937 rng(2709);
  std::ofstream out(path, std::ios::binary);
  for (int i = 1; i <= records; ++i) {
    const std::string r = GenerateRecord(rng, i);
    out.write(r.data(), static_cast<std::streamsize>(r.size()));
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the import leaves in a catalogue record: the database code page, the leader's positions
// 05, 06, 07, 17 and 18 in the leader fields, no leader pseudo-field.
tyxo::Record LoadRecord(const std::string& text) {
  std::optional<tyxo::Record> parsed = ParseTaggedRecordText(platform::AnsiToOem(text));
  tyxo::Record record;
  if (!parsed) return record;
  std::string leader;
  for (auto& f : parsed->fields) {
    if (f.tag == 3000)
      leader = f.data;
    else
      record.fields.push_back(std::move(f));
  }
  leader.resize(24, ' ');
  for (int p : {5, 6, 7, 17, 18}) record.fields.push_back({kLeaderBase + p, std::string(1, leader[p])});
  return record;
}

// Writes every record that `each` presents (it calls its argument with each record's source)
// into the file.
template <class EachSource>
std::size_t WriteAll(EachSource each, bool xml, const fs::path& path) {
  MarcExportChoices choices;
  choices.leaderBase = kLeaderBase;
  choices.leader08 = " ";
  choices.leader09 = xml ? "a" : " ";
  choices.leader19 = " ";
  choices.marcXml = xml;
  Iso2709Writer writer(choices);
  std::ofstream file(path, std::ios::binary);
  std::string out;
  if (xml) out = std::string(MarcXmlCollection::Declaration()) + std::string(MarcXmlCollection::StartTag());
  std::size_t written = 0;
  each([&](MarcRecordSource& source) {
    source.SortFields();
    written += writer.WriteRecord(source, out).Ok();
    if (out.size() > (1u << 20)) {
      file.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  });
  if (xml) out += MarcXmlCollection::EndTag();
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string_view(argv[1]) == "--generate") {
    Generate(argv[2], argc > 3 ? std::atoi(argv[3]) : 100000);
    return 0;
  }
  const fs::path folder = fs::temp_directory_path() / ("marc_bench." + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::path input;
  if (argc > 1) {
    input = argv[1];
  } else {
    input = folder / "generated.mrc";
    const auto start = Clock::now();
    Generate(input, 100000);
    std::printf("generated %s (%.1f MB) in %.2f s\n", input.c_str(), fs::file_size(input) / 1e6, Seconds(start));
  }

  std::vector<std::string> texts;
  Timed("read ISO 2709 into TaggedRecordText", [&] {
    texts = ReadIso2709(input);
    return texts.size();
  });

  const double yaz = BestProgramTime({"yaz-marcdump", "-n", input.string()});
  if (yaz >= 0)
    Report("yaz-marcdump -n (same file)", texts.size(), yaz);
  else
    std::printf("yaz-marcdump -n could not be run\n");

  std::vector<tyxo::Record> records;
  Timed("load texts into in-memory records", [&] {
    records.clear();
    records.reserve(texts.size());
    for (const std::string& t : texts) records.push_back(LoadRecord(t));
    return records.size();
  });
  auto inMemory = [&](auto&& write) {
    for (const tyxo::Record& r : records) {
      TaggedRecordSource source(r);
      write(source);
    }
  };
  Timed("write ISO 2709 from memory", [&] { return WriteAll(inMemory, false, folder / "memory.mrc"); });
  Timed("write MARCXML from memory", [&] { return WriteAll(inMemory, true, folder / "memory.xml"); });

  CTyxoDatabase db;
  const std::string dbName = (folder / "bench").string();
  // Each run loads into the database emptied anew.
  Timed("load texts into an engine database",
        [&]() -> std::size_t { return db.Create(dbName, false) == 0 ? LoadIntoEngine(db, texts) : 0; });
  if (db.Open(dbName) != 1 || db.GetLastMfn() != static_cast<int>(texts.size())) {
    std::printf("the engine database %s could not be loaded\n", dbName.c_str());
    fs::remove_all(folder);
    return 1;
  }
  const int lastMfn = db.GetLastMfn();
  auto fromEngine = [&](auto&& write) {
    DatabaseRecordSource source(db);
    for (int mfn = 1; mfn <= lastMfn; ++mfn)
      if (db.Read(mfn, false) == 0) write(source);
  };
  Timed("write ISO 2709 from the engine", [&] { return WriteAll(fromEngine, false, folder / "engine.mrc"); });
  const double ours = Timed("write MARCXML from the engine", [&] { return WriteAll(fromEngine, true, folder / "engine.xml"); });
  db.Close();
  // The peer turns the same records into MARCXML, converting Windows-1252 to UTF-8 as we do.
  const double peer = BestProgramTime({"yaz-marcdump", "-f", "CP1252", "-t", "UTF-8", "-o", "marcxml", input.string()});
  const double plain = BestProgramTime({"yaz-marcdump", "-o", "marcxml", input.string()});
  if (peer > 0) {
    Report("yaz-marcdump -f CP1252 -t UTF-8 -o marcxml", texts.size(), peer);
    if (plain > 0) Report("yaz-marcdump -o marcxml (no conversion)", texts.size(), plain);
    std::printf("MARCXML from the engine: %.2f x the converting peer (goal: at most 0.8)\n", ours / peer);
  } else {
    std::printf("yaz-marcdump -o marcxml could not be run\n");
  }

  std::printf("output: %.1f MB ISO 2709, %.1f MB MARCXML; engine database %.1f MB\n",
              fs::file_size(folder / "engine.mrc") / 1e6, fs::file_size(folder / "engine.xml") / 1e6,
              fs::file_size(dbName + ".mst") / 1e6);
  const std::string fromMemory = ReadFile(folder / "memory.mrc");
  if (ReadFile(folder / "engine.mrc") != fromMemory || ReadFile(folder / "engine.xml") != ReadFile(folder / "memory.xml"))
    std::printf("warning: the engine's output differs from the output of the in-memory records\n");
  if (argc <= 1 && fromMemory != ReadFile(input))
    std::printf("warning: the ISO 2709 written back differs from the generated file\n");
  fs::remove_all(folder);
  return 0;
}
