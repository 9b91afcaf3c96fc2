#pragma once
// The repair of a record store (check.h), under the locks the caller holds.
#include "engine/check.h"
#include "engine/check_scan.h"
#include "engine/master_file.h"

namespace tyxo::checking {

// Rebuilds B.xrf (and the header of B.mst when it must) from the scan of B.mst. What it changed
// goes to report.repairs; a failure to write to report.errors. 0 or -1.
int Repair(const FilePaths& paths, int mst, const Scan& scan, CheckReport& report);

}  // namespace tyxo::checking
