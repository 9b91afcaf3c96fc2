#include "marc/iso2709_writer.h"

#include <array>
#include <utility>

#include "marc/marcxml.h"
#include "platform/codepage.h"

namespace {

constexpr int kFirstPseudoTag = 1000;  // tags from here on are not MARC fields
constexpr int kFirstDataTag = 10;      // tags below are control fields
constexpr int kNoLeaderFields = 9999;
constexpr int kLeaderFieldBufferSize = 255;
constexpr int kLeaderFieldPositions[] = {5, 6, 7, 17, 18};
constexpr MarcSeparators kStandardSeparators{};

// value as `width` decimal digits with leading zeros; a wider value keeps all its digits.
void AppendNumber(std::string& out, std::size_t value, int width) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  for (int i = n; i < width; ++i) out += '0';
  while (n) out += digits[--n];
}

std::string Padded(std::size_t value, int width) {
  std::string s;
  AppendNumber(s, value, width);
  return s;
}

// Every occurrence of `from` in s replaced by `to`, left to right, never rescanning a
// replacement. `from` is not empty.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  std::size_t at = s.find(from);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(s.size());
  std::size_t done = 0;
  for (; at != std::string::npos; at = s.find(from, done)) {
    out.append(s, done, at - done);
    out += to;
    done = at + from.size();
  }
  out.append(s, done);
  s = std::move(out);
}

// The leader character of a chosen combo item or a leader-position field: its first
// character, "#" standing for a blank.
char LeaderCharacter(std::string_view text) {
  if (text.empty() || text[0] == '#') return ' ';
  return text[0];
}

// The groups of a TaggedRecordText whose tags are below 1000, in text order and chained per
// tag, so that each directory entry takes the next group of its tag that no earlier entry took.
// A group ends at its own closing tag: content may hold "<", and a group inside another
// group's content is not one of its own.
class GroupsByTag {
 public:
  explicit GroupsByTag(std::string_view text) : text_(text) {
    first_.fill(-1);
    std::array<int, kFirstPseudoTag> last;
    last.fill(-1);
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i)) {
      std::size_t j = i + 1;
      int tag = 0;
      for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
        if (tag < kFirstPseudoTag) tag = tag * 10 + (text[j] - '0');  // larger tags stay >= 1000
      if (j == i + 1 || j >= text.size() || text[j] != '>') {
        ++i;
        continue;
      }
      std::string close = "</";
      close += text.substr(i + 1, j - i - 1);
      close += '>';
      const std::size_t start = j + 1;
      const std::size_t end = text.find(close, start);
      if (end == std::string_view::npos) {
        i = start;
        continue;
      }
      if (tag < kFirstPseudoTag) {
        const int index = static_cast<int>(groups_.size());
        groups_.push_back({start, end - start, -1});
        (last[tag] >= 0 ? groups_[static_cast<std::size_t>(last[tag])].next : first_[tag]) = index;
        last[tag] = index;
      }
      i = end + close.size();
    }
  }

  // The content of the tag's next group; empty when the text holds no further one.
  std::string_view Next(int tag) {
    int& at = first_[static_cast<std::size_t>(tag)];
    if (at < 0) return {};
    const Group& g = groups_[static_cast<std::size_t>(at)];
    at = g.next;
    return text_.substr(g.start, g.length);
  }

 private:
  struct Group {
    std::size_t start, length;
    int next;  // the next group of the same tag, -1 at the end
  };
  std::string_view text_;
  std::vector<Group> groups_;
  std::array<int, kFirstPseudoTag> first_;
};

// Whether `text` at `at` holds prefix + tag in decimal + ">", moving `at` past it when it does.
bool Expect(std::string_view text, std::size_t& at, std::string_view prefix, int tag) {
  char digits[16];
  int n = 0;
  for (unsigned v = static_cast<unsigned>(tag); n == 0 || v; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  if (text.size() - at < prefix.size() + static_cast<std::size_t>(n) + 1) return false;
  if (text.compare(at, prefix.size(), prefix) != 0) return false;
  std::size_t i = at + prefix.size();
  while (n > 0)
    if (text[i++] != digits[--n]) return false;
  if (text[i++] != '>') return false;
  at = i;
  return true;
}

// The contents of a dump that holds one group per directory entry, in directory order, each as
// long as its entry says. Content is then taken by its length, so that nothing it holds, not even
// its own closing tag, can end it early or start a group of its own. False when the dump is not
// of that shape.
bool ContentsByLength(std::string_view text, const std::vector<MarcDirectoryEntry>& directory,
                      std::vector<std::string_view>& contents) {
  contents.clear();
  contents.reserve(directory.size());
  std::size_t at = 0;
  for (const MarcDirectoryEntry& entry : directory) {
    if (entry.tag < 0 || entry.length < 0 || !Expect(text, at, "<", entry.tag)) return false;
    const auto length = static_cast<std::size_t>(entry.length);
    if (text.size() - at < length) return false;
    contents.push_back(text.substr(at, length));
    at += length;
    if (!Expect(text, at, "</", entry.tag)) return false;
  }
  return at == text.size();
}

}  // namespace

