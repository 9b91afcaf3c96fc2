// The engine at catalogue scale, whole processes side by side with SQLite in the same run:
//
//   catalogue_bench [records] [--folder DIR] [--keep] [--only load|reindex|update]
//
// Generates the records (1,000,000 by default; catalogue_records.h) into DIR (a temporary folder
// unless given; the text is kept and reused when DIR already holds it), then measures
//   - `tyxo load` of the text against `sqlite3` importing the same records (`.import`);
//   - `tyxo reindex` against FTS5 indexing the same text (a contentless table, as the inverted
//     file holds no record text): wall time, CPU time, peak memory, the size of the index;
//   - one-record index updates on the full index: back to back, and paced 50 ms apart.
// Every figure is printed with the peer's where there is one. Nothing is deleted with --keep.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue_records.h"
#include "run_program.h"
#include "engine/tyxo.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace benchdata;

void Row(const char* what, const ProcessCost& c) {
  if (!c.ok) {
    std::printf("%-34s failed\n", what);
    return;
  }
  std::printf("%-34s wall %7.2f s  CPU %7.2f s  peak %7.0f MiB\n", what, c.wall, c.cpu, c.peakMiB);
}

double MegaBytes(const std::vector<std::string>& paths) {
  std::uintmax_t total = 0;
  for (const auto& p : paths)
    if (fs::exists(p)) total += fs::file_size(p);
  return static_cast<double>(total) / 1e6;
}

std::string TyxoTool() {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tools" / "tyxo" / "tyxo").string();
}

// The records as `tyxo load` text and as SQLite's ASCII import form (unit separator between
// columns, record separator between rows): the id and the field contents joined by blanks.
void Generate(int count, const std::string& text, const std::string& ascii) {
  Rng rng{0x9E3779B97F4A7C15ull};
  Vocab vocab(rng);
  std::ofstream t(text, std::ios::binary), a(ascii, std::ios::binary);
  std::string out, row;
  for (int mfn = 1; mfn <= count; ++mfn) {
    const tyxo::Record r = MakeRecord(mfn, rng, vocab);
    row = std::to_string(mfn) + '\x1F';
    for (const auto& f : r.fields) {
      out += std::to_string(f.tag) + ' ' + f.data + '\n';
      row += f.data + ' ';
    }
    out += '\n';
    row.back() = '\x1E';
    a << row;
    if (out.size() > (1u << 20)) {
      t << out;
      out.clear();
    }
  }
  t << out;
}

struct Latencies {
  std::vector<double> ms;
  void Print(const char* what) {
    std::sort(ms.begin(), ms.end());
    const auto over = std::count_if(ms.begin(), ms.end(), [](double m) { return m > 10; });
    std::printf("%-34s median %6.2f ms  p99 %6.2f ms  max %7.2f ms  %.1f %% over 10 ms  (%zu updates)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), 100.0 * over / ms.size(), ms.size());
  }
};

// One-record index updates: a record's title changes and its index entry follows.
void Updates(const std::string& base, int records) {
  const int app = TyxoNewApplication();
  const int s = TyxoNewSpace(app);
  if (TyxoSetMasterFile(s, base) != 0 || TyxoSetFst(s, "@" + base) < 0 || TyxoSetIndexAux(s, "@" + base) < 0 ||
      TyxoSetInvertedFile(s, base) != 0) {
    std::printf("updates: the database cannot be opened: %s\n", TyxoLastMessage(s).c_str());
    return;
  }
  Rng rng{12345};
  Vocab vocab(rng);
  auto one = [&](int i, Latencies& out) {
    const int mfn = 1 + rng.Below(records);
    if (TyxoReadRecordLocked(s, 0, mfn) < 0) return;
    TyxoReplaceField(s, 0, 245, 1, "10^a" + Words(rng, vocab, 6) + " update" + std::to_string(i));
    if (TyxoWriteRecordUnlock(s, 0) != 0) return;
    const auto start = Clock::now();
    if (TyxoIndexRecord(s, mfn) != 0) std::printf("update of MFN %d failed: %s\n", mfn, TyxoLastMessage(s).c_str());
    out.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  };
  Latencies backToBack, paced;
  for (int i = 0; i < 1000; ++i) one(i, backToBack);
  backToBack.Print("index update, back to back");
  for (int i = 0; i < 200; ++i) {
    one(1000 + i, paced);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  paced.Print("index update, 50 ms apart");
  TyxoDeleteSpace(s);
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000000;
  std::string folder, only;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (a == "--keep") {
      keep = true;
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else {
      count = std::atoi(a.c_str());
    }
  }
  const bool ownFolder = folder.empty();
  if (ownFolder) folder = (fs::temp_directory_path() / ("catalogue_bench." + std::to_string(getpid()))).string();
  fs::create_directories(folder);
  const std::string text = folder + "/catalogue.txt", ascii = folder + "/catalogue.asc";
  const std::string base = folder + "/db", peer = folder + "/peer.db", fts = folder + "/fts.db";
  const std::string tyxo = TyxoTool();
  if (!fs::exists(text) || !fs::exists(ascii)) {
    const auto start = Clock::now();
    Generate(count, text, ascii);
    std::printf("generated %d records (%.0f MB of text) in %.1f s\n", count, MegaBytes({text}),
                std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::printf("%u CPUs\n", std::thread::hardware_concurrency());
  // Each step starts with nothing of the steps before it left to write back: the kernel's
  // writeback of a gigabyte of generated text would otherwise throttle the writes measured.
  sync();

  if (only.empty() || only == "load") {
    fs::remove(base + ".mst");
    fs::remove(base + ".xrf");
    RunProgram({tyxo, "create", base});
    const ProcessCost ours = RunProgram({tyxo, "load", base, text});
    fs::remove(peer);
    const ProcessCost theirs = RunProgram({"sqlite3", peer, "CREATE TABLE records(id INTEGER PRIMARY KEY, text TEXT)",
                                           ".import --ascii " + ascii + " records"});
    Row("tyxo load", ours);
    Row("sqlite3 .import (same records)", theirs);
    if (ours.ok && theirs.ok) std::printf("load: %.2f x the import (goal: at most 1.2)\n", ours.wall / theirs.wall);
  }
  if (only.empty() || only == "reindex") {
    {
      std::ofstream fst(base + ".fst", std::ios::binary);
      fst << kIndexDefinition;
      std::ofstream stw(base + ".stw", std::ios::binary);
      for (const char* w : kStop) stw << w << "\r\n";
    }
    for (const char* companion : {".ix", ".ix-wal", ".ix-shm"}) fs::remove(base + companion);
    sync();
    const ProcessCost ours = RunProgram({tyxo, "reindex", base});
    fs::remove(fts);
    const ProcessCost theirs =
        RunProgram({"sqlite3", fts, "ATTACH '" + peer + "' AS p", "CREATE VIRTUAL TABLE fts USING fts5(text, content='')",
                    "INSERT INTO fts(rowid, text) SELECT id, text FROM p.records"});
    Row("tyxo reindex", ours);
    Row("FTS5 (same text, contentless)", theirs);
    std::printf("inverted file %.0f MB, FTS5 %.0f MB (goal: under 250 MB at 1M)\n",
                MegaBytes({base + ".ix", base + ".ix-wal"}), MegaBytes({fts, fts + "-wal"}));
    if (fs::exists(base + ".ix-rebuild")) std::printf("warning: the rebuild left its temporary folder behind\n");
  }
  sync();
  if (only.empty() || only == "update") Updates(base, count);
  if (ownFolder && !keep) fs::remove_all(folder);
  return 0;
}
