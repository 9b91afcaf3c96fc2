#pragma once
// The catalogue the export tests work on: five records of the small catalogue's shape (leader
// positions under LDR=1000), dated in 005 or not, one deleted and one too long for ISO 2709, and
// its settings file.
#include <string>

#include "catalog_fixture.h"
#include "marc/marc_export.h"

namespace exportfix {

// 1 changed in June 2024, 2 at the end of 2023, 3 without 005, 4 deleted, 5 with a field longer
// than an ISO 2709 directory entry allows.
inline std::string Records() {
  return "1 r1\n5 20240615120000.0\n1005 c\n1006 a\n1007 m\n245 10^aChanged in 2024\n\n"
         "1 r2\n5 20231231235959.0\n1006 a\n245 10^aChanged in 2023\n\n"
         "1 r3\n1006 c\n245 00^aNever dated\n\n"
         "1 r4\n245 00^aWithdrawn\n%deleted\n\n"
         "1 r5\n5 20240701000000.0\n500 ##^a" + std::string(10000, 'x') + "\n";
}

// The message texts the export dialog shows (the installation's English ones).
inline void SetExportMessages() {
  MessageTable& m = Messages();
  const std::pair<int, const char*> texts[] = {
      {496, "Start export"}, {497, "Exit"}, {498, "Limit by MFN"}, {499, "Limit by date"}, {500, "To MFN:"},
      {501, "From MFN:"}, {502, "Leader 19"}, {503, "Leader 09"}, {504, "Leader 08"}, {505, "Date field:"},
      {506, "From date:"}, {507, "Progress:"}, {508, "Changed after the date"}, {509, "Not changed after the date"},
      {510, " - No specified type"}, {511, "a - Archival"}, {512, " - MARC-8"}, {513, "a - UCS/Unicode"},
      {514, " - Not specified or not applicable"}, {515, "a - Set"}, {516, "Compressing the export file..."},
      {517, "Records changed since the date go to: "}, {518, "All records go to: "},
      {519, "The MFN range must lie from 1 to the last record, with From not above To."},
      {520, "records exported"}, {523, "Use ALA diacritics"}};
  for (const auto& [k, text] : texts) m.SetText(k, text);
}

inline constexpr const char* kCatalogue = "C:\\cat\\biblio\\biblio";
inline constexpr const char* kSettings = "C:\\cat\\biblio\\quorvel\\quorvel2.cip";
inline constexpr const char* kSettingsHost = "c/cat/biblio/quorvel/quorvel2.cip";

// A request for the whole catalogue into C:\cat\biblio\biblio.mrc.
inline MarcExportRequest Request() {
  MarcExportRequest r;
  r.catalogue = kCatalogue;
  r.settingsFile = kSettings;
  r.from = 1;
  r.to = 5;
  r.dateTag = "005";
  r.outputBase = kCatalogue;
  r.choices.leaderBase = 1000;
  r.choices.leader08 = " ";
  r.choices.leader09 = " ";
  r.choices.leader19 = " ";
  return r;
}

// The records of an ISO 2709 file: their 001 contents in order.
inline std::vector<std::string> ControlNumbers(const std::string& iso) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + 24 < iso.size();) {
    const std::size_t length = std::stoul(iso.substr(at, 5)), base = std::stoul(iso.substr(at + 12, 5));
    const std::string rec = iso.substr(at, length);
    if (rec.compare(24, 3, "001") == 0) {
      const std::size_t len = std::stoul(rec.substr(27, 4)), start = std::stoul(rec.substr(31, 5));
      out.push_back(rec.substr(base + start, len - 1));
    }
    at += length;
  }
  return out;
}

}  // namespace exportfix