Iso2709Writer::Iso2709Writer(MarcExportChoices choices) : choices_(std::move(choices)) {
  if (choices_.marcXml) xml_ = std::make_unique<MarcXmlConverter>();
}

Iso2709Writer::~Iso2709Writer() = default;

bool Iso2709Writer::ReadOccurrences(MarcRecordSource& source) {
  occurrences_.clear();
  const std::optional<std::string> dump = source.Dump();
  if (!dump) return false;
  // The conversion maps byte to byte, so the directory's lengths hold for the converted text.
  const std::string text = platform::OemToAnsi(*dump);
  const std::vector<MarcDirectoryEntry> directory = source.Directory();
  std::vector<std::string_view> contents;
  if (ContentsByLength(text, directory, contents)) {
    for (std::size_t i = 0; i < directory.size(); ++i) {
      const int tag = directory[i].tag;
      if (tag < kFirstPseudoTag && !contents[i].empty()) occurrences_.push_back({tag, std::string(contents[i])});
    }
    return true;
  }
  // A dump that does not line up with the directory: each entry takes the next group of its tag.
  GroupsByTag groups(text);
  for (const MarcDirectoryEntry& entry : directory) {
    if (entry.tag < 0 || entry.tag >= kFirstPseudoTag) continue;
    // An empty occurrence is not written, but its group is used up all the same, so that the
    // next occurrence of the tag gets its own content.
    const std::string_view content = groups.Next(entry.tag);
    if (entry.length > 0) occurrences_.push_back({entry.tag, std::string(content)});
  }
  return true;
}

std::string Iso2709Writer::Convert(std::string_view content, bool map, int tag, char subfield,
                                   char field) const {
  std::string c(content);
  const bool controlField = tag < kFirstDataTag;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i] == '^')
      c[i] = subfield;
    else if (c[i] == '#' && (controlField || i < 2))
      c[i] = ' ';
  }
  if (map) {
    for (const GizmoPair& pair : choices_.characterMap) {
      if (pair.from.empty() || content.find(pair.from, 1) == std::string_view::npos) continue;
      ReplaceAll(c, pair.from, pair.to);
    }
  }
  c += field;
  return c;
}

namespace {

// The UTF-8 form of each Windows-1252 byte.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};  // [0] is the length
  Utf8Table() {
    for (int b = 0; b < 256; ++b) {
      const std::string u = platform::Win1252ToUtf8(std::string(1, static_cast<char>(b)));
      bytes[static_cast<std::size_t>(b)][0] = static_cast<char>(u.size());
      for (std::size_t i = 0; i < u.size() && i < 3; ++i) bytes[static_cast<std::size_t>(b)][i + 1] = u[i];
    }
  }
};

}  // namespace

void Iso2709Writer::AppendUtf8Content(std::string_view content, int tag, const MarcSeparators& separators,
                                      std::string& data) {
  static const Utf8Table table;
  const bool controlField = tag < kFirstDataTag;
  for (std::size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c == '^')
      c = separators.subfield;
    else if (c == '#' && (controlField || i < 2))
      c = ' ';
    const auto& u = table.bytes[static_cast<unsigned char>(c)];
    if (u[0] == 1)
      data += u[1];
    else
      data.append(u.data() + 1, static_cast<std::size_t>(u[0]));
  }
  const auto& end = table.bytes[static_cast<unsigned char>(separators.field)];
  data.append(end.data() + 1, static_cast<std::size_t>(end[0]));
}

std::string Iso2709Writer::ConvertFieldContent(std::string_view content, bool map, int tag) const {
  return Convert(content, map, tag, choices_.separators.subfield, choices_.separators.field);
}

