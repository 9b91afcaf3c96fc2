// MARC codec throughput.
//
//   marc_bench [file.mrc]
//   marc_bench --generate file.mrc [count]     (writes the generated file and stops)
//
// Reads an ISO 2709 file (without an argument, generates one of 100,000 records in a temporary
// folder first), turns every record into TaggedRecordText, loads the texts into records, and
// writes them back as ISO 2709 and as MARCXML, printing records per second for each step. The
// reading step is compared with `yaz-marcdump -n` parsing the same file in the same run; each of
// the two is run three times and the best run counts.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

#include "marc/iso2709_reader.h"
#include "marc/iso2709_writer.h"
#include "marc/marcxml.h"
#include "marc/tagged_record_source.h"
#include "platform/codepage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLeaderBase = 10000;
constexpr int kRuns = 3;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Report(const char* step, std::size_t records, double seconds) {
  std::printf("%-44s %9zu records %8.3f s %12.0f records/s\n", step, records, seconds,
              seconds > 0 ? static_cast<double>(records) / seconds : 0.0);
}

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

// The file read in blocks and cut at each 0x1D (a record may span two blocks); each record
// turned into TaggedRecordText.
std::vector<std::string> ReadIso2709(const fs::path& path) {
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

// Wall time of one run of a program; -1 when it cannot be started or fails.
double TimeProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = Seconds(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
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

std::size_t WriteAll(const std::vector<tyxo::Record>& records, bool xml, const fs::path& path) {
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
  for (const tyxo::Record& r : records) {
    TaggedRecordSource source(r);
    source.SortFields();
    written += writer.WriteRecord(source, out).Ok();
    if (out.size() > (1u << 20)) {
      file.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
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
  double best = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    texts = ReadIso2709(input);
    const double s = Seconds(start);
    if (run == 0 || s < best) best = s;
  }
  Report("read ISO 2709 into TaggedRecordText", texts.size(), best);

  double yaz = -1;
  for (int run = 0; run < kRuns; ++run) {
    const double s = TimeProgram({"yaz-marcdump", "-n", input.string()});
    if (s >= 0 && (yaz < 0 || s < yaz)) yaz = s;
  }
  if (yaz >= 0)
    Report("yaz-marcdump -n (same file)", texts.size(), yaz);
  else
    std::printf("yaz-marcdump -n could not be run\n");

  auto start = Clock::now();
  std::vector<tyxo::Record> records;
  records.reserve(texts.size());
  for (const std::string& t : texts) records.push_back(LoadRecord(t));
  Report("load texts into in-memory records", records.size(), Seconds(start));
  std::printf("(the engine is not on this branch: loading into an engine database is skipped;\n"
              " the in-memory records stand in for it)\n");

  start = Clock::now();
  std::size_t n = WriteAll(records, false, folder / "out.mrc");
  Report("write ISO 2709", n, Seconds(start));
  start = Clock::now();
  n = WriteAll(records, true, folder / "out.xml");
  Report("write MARCXML", n, Seconds(start));
  std::printf("output: %.1f MB ISO 2709, %.1f MB MARCXML\n", fs::file_size(folder / "out.mrc") / 1e6,
              fs::file_size(folder / "out.xml") / 1e6);
  if (argc <= 1 && ReadFile(folder / "out.mrc") != ReadFile(input))
    std::printf("warning: the ISO 2709 written back differs from the generated file\n");
  fs::remove_all(folder);
  return 0;
}
