// Makes the pictures of the help pages: starts the program on an installation folder (offscreen
// unless a display is set), as the program starts, and saves PNG pictures into a folder:
//
//   make_screenshots <installation folder> <picture folder>
//
// main_window.png    the main window on the start-up catalogue
// search_window.png  the search window after a search
// fixed_field_dialog.png  the fixed-length field editor on the first record's 008
// import_dialog.png  the MARC import dialog
// export_dialog.png  the MARC export dialog
// z3950_dialog.png   the Z39.50 window
// fdt21_dialog.png, fmt21_dialog.png, pft21_dialog.png  the three definition editors
// Every dialog is left with Cancel, so the catalogue and its definitions stay as they were.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "defs/fdt21_install.h"
#include "defs/fmt21_install.h"
#include "defs/pft_manager.h"
#include "editor/fixed_field_editor.h"
#include "editor/grid_rows.h"
#include "editor/marc_field_grid.h"
#include "editor/quorvel_doc.h"
#include "editor/quorvel_view.h"
#include "marc/export_marc_dlg.h"
#include "marc/iso_import_dlg.h"
#include "platform/prompts.h"
#include "search/busqueda_view.h"
#include "search/search_doc.h"
#include "search/search_form.h"
#include "ui/command_ids.h"
#include "ui/command_router.h"
#include "ui/qt_prompts.h"
#include "z3950/z3950_install.h"

namespace {

std::string folder;
int failures = 0;

void Settle(int ms = 150) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void Save(QWidget* widget, const char* name) {
  const std::string path = folder + "/" + name;
  QPixmap picture = widget->grab();
  if (!picture.save(QString::fromStdString(path))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    ++failures;
    return;
  }
  std::printf("%s (%dx%d)\n", path.c_str(), picture.width(), picture.height());
}

// Runs what shows a modal dialog: the dialog is pictured once shown, then cancelled.
void PictureDialog(const std::function<bool()>& show, const char* name) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || seen) return;
    seen = true;
    Settle();
    Save(modal, name);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  poll.start(50);
  if (!show() || !seen) {
    std::fprintf(stderr, "%s: no dialog showed\n", name);
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_screenshots <installation folder> <picture folder>\n");
    return 2;
  }
  folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath().toStdString();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot enter %s\n", argv[1]);
    return 1;
  }
  QApplication qapp(argc, argv);
  ui::QtPrompts prompts;
  platform::SetPrompts(&prompts);
  {
    CQuorvelApp app;
    InstallRecordEditor(app.RecordTemplate());
    InstallPrintFormatManager();
    InstallFieldDefinitionEditor();
    InstallSearchWindow(app);
    InstallWorksheetEditor();
    InstallZ3950Dialogs();
    InstallMarcExport();
    InstallMarcImport();
    if (!app.InitInstance()) {
      std::fprintf(stderr, "start-up ended without a window\n");
      return 1;
    }
    CMainFrame* frame = app.MainFrame();
    while (!frame->windowHandle() || !frame->windowHandle()->isExposed()) QCoreApplication::processEvents();
    Settle();
    Save(frame, "main_window.png");
    auto command = [](int id) { return [id] { return ui::Router().Execute(id); }; };
    if (auto* view = qobject_cast<CQuorvelView*>(frame->ActiveView())) {
      CMarcFieldGrid& grid = view->Grid();
      for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, grid_rows::kColTag) != "008") continue;
        grid.SetRow(r);
        grid.SetCol(grid_rows::kColContent);
        PictureDialog([&] { return RunFixedFieldEditor(view->Session(), grid, view); }, "fixed_field_dialog.png");
        break;
      }
    }
    PictureDialog(command(ui::cmd::kImportMarc), "import_dialog.png");
    PictureDialog(command(ui::cmd::kExportMarc), "export_dialog.png");
    PictureDialog(command(ui::cmd::kZ3950Dialog), "z3950_dialog.png");
    PictureDialog(command(ui::cmd::kFieldDefinitions), "fdt21_dialog.png");
    PictureDialog(command(ui::cmd::kWorksheetEditor), "fmt21_dialog.png");
    PictureDialog(command(ui::cmd::kPrintFormats), "pft21_dialog.png");
    if (ui::Router().Execute(ui::cmd::kSearchButton)) {
      if (auto* search = qobject_cast<CBusquedaView*>(frame->ActiveView())) {
        search->Form().Query()->setPlainText("SPAIN * HISTORY");
        search->Form().Button(form135::kSearch)->click();
        Settle();
        Save(frame, "search_window.png");
      }
    } else {
      std::fprintf(stderr, "the search window did not open\n");
      ++failures;
    }
    frame->close();
  }
  platform::SetPrompts(nullptr);
  return failures == 0 ? 0 : 1;
}
