// MARC export throughput.
//
//   marc_export_bench [file.mrc]
//
// Loads an ISO 2709 file (100,000 generated records without an argument, written first with
// `marc_bench --generate`, found beside this program) into a catalogue database on a drive C:
// mapped into a temporary folder, then exports the whole catalogue as the export dialog's Start
// Export does: as ISO 2709 and as MARCXML, each run writing the file (the previous one kept as
// .bkp), recording the export in the catalogue's settings file and packing the file into a zip
// archive. The time to the written file and the time with the archive are printed, and compared
// with yaz-marcdump writing the same records from the input file in the same run (ISO 2709 with
// `-o marc`, MARCXML with `-f CP1252 -t UTF-8 -o marcxml`, each into a file). Every step runs
// three times and the best run counts.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "marc/marc_export.h"
#include "marc_catalogue.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using namespace bench_kit;

namespace {

struct ExportTimes {
  double written = -1;  // to the closed output file
  double packed = -1;   // with the bookkeeping and the archive
  int exported = 0;
};

ExportTimes TimeExport(const char* name, bool xml, int last) {
  MarcExportRequest request;
  request.catalogue = "C:\\cat\\bench";
  request.settingsFile = "C:\\cat\\quorvel\\quorvel2.cip";
  request.from = 1;
  request.to = last;
  request.dateTag = "005";
  request.outputBase = "C:\\cat\\bench";
  request.choices.leaderBase = bench_catalogue::kLeaderBase;
  request.choices.leader08 = " ";
  request.choices.leader09 = xml ? "a" : " ";
  request.choices.leader19 = " ";
  request.choices.marcXml = xml;
  ExportTimes best;
  for (int run = 0; run < kRuns; ++run) {
    MarcExport exporter;
    const auto start = Clock::now();
    double written = -1;
    exporter.SetBeforePacking([&] { written = Seconds(start); });
    const MarcExportOutcome outcome = exporter.Run(request, [] { return std::string("20240101000000"); });
    const double packed = Seconds(start);
    if (outcome.status != MarcExportOutcome::Status::Exported || !outcome.archive.Made()) {
      std::printf("%s failed: %s %s\n", name, outcome.problem.c_str(), outcome.archive.problem.c_str());
      return best;
    }
    if (best.packed < 0 || packed < best.packed) best = {written, packed, outcome.exported};
  }
  const std::string label = std::string(name);
  Report((label + ", file written").c_str(), static_cast<std::size_t>(best.exported), best.written);
  Report((label + ", with the zip archive").c_str(), static_cast<std::size_t>(best.exported), best.packed);
  return best;
}

double TimePeer(const char* name, const std::string& command, std::size_t records) {
  const double s = BestProgramTime({"sh", "-c", command});
  if (s < 0)
    std::printf("%s could not be run\n", name);
  else
    Report(name, records, s);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = fs::temp_directory_path() / ("marc_export_bench." + std::to_string(getpid()));
  fs::create_directories(folder / "c" / "cat" / "quorvel");
  setenv("QUORVEL_DRIVE_C", (folder / "c").c_str(), 1);
  const fs::path input = bench_catalogue::InputFile(argc, argv, folder);
  if (input.empty()) {
    fs::remove_all(folder);
    return 1;
  }
  std::printf("input %s (%.1f MB)\n", input.c_str(), static_cast<double>(fs::file_size(input)) / 1e6);

  CTyxoDatabase db;
  const std::vector<std::string> texts = bench_catalogue::ReadIso2709(input);
  const std::string catalogue = (folder / "c" / "cat" / "bench").string();
  if (db.Create(catalogue, false) != 0 || bench_catalogue::LoadIntoEngine(db, texts) != texts.size()) {
    std::printf("the catalogue %s could not be loaded\n", catalogue.c_str());
    fs::remove_all(folder);
    return 1;
  }
  const int last = db.GetLastMfn();
  db.Close();
  platform::WriteFileReplace("C:\\cat\\quorvel\\quorvel2.cip", "LDR=10000\r\n");
  std::printf("catalogue of %d records\n", last);

  const ExportTimes iso = TimeExport("export ISO 2709", false, last);
  const ExportTimes xml = TimeExport("export MARCXML", true, last);
  const std::string in = "'" + input.string() + "'", out = "'" + (folder / "peer.out").string() + "'";
  const std::size_t n = texts.size();
  const double peerIso = TimePeer("yaz-marcdump -o marc (same records)", "yaz-marcdump -o marc " + in + " > " + out, n);
  const double peerXml = TimePeer("yaz-marcdump -f CP1252 -t UTF-8 -o marcxml",
                                  "yaz-marcdump -f CP1252 -t UTF-8 -o marcxml " + in + " > " + out, n);
  if (peerIso > 0 && iso.written > 0)
    std::printf("ISO 2709: export / yaz-marcdump %.2f (file written), %.2f (with the archive)\n", iso.written / peerIso,
                iso.packed / peerIso);
  if (peerXml > 0 && xml.written > 0)
    std::printf("MARCXML:  export / yaz-marcdump %.2f (file written), %.2f (with the archive)\n", xml.written / peerXml,
                xml.packed / peerXml);
  std::printf("output: %.1f MB ISO 2709, %.1f MB MARCXML, %.1f MB the MARCXML archive\n",
              static_cast<double>(fs::file_size(folder / "c" / "cat" / "bench.mrc")) / 1e6,
              static_cast<double>(fs::file_size(folder / "c" / "cat" / "bench.xml")) / 1e6,
              static_cast<double>(fs::file_size(folder / "c" / "cat" / "bench.zip")) / 1e6);
  fs::remove_all(folder);
  return 0;
}
