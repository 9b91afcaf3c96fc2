/*
 * Adds one stamped log line while a busy guard is alive, so that listings are refused meanwhile.
 */
#include "z3950/z_log.h"

#include "app/worker_flags.h"
#include "z3950/z_busy_guard.h"
#include "z3950/z_records.h"

int WriteZLogRecord(const std::string& message, const std::string& detail, CRecordStore& log, const std::string& id) {
  ZBusyGuard busy;
  return log.AddRecord(ZLogRecord::Text(id, GetLocalTimeStamp(), message, detail), true, &ZStopRequested);
}
