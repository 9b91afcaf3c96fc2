// MARC import throughput.
//
//   marc_import_bench [file.mrc]
//
// Imports an ISO 2709 file into the import's scratch database, as the import dialog's Process
// does (the file read piece by piece, each record checked, turned into TaggedRecordText and added
// to z392.mst without a lock), and times `yaz-marcdump` converting the same file to its line
// format in the same run; the ratio of the two is printed. Without an argument, a file of
// 100,000 generated records is written first with `marc_bench --generate` (found beside this
// program). The work folder lies on a drive C: mapped into a temporary folder; every step runs
// three times into an emptied database and the best run counts.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_kit.h"
#include "marc_catalogue.h"
#include "marc/scratch_database.h"
#include "marc/scratch_importer.h"

namespace fs = std::filesystem;
using namespace bench_kit;

int main(int argc, char** argv) {
  const fs::path folder = fs::temp_directory_path() / ("marc_import_bench." + std::to_string(getpid()));
  fs::create_directories(folder / "c");
  setenv("QUORVEL_DRIVE_C", (folder / "c").c_str(), 1);
  const fs::path input = bench_catalogue::InputFile(argc, argv, folder);
  if (input.empty()) {
    fs::remove_all(folder);
    return 1;
  }
  std::printf("input %s (%.1f MB)\n", input.c_str(), static_cast<double>(fs::file_size(input)) / 1e6);

  CScratchDatabase scratch;
  if (scratch.Open() < 0) {
    std::printf("the scratch database %s could not be opened\n", CScratchDatabase::Path().c_str());
    fs::remove_all(folder);
    return 1;
  }
  ImportCounts counts;
  const double import = Timed("import into the scratch database", [&]() -> std::size_t {
    scratch.Recreate();
    CScratchImporter importer(scratch, nullptr);
    importer.ImportFile(input.string());
    counts = importer.Counts();
    return static_cast<std::size_t>(counts.imported);
  });
  std::printf("imported %d, rejected %d, failed %d; last MFN %d\n", counts.imported, counts.rejected, counts.failed,
              scratch.LastMfn());
  scratch.Close();

  const double yaz = BestProgramTime({"yaz-marcdump", "-o", "line", input.string()});
  if (yaz >= 0) {
    Report("yaz-marcdump -o line (same file)", static_cast<std::size_t>(counts.imported), yaz);
    std::printf("import time / yaz-marcdump time: %.2f\n", yaz > 0 ? import / yaz : 0.0);
  } else {
    std::printf("yaz-marcdump could not be run\n");
  }
  fs::remove_all(folder);
  return 0;
}
