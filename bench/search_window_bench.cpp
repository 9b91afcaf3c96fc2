// Search window benchmark: a search run through the search window (its search button, the
// history and the first page of the result grid filled) on a catalogue of 1,000,000 records.
//
//   search_window_bench [folder] [records]
//
// The folder (default /tmp/quorvel-search-bench) receives a program folder with its own
// quorvel.cip (messages and menus from the built installation), a profile and the catalogue
// BIG with the demo catalogue's definition databases; the catalogue is generated, loaded and
// indexed with the engine's tool once and kept for later runs. Record i has the subject COMMON
// when i is a multiple of 10 (100,000 hits for a million records) and a subject S<i % 1000>
// (1,000 hits); its control number is QRV<i>.
//
// The program then starts as it does for a cataloguer (offscreen when no display is set), opens
// the record editor on BIG and the search window from it, and times the search button for each
// query, and the ">>" button, which runs the query again for the next page.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "editor/quorvel_doc.h"
#include "search/busqueda_view.h"
#include "search/search_doc.h"
#include "search/search_form.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/msflexgrid.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Windows(const fs::path& host) {
  std::string path = "Z:" + host.string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool Run(const std::string& command) {
  if (std::system(command.c_str()) == 0) return true;
  std::fprintf(stderr, "failed: %s\n", command.c_str());
  return false;
}

// The program folder with the catalogue; the catalogue is made only when its record count
// differs from the one asked for.
bool Prepare(const fs::path& folder, int records) {
  const fs::path install = QUORVEL_INSTALL_DIR;
  const fs::path big = folder / "big";
  fs::create_directories(folder / "par");
  fs::create_directories(big);
  std::ofstream(folder / "quorvel") << "#!/bin/sh\n";
  std::ofstream(folder / "quorvel.cip", std::ios::binary)
      << "DATA=" << Windows(folder / "par") << "\\\r\nMENU=" << Windows(install / "menu") << "\\\r\nMSG="
      << Windows(install / "msg") << "\\\r\nLANG=en\r\nPERFIL=21\r\nINTERVALZ=0\r\nDB=big\r\n";
  std::ofstream(folder / "par" / "big.par", std::ios::binary) << "2=" << Windows(big) << "\\\r\n";
  fs::copy(install / "demo" / "quorvel", big / "quorvel", fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  const fs::path marker = big / "records.count";
  int made = 0;
  if (std::ifstream in(marker); in) in >> made;
  if (made == records) return true;
  std::printf("generating %d records in %s ...\n", records, big.c_str());
  std::fflush(stdout);
  const auto t0 = Clock::now();
  {
    std::ofstream text(folder / "records.txt", std::ios::binary);
    for (int i = 1; i <= records; ++i) {
      text << "001 QRV" << i << "\n245 10^aTitle " << i << "\n";
      if (i % 10 == 0) text << "650 #0^aCOMMON\n";
      text << "650 #0^aS" << i % 1000 << "\n\n";
    }
  }
  std::ofstream(big / "big.fst") << "1 0 v650^a\n2 0 v1\n";
  const std::string tyxo = QUORVEL_TYXO_TOOL;
  const std::string db = (big / "big").string();
  if (!Run(tyxo + " create --force " + db) || !Run(tyxo + " load " + db + " " + (folder / "records.txt").string()) ||
      !Run(tyxo + " reindex " + db))
    return false;
  fs::remove(folder / "records.txt");
  std::ofstream(marker) << records;
  std::printf("catalogue made and indexed in %.1f s\n", Ms(Clock::now() - t0) / 1000);
  return true;
}

void Report(const char* what, std::vector<double> times, int hits) {
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  std::printf("%-34s %7d hits  median %7.2f ms  min %7.2f ms  max %7.2f ms  mean %7.2f ms  (%zu runs)\n", what, hits,
              times[times.size() / 2], times.front(), times.back(), sum / static_cast<double>(times.size()), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = "/tmp/quorvel-search-bench";
  int records = 1000000;
  if (argc > 1) folder = argv[1];
  if (argc > 2) records = std::atoi(argv[2]);
  folder = fs::absolute(folder);
  if (!Prepare(folder, records)) return 1;

  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QDir::setCurrent(QString::fromStdString(folder.string()))) return 1;
  QApplication qapp(argc, argv);
  CQuorvelApp app;
  InstallRecordEditor(app.RecordTemplate());
  InstallSearchWindow(app);
  if (!app.InitInstance()) {
    std::fprintf(stderr, "start-up ended without a window\n");
    return 1;
  }
  ui::Router().Execute(ui::cmd::kSearchWindow);
  std::vector<CDocument*> documents = app.SearchTemplate().Documents();
  auto* view = documents.empty() ? nullptr : qobject_cast<CBusquedaView*>(documents.front()->View());
  if (!view) {
    std::fprintf(stderr, "the search window did not open\n");
    return 1;
  }
  CSearchForm& form = view->Form();
  constexpr int kRuns = 25;
  for (const char* query : {"COMMON", "S7", "QRV500000", "COMMON * S10", "S1 + S2 + S3 + S4 + S5"}) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
      form.Query()->setPlainText(QString::fromLatin1(query));
      const auto t0 = Clock::now();
      form.Button(form135::kSearch)->click();
      times.push_back(Ms(Clock::now() - t0));
    }
    if (form.Results()->TextMatrix(1, 0).empty()) std::fprintf(stderr, "%s: no first page\n", query);
    Report((std::string("search ") + query).c_str(), times, view->Session().HitCount());
  }
  std::vector<double> paging;
  form.Query()->setPlainText(QStringLiteral("COMMON"));
  form.Button(form135::kSearch)->click();
  for (int run = 0; run < kRuns; ++run) {
    const auto t0 = Clock::now();
    form.Button(form135::kNextPage)->click();
    paging.push_back(Ms(Clock::now() - t0));
  }
  Report("\">>\" on COMMON (query run again)", paging, view->Session().HitCount());
  std::printf("first hit shown after paging: %d (MFN %s)\n", view->Session().FirstHit(),
              form.Results()->TextMatrix(1, 0).c_str());
  app.OnFileCloseAll();
  return 0;
}
