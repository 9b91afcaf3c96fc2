/*
 * Takes a range of records through range check, backup, writing, bookkeeping and packing, in that
 * order. One store holds the current record, which the writer reads through DatabaseRecordSource;
 * the writer's output gathers in pending and goes to the file in large pieces. The settings file
 * and the archive are touched only after the output has been written and closed without error.
 */
#include "marc/marc_export.h"

#include <array>

#include "db/record_store.h"
#include "engine/status.h"
#include "marc/database_record_source.h"
#include "marc/export_file.h"
#include "marc/export_rules.h"
#include "marc/gizmo_map.h"
#include "marc/last_export.h"
#include "marc/marcxml.h"
#include "platform/decimal.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kFlushSize = 1 << 20;
constexpr int kDateFieldBufferSize = 255;

// The tag of a date field given as text: its number, or 0 when it is not one.
int TagNumber(const std::string& text) {
  // Empty text or a single non-digit gives 0, which switches off the date field lookup in Run;
  // "005" gives 5.
  if (text.empty()) return 0;
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  return platform::ReadInt(text);
}

// Closes the stores it was given however the run ends.
struct ClosedAtEnd {
  CRecordStore& store;
  bool open;
  ~ClosedAtEnd() {
    if (open) store.Close();
  }
};

}  // namespace

MarcExportOutcome MarcExport::Run(MarcExportRequest request, const Timestamp& timestamp) {
  using Status = MarcExportOutcome::Status;
  MarcExportOutcome outcome;
  outcome.output = OutputPath(request.outputBase, request.choices.marcXml);

  CRecordStore source;
  // A catalogue that does not open leaves last at 0, so the range check below ends the run as
  // BadRange.
  ClosedAtEnd sourceGuard{source, source.OpenMaster(request.catalogue) >= 0};
  outcome.last = sourceGuard.open ? source.GetLastMfn() : 0;
  if (!export_rules::ValidRange(request.from, request.to, outcome.last)) {
    outcome.status = Status::BadRange;
    return outcome;
  }

  // A map passed in by the caller is dropped. If the gizmod database does not open, the map stays
  // empty and the export goes on without one.
  request.choices.characterMap.clear();
  if (!request.gizmodFolder.empty()) {
    CRecordStore gizmod;
    if (gizmod.OpenMaster(request.gizmodFolder + "gizmod") >= 0) {
      request.choices.characterMap = LoadGizmoPairs(gizmod, GizmoDirection::Export);
      gizmod.Close();
    }
  }

  if (platform::FileExists(outcome.output)) {
    const std::string backup = BackupPath(outcome.output);
    // The older backup has to go before the rename, and the rename has to come before Open, which
    // empties the output file. Only one earlier output is kept.
    if ((platform::FileExists(backup) && !platform::DeleteFile(backup)) ||
        !platform::RenameFile(outcome.output, backup)) {
      outcome.status = Status::BackupFailed;
      return outcome;
    }
  }

  ExportFile file;
  if (!file.Open(outcome.output)) {
    outcome.status = Status::OpenFailed;
    outcome.problem = file.Problem();
    return outcome;
  }

  const bool xml = request.choices.marcXml;
  Iso2709Writer writer(request.choices);
  DatabaseRecordSource record(source);
  std::string pending;
  if (xml) {
    pending += MarcXmlCollection::Declaration();
    pending += MarcXmlCollection::StartTag();
  }
  const int dateTag = TagNumber(request.dateTag);
  std::array<char, kDateFieldBufferSize> value{};
  const long long span = static_cast<long long>(request.to) - request.from + 1;
  int shown = 0;
  bool writeFailed = false;
  for (int mfn = request.from; mfn <= request.to && !writeFailed; ++mfn) {
    const int status = source.ReadRecord(mfn, 0);
    if (status == tyxo::kOk || status == tyxo::kLocked) {
      source.SortFields();
      bool present = false;
      if (!request.date.empty() && dateTag > 0) {
        // The buffer serves every record, so it is emptied before each lookup; the filter sees its
        // text only when the field was found.
        value[0] = '\0';
        present = source.GetField(dateTag, 0, 1, value.data(), kDateFieldBufferSize - 1) >= 1;
      }
      if (export_rules::PassesDateFilter(request.date, request.dateMode, present, present ? value.data() : "")) {
        if (writer.WriteRecord(record, pending).Ok())
          ++outcome.exported;
        else
          ++outcome.skipped;
      }
    } else if (status != tyxo::kDeleted) {
      ++outcome.skipped;
    }
    // Output is held until it reaches 1048576 bytes, so pending can exceed that by the last record
    // added. A failed write ends the loop through its condition.
    if (pending.size() >= kFlushSize) {
      writeFailed = !file.Write(pending);
      pending.clear();
    }
    const int percent = static_cast<int>(100 * (mfn - request.from + 1) / span);
    // shown starts at 0, so a figure that rounds down to 0 is not reported: with 250 records the
    // first gives 0 and the third gives 1.
    if (percent != shown && progress_) progress_(percent);
    shown = percent;
  }
  if (xml) pending += MarcXmlCollection::EndTag();
  if (!writeFailed) writeFailed = !file.Write(pending);
  // A failed close counts as a failed write, which keeps the run from being recorded or packed.
  if (!file.Close()) writeFailed = true;
  if (writeFailed) {
    outcome.status = Status::WriteFailed;
    outcome.problem = file.Problem();
    return outcome;
  }
  if (sourceGuard.open) {
    source.Close();
    // Clearing the flag stops the guard from closing the store a second time when Run returns.
    sourceGuard.open = false;
  }

  const std::string stamp = timestamp ? timestamp() : std::string();
  // A run that exported nothing is still recorded, though not packed. An empty time stamp leaves
  // the settings file alone, and neither that nor a failed save changes the status.
  outcome.recorded = !stamp.empty() && last_export::SaveLastExport(request.settingsFile, stamp, request.dateTag);
  if (outcome.exported > 0) ZipOutput(request, outcome);
  return outcome;
}

void MarcExport::ZipOutput(const MarcExportRequest& request, MarcExportOutcome& outcome) {
  if (beforePacking_) beforePacking_();
  outcome.archivePath = ArchivePath(request.outputBase);
  outcome.archive = ZipFile(outcome.archivePath, outcome.output);
}
