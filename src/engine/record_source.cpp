/*
 * Looks up the space once and keeps a share of its master file, so later reads go straight to that
 * file without the space.
 */
#include "engine/record_source.h"

#include <string>

#include "engine/application.h"
#include "engine/master_file.h"
#include "engine/space.h"
#include "engine/status.h"

namespace tyxo {

RecordSource::RecordSource(int space) {
  if (auto s = FindSpace(space)) master_ = s->Bound().master;
}

int RecordSource::NextMfn() const {
  if (!master_) return kCannotOpen;
  layout::MstHeader h;
  std::string message;
  const int rc = master_->ReadHeader(h, message);
  // Statuses are negative, so one int carries either result.
  return rc != kOk ? rc : static_cast<int>(h.nextMfn);
}

int RecordSource::Read(int mfn, Record& out) const {
  if (!master_) return kCannotOpen;
  std::string message;
  return master_->ReadRecord(mfn, out, message);
}

}  // namespace tyxo
