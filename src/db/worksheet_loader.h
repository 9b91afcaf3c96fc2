#pragma once
// Choosing and loading the worksheet for a record from fmt21.mst.
//
// The worksheets are visited in MFN order, skipping deleted ones, ones that cannot be read (a
// worksheet locked elsewhere is read) and ones without a name (200).
// One with a selection condition (153) is chosen when "if (" + condition + ") then 'OK' else
// 'BAD'fi", run on the record, outputs exactly "OK" (byName clear) or when its name equals `name`
// (byName set; the condition still runs, its output playing no part); one without a condition
// when its name equals `name` exactly. For the first one chosen: name, the validation format
// (150) and the start and end procedures (151, 152), raw; its lines and its tabs, Windows text.
// When none is chosen, rows and tabs are empty and the texts are left as they were.
#include <functional>
#include <string>
#include <vector>

#include "db/worksheet.h"

class CTyxoDatabase;

// Runs a format on the record being shown and gives its output.
using RecordFormatRunner = std::function<std::string(const std::string& format)>;

bool FindWorksheet(const RecordFormatRunner& runFormat, std::vector<WorksheetEntry>& rows,
                   std::vector<WorksheetTab>& tabs, const std::string& fmt21, std::string& name,
                   std::string& startProc, std::string& endProc, std::string& validation, bool byName);

// The same for the current record of a catalogue; the conditions run through its EvalFormat,
// which replaces its compiled format.
bool FindWorksheet(CTyxoDatabase& catalogue, std::vector<WorksheetEntry>& rows, std::vector<WorksheetTab>& tabs,
                   const std::string& fmt21, std::string& name, std::string& startProc, std::string& endProc,
                   std::string& validation, bool byName);