bool Iso2709Writer::Assemble(const MarcSeparators& separators, bool utf8, std::string& directory,
                             std::string& data, MarcWriteResult& result) const {
  directory.clear();
  data.clear();
  directory.reserve(occurrences_.size() * 12);
  const char* form = utf8 ? " in UTF-8" : "";
  // Without a character map, UTF-8 content is converted straight into the data.
  const bool direct = utf8 && !choices_.useCharacterMap;
  for (const Occurrence& occ : occurrences_) {
    const std::size_t start = data.size();
    if (direct) {
      AppendUtf8Content(occ.content, occ.tag, separators, data);
    } else {
      std::string c = Convert(occ.content, choices_.useCharacterMap, occ.tag, separators.subfield,
                              separators.field);
      data += utf8 ? platform::Win1252ToUtf8(c) : c;
    }
    const std::size_t size = data.size() - start;
    if (size > kMaxFieldLength) {
      result = {MarcWriteStatus::FieldTooLong,
                "Field " + Padded(static_cast<std::size_t>(occ.tag), 3) + " is too long for ISO 2709: " +
                    std::to_string(size) + " bytes" + form + ", at most " +
                    std::to_string(kMaxFieldLength) + "."};
      return false;
    }
    AppendNumber(directory, static_cast<std::size_t>(occ.tag), 3);
    AppendNumber(directory, size, 4);
    AppendNumber(directory, start, 5);
  }
  const std::size_t length = directory.size() + data.size() + 26;
  if (length > kMaxRecordLength) {
    result = {MarcWriteStatus::RecordTooLong,
              "The record is too long for ISO 2709: " + std::to_string(length) + " bytes" + form +
                  ", at most " + std::to_string(kMaxRecordLength) + "."};
    return false;
  }
  return true;
}

void Iso2709Writer::ReadLeaderPositions(MarcRecordSource& source) {
  leaderPositions_.assign(5, ' ');
  if (choices_.leaderBase == kNoLeaderFields) return;
  std::string text;
  for (int i = 0; i < 5; ++i) {
    if (source.GetFieldRaw(choices_.leaderBase + kLeaderFieldPositions[i], 1, text,
                           kLeaderFieldBufferSize) > 0)
      leaderPositions_[static_cast<std::size_t>(i)] = LeaderCharacter(text);
  }
}

std::string Iso2709Writer::LeaderFor(std::size_t directoryLength, std::size_t dataLength) const {
  std::string leader;
  leader.reserve(24);
  AppendNumber(leader, directoryLength + dataLength + 26, 5);
  leader.append(leaderPositions_, 0, 3);
  leader += LeaderCharacter(choices_.leader08);
  leader += LeaderCharacter(choices_.leader09);
  leader += "22";
  AppendNumber(leader, directoryLength + 25, 5);
  leader.append(leaderPositions_, 3, 2);
  leader += LeaderCharacter(choices_.leader19);
  leader += "4500";
  return leader;
}

void Iso2709Writer::BuildLeader(MarcRecordSource& source) {
  ReadLeaderPositions(source);
  leader_ = LeaderFor(directory_.size(), data_.size());
}

MarcWriteResult Iso2709Writer::BuildDirectoryAndData(MarcRecordSource& source) {
  MarcWriteResult result;
  directory_.clear();
  data_.clear();
  leader_.clear();
  if (!ReadOccurrences(source))
    return {MarcWriteStatus::DumpFailed, "The record could not be read for export: its dump failed."};
  if (!Assemble(choices_.separators, false, directory_, data_, result)) {
    directory_.clear();
    data_.clear();
    return result;
  }
  BuildLeader(source);
  return result;
}

MarcWriteResult Iso2709Writer::WriteRecord(MarcRecordSource& source, std::string& out) {
  if (choices_.marcXml) return WriteMarcXmlRecord(source, out);
  MarcWriteResult result = BuildDirectoryAndData(source);
  if (!result.Ok()) return result;
  const MarcSeparators& sep = choices_.separators;
  out.reserve(out.size() + leader_.size() + directory_.size() + data_.size() + 2);
  out += leader_;
  out += directory_;
  out += sep.field;
  out += data_;
  out += sep.record;
  return result;
}

MarcWriteResult Iso2709Writer::WriteMarcXmlRecord(MarcRecordSource& source, std::string& out) {
  if (!ReadOccurrences(source))
    return {MarcWriteStatus::DumpFailed, "The record could not be read for export: its dump failed."};
  // The record is built once, as YAZ reads it: the standard separators and UTF-8 text.
  MarcWriteResult result;
  if (!Assemble(kStandardSeparators, true, xmlDirectory_, xmlData_, result)) {
    // What the ISO 2709 form refuses (it is never longer) is refused with its own reason.
    MarcWriteResult windows;
    std::string directory, data;
    if (!Assemble(choices_.separators, false, directory, data, windows)) return windows;
    return result;
  }
  ReadLeaderPositions(source);
  iso_ = LeaderFor(xmlDirectory_.size(), xmlData_.size());
  iso_ += xmlDirectory_;
  iso_ += kStandardSeparators.field;
  iso_ += xmlData_;
  iso_ += kStandardSeparators.record;
  if (!xml_->AppendTo(iso_, out)) return {MarcWriteStatus::NotDecodable, "The record could not be converted to MARCXML."};
  return result;
}
