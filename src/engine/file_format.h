#pragma once
// The layout of the two files of a record store, B.mst and B.xrf. All numbers are little-endian.
//
// B.mst: a 64-byte header, then record versions appended one after another:
//   header   0 magic "TYXOMST\0", 8 u32 layout version (1), 12 u32 header size (64),
//            16 database id (16 bytes), 32 u32 next MFN, 36..59 zero, 60 u32 CRC-32 of 0..59
//   version  0 u32 magic "TYXV", 4 u32 length (to the end of the CRC), 8 u32 MFN,
//            12 u32 flags (bit 0: logically deleted), 16 u64 offset of the previous version of
//            the same MFN (0: none), 24 u32 field count n, 28 u32 data length,
//            32 n directory entries (u32 tag, u32 length), the field data in record order,
//            u32 CRC-32C of everything before it.
// B.xrf: a 64-byte header (magic "TYXOXRF\0", the same layout version, size and database id as
// B.mst, 36 u32 flags, CRC-32C at 60), then one 16-byte entry per MFN from 1: the offset of the
// newest version (48 bits; 0: never written), its length (32 bits) and the offset of the version
// before it (48 bits; 0: none).
// Flag bit 0 (kXrfCoversHandedOut): the file is extended over an MFN before the MFN is handed
// out, so every MFN below the next MFN has its entry in the file and a shorter file is damage.
// Without it (files of older engines) entries past the end of the file read as zero; the first
// hand-out or a repair extends such a file and sets the flag. Engines that predate the flag
// ignore it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/record.h"

namespace tyxo::layout {

constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kVersionFixed = 32;  // the version header before the directory
constexpr std::uint32_t kLayoutVersion = 1;
constexpr std::uint32_t kVersionMagic = 0x56585954;  // "TYXV"
constexpr std::uint32_t kFlagDeleted = 1;
// The largest MFN a database can hold.
constexpr std::uint32_t kMaxMfn = 9'999'999;
// Versions larger than this are taken as damage, never as records.
constexpr std::uint32_t kMaxVersionLength = 64u << 20;

using DatabaseId = std::array<std::uint8_t, 16>;

struct MstHeader {
  DatabaseId id{};
  std::uint32_t nextMfn = 1;
};

constexpr std::uint32_t kXrfCoversHandedOut = 1;

struct XrfHeader {
  DatabaseId id{};
  std::uint32_t flags = 0;
  bool CoversHandedOut() const { return (flags & kXrfCoversHandedOut) != 0; }
};

// The size of a B.xrf that holds the entries of MFNs 1..count.
constexpr std::uint64_t XrfSizeFor(std::uint64_t count) { return kHeaderSize + count * kEntrySize; }

struct XrfEntry {
  std::uint64_t offset = 0;    // newest version, 0: never written
  std::uint32_t length = 0;    // its length
  std::uint64_t previous = 0;  // the version before it
};

// What a version's header says.
struct VersionHeader {
  std::uint32_t length = 0;
  std::uint32_t mfn = 0;
  bool deleted = false;
  std::uint64_t previous = 0;
  std::uint32_t fieldCount = 0;
  std::uint32_t dataLength = 0;
};

std::uint32_t Crc32(const void* data, std::size_t size);
DatabaseId NewDatabaseId();  // random

std::array<std::uint8_t, kHeaderSize> EncodeMstHeader(const MstHeader& h);
std::array<std::uint8_t, kHeaderSize> EncodeXrfHeader(const XrfHeader& h);
// False when the bytes are not an intact header of that file.
bool DecodeMstHeader(const std::uint8_t* p, std::size_t n, MstHeader& out);
bool DecodeXrfHeader(const std::uint8_t* p, std::size_t n, XrfHeader& out);

std::array<std::uint8_t, kEntrySize> EncodeEntry(const XrfEntry& e);
XrfEntry DecodeEntry(const std::uint8_t* p);

// The stored size of a record (its version without padding).
std::uint64_t VersionLength(const Record& r);
constexpr std::uint64_t kMaxOffset = (std::uint64_t{1} << 48) - 1;

// A version of record r under mfn.
std::string EncodeVersion(const Record& r, std::uint32_t mfn, std::uint64_t previous);

enum class VersionCheck { kOk, kTooShort, kBadMagic, kBadLength, kBadChecksum, kBadDirectory };
// Reads the fixed part of a version (needs kVersionFixed bytes); checks magic and length only.
VersionCheck PeekVersion(const std::uint8_t* p, std::size_t n, VersionHeader& out);
// Checks a whole version (n >= its length) and decodes it into out when given.
VersionCheck DecodeVersion(const std::uint8_t* p, std::size_t n, VersionHeader& header, Record* out);
const char* Describe(VersionCheck c);

}  // namespace tyxo::layout
