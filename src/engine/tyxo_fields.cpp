// The Tyxo* operations on fields, tagged text, update commands and the character map.
#include <climits>

#include "engine/api_support.h"
#include "engine/char_map.h"
#include "engine/field_ops.h"
#include "engine/file_format.h"
#include "engine/master_file.h"
#include "engine/tagged_text.h"
#include "engine/tyxo.h"
#include "engine/update_commands.h"

using namespace tyxo;

namespace {

// Sizes are summed in 64 bits and capped here, so an oversized record reports INT_MAX instead of a
// negative number.
int Clamp(std::uint64_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

bool ValidChange(int tag, std::string_view text) { return ValidTag(tag) && ValidContent(text); }

}  // namespace

int TyxoReadLeader(int space, TyxoLeader& leader) {
  return WithSlot(space, 0, [&](Space&, Record& r) {
    std::uint64_t data = 0;
    for (const auto& f : r.fields) data += f.data.size();
    leader = TyxoLeader{};
    leader.length = Clamp(layout::VersionLength(r));
    leader.mfn = r.mfn;
    leader.deleted = r.deleted ? 1 : 0;
    // Grows by 8 bytes a field: three fields put the data 24 bytes past kVersionFixed.
    leader.base = Clamp(layout::kVersionFixed + 8 * r.fields.size());
    leader.fieldCount = static_cast<int>(r.fields.size());
    leader.dataLength = Clamp(data);
    return kOk;
  });
}

int TyxoReadDirectory(int space, int first, int last, std::vector<TyxoDirectoryEntry>& entries) {
  return WithSlot(space, 0, [&](Space&, Record& r) {
    entries.clear();
    // The casts give every return of the lambda the type int; a bare Status beside an int would
    // stop its return type from being deduced.
    if (first < 1) return static_cast<int>(kBadArgument);
    int position = 0;
    // Walks all fields, including those outside first..last, because each position is the sum of
    // the lengths before it. With lengths 5, 3 and 4 and a range of 2..9, the entries get
    // positions 5 and 8 and the result is 2. A last below first gives an empty list and 0.
    for (int i = 0; i < static_cast<int>(r.fields.size()); ++i) {
      const int length = Clamp(r.fields[i].data.size());
      if (i + 1 >= first && i + 1 <= last) entries.push_back(TyxoDirectoryEntry{r.fields[i].tag, position, length});
      position = Clamp(std::uint64_t(position) + length);
    }
    return static_cast<int>(entries.size());
  });
}

int TyxoCountOccurrences(int space, int tag) {
  return WithSlot(space, 0, [&](Space&, Record& r) { return r.CountOccurrences(tag); });
}

int TyxoGetField(int space, int tag, int occ, char* buffer, int size) {
  return WithSlot(space, 0, [&](Space&, Record& r) {
    const Field* f = r.Find(tag, occ);
    return CopyOut(f ? std::string_view(f->data) : std::string_view(), buffer, size);
  });
}

int TyxoGetFieldAt(int space, int position, char* buffer, int size) {
  return WithSlot(space, 0, [&](Space&, Record& r) {
    // Position counts fields of every tag together, from 1. Zero, a negative number or one past
    // the last field copies an empty text and is not reported as an error.
    const bool in = position >= 1 && position <= static_cast<int>(r.fields.size());
    return CopyOut(in ? std::string_view(r.fields[position - 1].data) : std::string_view(), buffer, size);
  });
}

int TyxoGetSubfield(int space, int tag, int occ, char code, char* buffer, int size) {
  return WithSlot(space, 0, [&](Space&, Record& r) {
    const Field* f = r.Find(tag, occ);
    std::string_view text;
    // Text is emptied when the subfield is not found, so nothing FindSubfield may have left in it
    // is copied; an absent field leaves it empty from the start.
    if (f && !FindSubfield(f->data, code, text)) text = {};
    return CopyOut(text, buffer, size);
  });
}

int TyxoDumpRecord(int space, char* buffer, int size) {
  return WithSlot(space, 0, [&](Space& s, Record& r) {
    if (!buffer || size < 0) return static_cast<int>(kBadArgument);
    const std::string text = DumpTaggedText(r);
    // The size does not count the terminating zero, so a text of exactly size bytes still fits.
    // Even with size 0 the buffer has one byte, which takes the zero below.
    if (text.size() > static_cast<std::size_t>(size)) {
      buffer[0] = '\0';
      s.message = "the record's tagged text takes " + std::to_string(text.size()) + " bytes; the buffer holds " +
                  std::to_string(size);
      return static_cast<int>(kBadArgument);
    }
    return CopyOut(text, buffer, size);
  });
}

int TyxoLoadRecordText(int space, std::string_view text) {
  return WithSlot(space, 0, [&](Space& s, Record& r) {
    std::vector<Field> fields;
    // Parsing fills a local list, so a malformed text returns before the slot is touched, with the
    // reason and byte offset in the space's message.
    const int rc = ParseTaggedText(text, fields, &s.message);
    if (rc != kOk) return rc;
    // The map is applied to the content after parsing, so a replacement cannot create or break a
    // tag, and fields already in the slot are not mapped again.
    if (s.charMap)
      for (auto& f : fields) f.data = s.charMap->Apply(f.data);
    for (auto& f : fields) r.fields.push_back(std::move(f));
    return static_cast<int>(kOk);
  });
}

int TyxoUpdateFields(int space, int slot, std::string_view commands) {
  return WithSlot(space, slot, [&](Space& s, Record& r) { return ApplyUpdateCommands(r, commands, &s.message); });
}

int TyxoAddField(int space, int slot, int tag, std::string_view text) {
  return WithSlot(space, slot, [&](Space&, Record& r) {
    if (!ValidChange(tag, text)) return static_cast<int>(kBadArgument);
    AddField(r, tag, text);
    return static_cast<int>(kOk);
  });
}

int TyxoReplaceField(int space, int slot, int tag, int occ, std::string_view text) {
  return WithSlot(space, slot, [&](Space&, Record& r) {
    // The tag and text are checked first, and the short circuit keeps ReplaceField from running on
    // a bad one.
    if (!ValidChange(tag, text) || !ReplaceField(r, tag, occ, text)) return static_cast<int>(kBadArgument);
    return static_cast<int>(kOk);
  });
}

int TyxoDeleteField(int space, int slot, int tag, int occ) {
  return WithSlot(space, slot, [&](Space&, Record& r) {
    // Zero passes, since it asks for every occurrence; only negative numbers are refused, before
    // the record changes.
    if (occ < 0) return static_cast<int>(kBadArgument);
    return DeleteField(r, tag, occ);
  });
}

int TyxoMoveFieldToEnd(int space, int slot, int tag, int occ) {
  return WithSlot(space, slot, [&](Space&, Record& r) {
    return MoveFieldToEnd(r, tag, occ) ? static_cast<int>(kOk) : static_cast<int>(kBadArgument);
  });
}

int TyxoSortFields(int space, int slot) {
  return WithSlot(space, slot, [](Space&, Record& r) {
    SortFields(r);
    return static_cast<int>(kOk);
  });
}

int TyxoSetGizmo(int space, std::string_view path) {
  return WithSpace(space, [&](Space& s) {
    // The old map goes first and the new one is set only at the end, so after any failure below
    // the space has no map and TyxoLoadRecordText stores content as it comes.
    s.charMap.reset();
    if (path.empty()) return static_cast<int>(kOk);
    FilePaths paths;
    if (!ResolveDatabase(path, paths)) {
      s.message = "the drive of " + std::string(path) + " is not mapped";
      return static_cast<int>(kCannotOpen);
    }
    std::shared_ptr<MasterFile> master;
    int rc = MasterFile::Open(paths, master, s.message);
    if (rc != kOk) return rc;
    layout::MstHeader h;
    rc = master->ReadHeader(h, s.message);
    if (rc != kOk) return rc;
    std::vector<CharMap::Pair> pairs;
    // The next MFN is itself not in use: with nextMfn 4 this reads records 1, 2 and 3, and with 1
    // it reads none, which gives a map without pairs. Pairs are collected in MFN order.
    for (std::uint32_t mfn = 1; mfn < h.nextMfn; ++mfn) {
      Record r;
      rc = master->ReadRecord(static_cast<int>(mfn), r, s.message);
      // Deleted records are passed over, while any other status abandons the load instead of
      // building a map from part of the pairs.
      if (rc == kDeleted) continue;
      if (rc != kOk) return rc;
      const Field* from = r.Find(1, 1);
      const Field* to = r.Find(2, 1);
      // A record lacking field 1 or 2 still adds a pair, with an empty string on that side.
      pairs.push_back(CharMap::Pair{from ? from->data : "", to ? to->data : ""});
    }
    s.charMap = std::make_shared<CharMap>(std::move(pairs));
    return static_cast<int>(kOk);
  });
}
