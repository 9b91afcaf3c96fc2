#pragma once
// Raises ZDatabaseBusy for the life of the object (the worker's writes into zrecs.mst and
// logz3950.mst and its index update).
#include "app/worker_flags.h"

class ZBusyGuard {
 public:
  ZBusyGuard() { ZDatabaseBusy = true; }
  ~ZBusyGuard() { ZDatabaseBusy = false; }
  ZBusyGuard(const ZBusyGuard&) = delete;
  ZBusyGuard& operator=(const ZBusyGuard&) = delete;
};
