// Quorvel: the program's entry point.
#include <QApplication>
#include <string>
#include <vector>

#include "app/quorvel_app.h"
#include "defs/fdt21_install.h"
#include "defs/fmt21_install.h"
#include "defs/pft_manager.h"
#include "editor/quorvel_doc.h"
#include "marc/export_marc_dlg.h"
#include "marc/iso_import_dlg.h"
#include "platform/prompts.h"
#include "search/search_doc.h"
#include "ui/qt_prompts.h"
#include "ui/text.h"
#include "z3950/z3950_install.h"
#include "z3950/z_retrieval_thread.h"

// Sets up Qt and the prompt handler, lets the installers hook in their features, then runs the
// event loop only if InitInstance accepts the arguments; otherwise it returns 0.
int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  ui::QtPrompts prompts;
  platform::SetPrompts(&prompts);
  int code = 0;
  {
    // The inner block destroys app while the prompts are still registered; the pointer is cleared
    // only afterwards, before the local it points to goes away.
    CQuorvelApp app;
    InstallRecordEditor(app.RecordTemplate());
    InstallPrintFormatManager();
    InstallFieldDefinitionEditor();
    InstallSearchWindow(app);
    InstallZ3950Worker();
    InstallMarcImport();
    InstallMarcExport();
    InstallWorksheetEditor();
    InstallZ3950Dialogs();
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    // Starts at 1 because entry 0 is the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(ui::FromQt(arguments[i]));
    if (app.InitInstance(args)) code = qapp.exec();
  }
  platform::SetPrompts(nullptr);
  return code;
}
