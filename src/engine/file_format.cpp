/*
 * Converts headers, cross-reference entries and record versions between memory and their bytes on
 * disk. Integers are stored low byte first whatever the machine, and headers and versions end
 * their checked bytes with a CRC-32C, while entries carry none and must be judged by the version
 * they name. Decoding moves from cheap tests to full ones: PeekVersion looks at the fixed part
 * alone, and DecodeVersion adds the checksum, directory and content. Encoders and decoders share
 * fixed byte positions, so a change to one side needs the same change on the other.
 */
#include "engine/file_format.h"

#include <sys/random.h>

#include <cerrno>

#include <cstring>

namespace tyxo::layout {
namespace {

// Different marks keep one kind of file from being decoded as the other.
constexpr char kMstMagic[8] = {'T', 'Y', 'X', 'O', 'M', 'S', 'T', 0};
constexpr char kXrfMagic[8] = {'T', 'Y', 'X', 'O', 'X', 'R', 'F', 0};

// For example, 0x01020304 is stored as 04 03 02 01.
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
std::uint64_t Get64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::array<std::uint8_t, kHeaderSize> EncodeHeader(const char* magic, const DatabaseId& id,
                                                   std::uint32_t nextMfn, std::uint32_t flags) {
  std::array<std::uint8_t, kHeaderSize> b{};
  std::memcpy(b.data(), magic, 8);
  Put32(&b[8], kLayoutVersion);
  Put32(&b[12], kHeaderSize);
  std::memcpy(&b[16], id.data(), id.size());
  Put32(&b[32], nextMfn);
  Put32(&b[36], flags);
  // Computed last, over the 60 bytes before it, so fields set later would not be covered.
  Put32(&b[60], Crc32(b.data(), 60));
  return b;
}

bool DecodeHeader(const char* magic, const std::uint8_t* p, std::size_t n, DatabaseId& id,
                  std::uint32_t& nextMfn, std::uint32_t& flags) {
  if (n < kHeaderSize || std::memcmp(p, magic, 8) != 0) return false;
  // The checksum is tested before the fields are used, and the outputs are set only after all
  // tests have passed.
  if (Get32(p + 60) != Crc32(p, 60)) return false;
  if (Get32(p + 8) != kLayoutVersion || Get32(p + 12) != kHeaderSize) return false;
  std::memcpy(id.data(), p + 16, id.size());
  nextMfn = Get32(p + 32);
  flags = Get32(p + 36);
  return true;
}

}  // namespace

// CRC-32C (Castagnoli), with the processor's instruction where there is one.
namespace {

// Tables for eight bytes at a time: t[0] advances the checksum by one byte, and t[k][i] is the
// effect of byte i followed by k zero bytes.
struct Crc32cTable {
  std::uint32_t t[8][256];
  Crc32cTable() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // The subtraction gives all ones when the low bit is set and zero otherwise, so the
      // polynomial is applied without a branch.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0x82F63B78u & (0u - (c & 1u)));
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
};

std::uint32_t Crc32cPortable(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
  static const Crc32cTable table;
  const auto& t = table.t;
  while (n >= 8) {
    const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                    std::uint32_t(p[3]) << 24);
    // The first byte has seven more behind it in the block and uses t[7]; the last has none and
    // uses t[0].
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
  return crc;
}

#if defined(__x86_64__)
// Runs only on a processor with SSE4.2, so Crc32 asks for that first.
__attribute__((target("sse4.2"))) std::uint32_t Crc32cHardware(std::uint32_t crc, const std::uint8_t* p,
                                                               std::size_t n) {
  std::uint64_t c = crc;
  while (n >= 8) {
    std::uint64_t v;
    // Copied because p need not be aligned for a 64-bit read.
    std::memcpy(&v, p, 8);
    c = __builtin_ia32_crc32di(c, v);
    p += 8;
    n -= 8;
  }
  auto c32 = static_cast<std::uint32_t>(c);
  while (n--) c32 = __builtin_ia32_crc32qi(c32, *p++);
  return c32;
}
#endif

}  // namespace

// Both paths start from all ones and invert the result. They must agree bit for bit, or a file
// written on one machine would look damaged on another.
std::uint32_t Crc32(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
#if defined(__x86_64__)
  static const bool hardware = __builtin_cpu_supports("sse4.2");
  if (hardware) return ~Crc32cHardware(~0u, p, size);
#endif
  return ~Crc32cPortable(~0u, p, size);
}

DatabaseId NewDatabaseId() {
  DatabaseId id{};
  std::size_t got = 0;
  while (got < id.size()) {
    // getrandom may be interrupted or deliver fewer bytes than asked, hence the loop.
    const ssize_t r = getrandom(id.data() + got, id.size() - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return id;
}

std::array<std::uint8_t, kHeaderSize> EncodeMstHeader(const MstHeader& h) {
  return EncodeHeader(kMstMagic, h.id, h.nextMfn, 0);
}
std::array<std::uint8_t, kHeaderSize> EncodeXrfHeader(const XrfHeader& h) {
  return EncodeHeader(kXrfMagic, h.id, 0, h.flags);
}
bool DecodeMstHeader(const std::uint8_t* p, std::size_t n, MstHeader& out) {
  // The next MFN may be one above kMaxMfn, which is its value once the last MFN has been handed
  // out.
  std::uint32_t unused = 0;
  return DecodeHeader(kMstMagic, p, n, out.id, out.nextMfn, unused) && out.nextMfn >= 1 &&
         out.nextMfn <= kMaxMfn + 1;
}
bool DecodeXrfHeader(const std::uint8_t* p, std::size_t n, XrfHeader& out) {
  std::uint32_t unused = 0;
  return DecodeHeader(kXrfMagic, p, n, out.id, unused, out.flags);
}

// Bytes 0 to 5 hold the offset, 6 to 9 the length and 10 to 15 the previous offset. Offsets have
// 48 bits here; higher bits would be dropped.
std::array<std::uint8_t, kEntrySize> EncodeEntry(const XrfEntry& e) {
  std::array<std::uint8_t, kEntrySize> b{};
  for (int i = 0; i < 6; ++i) b[i] = static_cast<std::uint8_t>(e.offset >> (8 * i));
  Put32(&b[6], e.length);
  for (int i = 0; i < 6; ++i) b[10 + i] = static_cast<std::uint8_t>(e.previous >> (8 * i));
  return b;
}

XrfEntry DecodeEntry(const std::uint8_t* p) {
  XrfEntry e;
  for (int i = 5; i >= 0; --i) e.offset = (e.offset << 8) | p[i];
  e.length = Get32(p + 6);
  for (int i = 5; i >= 0; --i) e.previous = (e.previous << 8) | p[10 + i];
  return e;
}

// Each field costs 8 directory bytes and its data, and the checksum adds 4. Fields of 5 and 7
// bytes give kVersionFixed + 16 + 4 + 12.
std::uint64_t VersionLength(const Record& r) {
  std::uint64_t n = kVersionFixed + 8 * r.fields.size() + 4;
  for (const auto& f : r.fields) n += f.data.size();
  return n;
}

// The record must already meet what DecodeVersion demands: tags from 1 to 65535, no NUL byte in
// the content and a total length within kMaxVersionLength.
std::string EncodeVersion(const Record& r, std::uint32_t mfn, std::uint64_t previous) {
  const std::uint64_t length = VersionLength(r);
  std::string out(length, '\0');
  auto* b = reinterpret_cast<std::uint8_t*>(out.data());
  std::uint32_t dataLength = 0;
  for (const auto& f : r.fields) dataLength += static_cast<std::uint32_t>(f.data.size());
  Put32(b + 0, kVersionMagic);
  Put32(b + 4, static_cast<std::uint32_t>(length));
  Put32(b + 8, mfn);
  Put32(b + 12, r.deleted ? kFlagDeleted : 0);
  Put64(b + 16, previous);
  Put32(b + 24, static_cast<std::uint32_t>(r.fields.size()));
  Put32(b + 28, dataLength);
  std::uint8_t* dir = b + kVersionFixed;
  // The directory and the data are filled side by side, so field order alone links a directory
  // entry to its bytes.
  std::uint8_t* data = dir + 8 * r.fields.size();
  for (const auto& f : r.fields) {
    Put32(dir, static_cast<std::uint32_t>(f.tag));
    Put32(dir + 4, static_cast<std::uint32_t>(f.data.size()));
    dir += 8;
    std::memcpy(data, f.data.data(), f.data.size());
    data += f.data.size();
  }
  Put32(b + length - 4, Crc32(b, length - 4));
  return out;
}

// Needs only the fixed bytes and proves no more than a plausible length. The header is filled in
// even when the result is kBadLength.
VersionCheck PeekVersion(const std::uint8_t* p, std::size_t n, VersionHeader& out) {
  if (n < kVersionFixed) return VersionCheck::kTooShort;
  if (Get32(p) != kVersionMagic) return VersionCheck::kBadMagic;
  out.length = Get32(p + 4);
  out.mfn = Get32(p + 8);
  out.deleted = (Get32(p + 12) & kFlagDeleted) != 0;
  out.previous = Get64(p + 16);
  out.fieldCount = Get32(p + 24);
  out.dataLength = Get32(p + 28);
  if (out.length < kVersionFixed + 4 || out.length > kMaxVersionLength) return VersionCheck::kBadLength;
  // Summed in 64 bits, so a damaged count cannot wrap: 536870912 fields times 8 would be 0 in 32
  // bits and could pass for a short version.
  const std::uint64_t expected =
      kVersionFixed + 8ull * out.fieldCount + std::uint64_t{out.dataLength} + 4;
  if (expected != out.length) return VersionCheck::kBadLength;
  return VersionCheck::kOk;
}

VersionCheck DecodeVersion(const std::uint8_t* p, std::size_t n, VersionHeader& header, Record* out) {
  const VersionCheck peek = PeekVersion(p, n, header);
  if (peek != VersionCheck::kOk) return peek;
  if (n < header.length) return VersionCheck::kTooShort;
  // PeekVersion has ensured room for the checksum, so length - 4 cannot wrap.
  if (Get32(p + header.length - 4) != Crc32(p, header.length - 4)) return VersionCheck::kBadChecksum;
  if (header.mfn == 0 || header.mfn > kMaxMfn) return VersionCheck::kBadDirectory;
  const std::uint8_t* dir = p + kVersionFixed;
  const std::uint8_t* data = dir + 8ull * header.fieldCount;
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < header.fieldCount; ++i) {
    const std::uint32_t tag = Get32(dir + 8ull * i);
    const std::uint32_t len = Get32(dir + 8ull * i + 4);
    if (tag < 1 || tag > 65535) return VersionCheck::kBadDirectory;
    total += len;
    // Tested at each step and once more for equality after the loop, so the field lengths fill the
    // data exactly and the copying below stays inside it.
    if (total > header.dataLength) return VersionCheck::kBadDirectory;
  }
  if (total != header.dataLength) return VersionCheck::kBadDirectory;
  if (std::memchr(data, 0, header.dataLength) != nullptr) return VersionCheck::kBadDirectory;
  // Reached only after every test, so a refused version leaves the record untouched. Scans pass
  // nullptr to validate without copying fields.
  if (out) {
    out->mfn = static_cast<int>(header.mfn);
    out->deleted = header.deleted;
    out->fields.clear();
    out->fields.reserve(header.fieldCount);
    for (std::uint32_t i = 0; i < header.fieldCount; ++i) {
      const std::uint32_t tag = Get32(dir + 8ull * i);
      const std::uint32_t len = Get32(dir + 8ull * i + 4);
      out->fields.push_back(Field{static_cast<int>(tag), std::string(reinterpret_cast<const char*>(data), len)});
      data += len;
    }
  }
  return VersionCheck::kOk;
}

const char* Describe(VersionCheck c) {
  switch (c) {
    case VersionCheck::kOk: return "intact";
    case VersionCheck::kTooShort: return "cut short";
    case VersionCheck::kBadMagic: return "not a record version";
    case VersionCheck::kBadLength: return "impossible length";
    case VersionCheck::kBadChecksum: return "checksum mismatch";
    case VersionCheck::kBadDirectory: return "damaged directory";
  }
  // Reached only by a value that is none of the named results.
  return "damaged";
}

}  // namespace tyxo::layout
