/*
 * Defines the shared flags, all lowered from the start.
 */
#include "app/worker_flags.h"

std::atomic<bool> ZStopRequested{false};
std::atomic<bool> ZWorkerRunning{false};
std::atomic<bool> ZDatabaseBusy{false};
