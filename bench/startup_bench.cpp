// Start-up time of the program on an installation folder, to a shown main window.
//
//   startup_bench [installation folder] [--grab file.png]
//
// Starts the application as the program does (the installation folder as working directory,
// offscreen when no display is set), and prints the time from the start of main to the return
// of the start-up and to the first exposed frame. --grab saves a picture of the main window.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPixmap>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "editor/quorvel_doc.h"

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  std::string folder = "build/install";
  std::string grab;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--grab" && i + 1 < argc) grab = argv[++i];
    else folder = arg;
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QDir::setCurrent(QString::fromStdString(folder))) {
    std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
    return 1;
  }
  QApplication qapp(argc, argv);
  double appReady = clock.nsecsElapsed() / 1e6;
  CQuorvelApp app;
  InstallRecordEditor(app.RecordTemplate());
  if (!app.InitInstance()) {
    std::fprintf(stderr, "start-up ended without a window\n");
    return 1;
  }
  double started = clock.nsecsElapsed() / 1e6;
  CMainFrame* frame = app.MainFrame();
  while (!frame->windowHandle() || !frame->windowHandle()->isExposed()) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  double exposed = clock.nsecsElapsed() / 1e6;
  std::printf("QApplication ready    %8.1f ms\n", appReady);
  std::printf("start-up returned     %8.1f ms\n", started);
  std::printf("main window exposed   %8.1f ms\n", exposed);
  std::printf("title                %s\n", frame->windowTitle().toUtf8().constData());
  if (!grab.empty()) {
    // Let the loop go idle once, as it does on screen, so the toolbar shows its states.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    QPixmap picture = frame->grab();
    if (!picture.save(QString::fromStdString(grab))) std::fprintf(stderr, "cannot write %s\n", grab.c_str());
    else std::printf("picture              %s (%dx%d)\n", grab.c_str(), picture.width(), picture.height());
  }
  frame->close();
  return 0;
}
