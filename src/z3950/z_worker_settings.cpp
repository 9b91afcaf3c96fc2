#include "z3950/z_worker_settings.h"

#include "app/config.h"

ZWorkerSettings ZWorkerSettings::FromConfig() {
  ZWorkerSettings settings;
  settings.proxy = Config().PROXY;
  settings.attachGizmo = !Config().GIZMOD.empty();
  return settings;
}
