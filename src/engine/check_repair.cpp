/*
 * Rebuilds the cross-reference file from a scan of the master file. Repair first settles the
 * header (id and next MFN), then chooses an entry for each MFN below the next one: the kept entry,
 * one from Mend, or the newest scanned version. The whole file is encoded in memory and written in
 * one pass, and the master header follows only if it changed. The caller must hold the repair
 * locks and pass a scan made under them.
 */
#include "engine/check_repair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tyxo::checking {
namespace {

using layout::kHeaderSize;

std::string At(std::uint64_t offset) { return "offset " + std::to_string(offset); }

// The offset must be one the scan holds, or at() throws. A previous offset that is not a scanned
// version of the same MFN becomes 0, so the new entry never names a damaged predecessor.
layout::XrfEntry EntryFor(const Scan& scan, std::uint64_t offset) {
  const auto& v = scan.versions.at(offset);
  return layout::XrfEntry{offset, v.length, v.previous != 0 && scan.IsVersionOf(v.previous, v.mfn) ? v.previous : 0};
}

// The entry of an MFN whose entry in B.xrf does not point at an intact version of it.
layout::XrfEntry Mend(const Scan& scan, std::uint32_t mfn, const layout::XrfEntry& k, CheckReport& report) {
  const std::string which = "MFN " + std::to_string(mfn);
  const auto found = scan.byMfn.find(mfn);
  if (found == scan.byMfn.end()) {
    report.repairs.push_back(which + ": no intact version of it is left; it now reads as never written");
    // A zero entry is how B.xrf says that an MFN was never written.
    return {};
  }
  // The version the entry described, when only the entry was damaged.
  for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
    const auto& v = scan.versions.at(*it);
    // Length and previous offset together identify the version when only the offset was damaged.
    // An entry with length 120 and previous 400 matches a version at 900 with the same two values
    // and gets offset 900. The search runs from newest to oldest.
    if (v.length == k.length && v.previous == k.previous) {
      report.repairs.push_back(which + ": its damaged entry was mended");
      return EntryFor(scan, *it);
    }
  }
  // Offset 0 fails this test, as the scan starts behind the header, so an entry without a
  // predecessor goes on to the last resort below.
  if (scan.IsVersionOf(k.previous, mfn)) {
    report.repairs.push_back(which + " went back to its version at " + At(k.previous) + ": the newest, at " +
                             At(k.offset) + ", is damaged");
    return EntryFor(scan, k.previous);
  }
  const std::uint64_t newest = found->second.back();
  report.repairs.push_back(which + " went back to its last intact version, at " + At(newest) +
                           ": its entry and newest version are damaged");
  return EntryFor(scan, newest);
}

}  // namespace

int Repair(const FilePaths& paths, int mst, const Scan& scan, CheckReport& report) {
  layout::MstHeader header = scan.header;
  bool headerChanged = false;
  const int x = open(paths.xrf.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (x < 0) {
    report.errors.push_back("cannot write " + paths.xrf + ": " + std::strerror(errno));
    return -1;
  }
  layout::XrfHeader xh;
  const bool xrfOk = ReadXrfHeader(x, xh);
  if (!scan.headerOk) {
    header = layout::MstHeader{};
    // Keep the id of an intact cross-reference file, so that the pair still matches.
    header.id = xrfOk ? xh.id : layout::NewDatabaseId();
    headerChanged = true;
  }
  // With a next MFN of 5 and a version of MFN 7 in the scan, the next becomes 8; otherwise 7 could
  // be handed out again. Afterwards the value is at least 1, so the subtractions below cannot
  // wrap.
  if (header.nextMfn <= scan.maxMfn) {
    header.nextMfn = scan.maxMfn + 1;
    headerChanged = true;
  }
  // The entries to keep, from an intact cross-reference file of the same database.
  std::vector<layout::XrfEntry> kept;
  std::uint64_t covered = 0;
  // An unreadable or foreign B.xrf leaves kept empty, and each MFN then takes its newest scanned
  // version.
  if (xrfOk && xh.id == header.id) {
    kept = ReadEntries(x, header.nextMfn - 1);
    struct stat st {};
    if (fstat(x, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kHeaderSize)
      covered = (static_cast<std::uint64_t>(st.st_size) - kHeaderSize) / layout::kEntrySize;
  }
  const bool cutShort = !kept.empty() && xh.CoversHandedOut() && covered < header.nextMfn - 1;
  std::uint32_t restored = 0, firstRestored = 0, lastRestored = 0;
  // Entries start out as zero, so an MFN that the loop skips reads as never written.
  std::vector<layout::XrfEntry> entries(header.nextMfn - 1);
  for (std::uint32_t mfn = 1; mfn < header.nextMfn; ++mfn) {
    auto& e = entries[mfn - 1];
    const auto found = scan.byMfn.find(mfn);
    if (mfn <= kept.size()) {
      const auto& k = kept[mfn - 1];
      if (k.offset != 0) {
        if (scan.IsVersionOf(k.offset, mfn) && k.length == scan.LengthAt(k.offset)) {
          e = k;
          // The record keeps its newest version; only the link back is replaced, by the version's
          // own if that is intact, else by 0.
          if (!scan.IsVersionOf(k.previous, mfn)) e.previous = EntryFor(scan, k.offset).previous;
        } else {
          e = Mend(scan, mfn, k, report);
        }
        continue;
      }
      if (k.length != 0 || k.previous != 0) {
        e = Mend(scan, mfn, k, report);
        continue;
      }
      if (found == scan.byMfn.end()) continue;
      // ReadEntries fills up with zeros past the end of the file, so only entries beyond covered
      // count as lost. The entry itself is set below, as for any zero entry with a scanned
      // version.
      if (cutShort && mfn > covered) {
        ++restored;
        if (firstRestored == 0) firstRestored = mfn;
        lastRestored = mfn;
      }
    }
    if (found == scan.byMfn.end()) continue;
    e = EntryFor(scan, found->second.back());
  }
  if (restored > 0)
    report.repairs.push_back("the entries of " + std::to_string(restored) + " records (MFN " +
                             std::to_string(firstRestored) + " to " + std::to_string(lastRestored) +
                             ") that the cut-short " + paths.xrf + " had lost were restored");
  // Written in place over the old file (readers meanwhile see its entries, which the sound ones
  // keep byte for byte), then cut to its entries.
  std::vector<std::uint8_t> bytes(layout::XrfSizeFor(entries.size()));
  // The flag holds because the buffer has an entry for every MFN below the next one, written or
  // not.
  const auto h = layout::EncodeXrfHeader(layout::XrfHeader{header.id, layout::kXrfCoversHandedOut});
  std::memcpy(bytes.data(), h.data(), h.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto b = layout::EncodeEntry(entries[i]);
    std::memcpy(bytes.data() + kHeaderSize + i * layout::kEntrySize, b.data(), b.size());
  }
  bool ok = PwriteAll(x, bytes.data(), bytes.size(), 0) && ftruncate(x, static_cast<off_t>(bytes.size())) == 0 &&
            fdatasync(x) == 0;
  close(x);
  // The master header comes last, after B.xrf has been synced, so a raised next MFN is not stored
  // before the entries it covers.
  if (ok && headerChanged) {
    const auto hb = layout::EncodeMstHeader(header);
    ok = PwriteAll(mst, hb.data(), hb.size(), 0) && fdatasync(mst) == 0;
  }
  if (!ok) {
    report.errors.push_back("the repair could not write the files: " + std::string(std::strerror(errno)));
    return -1;
  }
  report.repaired = true;
  return 0;
}

}  // namespace tyxo::checking
