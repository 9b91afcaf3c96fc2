/*
 * Connects the worksheet search to a catalogue by supplying EvalFormat as its format runner. Each
 * call starts with an empty output, so no result carries over between conditions.
 */
#include "db/database.h"
#include "db/worksheet_loader.h"

bool FindWorksheet(CTyxoDatabase& catalogue, std::vector<WorksheetEntry>& rows, std::vector<WorksheetTab>& tabs,
                   const std::string& fmt21, std::string& name, std::string& startProc, std::string& endProc,
                   std::string& validation, bool byName) {
  auto run = [&](const std::string& format) {
    std::string out;
    catalogue.EvalFormat(format, out);
    return out;
  };
  return FindWorksheet(run, rows, tabs, fmt21, name, startProc, endProc, validation, byName);
}
