#include "marc/marcxml.h"

#include <array>
#include <climits>
#include <cstring>

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
constexpr std::string_view kStartTag =
    "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"http://www.loc.gov/MARC21/slim"
    " http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd\">\n";
constexpr std::string_view kEndTag = "</marc:collection>";

constexpr std::array<std::string_view, 5> kElementNames = {"record", "leader", "controlfield",
                                                           "datafield", "subfield"};

// The element name that starts at `at`, when it is one of ours and ends the name there.
std::string_view ElementAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return {};
  for (std::string_view name : kElementNames) {
    if (text[at] != name[0] || text.compare(at, name.size(), name) != 0) continue;
    const std::size_t end = at + name.size();
    if (end < text.size() && (text[end] == '>' || text[end] == ' ' || text[end] == '/' ||
                              text[end] == '\n' || text[end] == '\t' || text[end] == '\r'))
      return name;
  }
  return {};
}

}  // namespace

namespace MarcXmlCollection {
std::string_view Declaration() { return kDeclaration; }
std::string_view StartTag() { return kStartTag; }
std::string_view EndTag() { return kEndTag; }
}  // namespace MarcXmlCollection

void AppendPrefixedMarcXmlRecord(std::string_view in, std::string& out) {
  // YAZ escapes "<" in text and attribute values, so every "<" opens markup. One pass: the text
  // between markup is copied in runs, each element name looked at once.
  const std::string_view recordNamespace = " xmlns=\"http://www.loc.gov/MARC21/slim\"";
  out.reserve(out.size() + in.size() + in.size() / 8 + 16);
  std::size_t i = 0;
  while (i < in.size()) {
    const void* found = std::memchr(in.data() + i, '<', in.size() - i);
    if (!found) break;
    const std::size_t lt = static_cast<std::size_t>(static_cast<const char*>(found) - in.data());
    std::size_t nameAt = lt + 1;
    const bool end = nameAt < in.size() && in[nameAt] == '/';
    if (end) ++nameAt;
    const std::string_view name = ElementAt(in, nameAt);
    out.append(in.data() + i, nameAt - i);
    i = nameAt;
    if (name.empty()) continue;
    out += "marc:";
    out += name;
    i += name.size();
    if (!end && name == "record" && in.compare(i, recordNamespace.size(), recordNamespace) == 0)
      i += recordNamespace.size();
  }
  out.append(in.substr(i));
}

std::string PrefixMarcXmlRecord(std::string_view in) {
  std::string out;
  AppendPrefixedMarcXmlRecord(in, out);
  return out;
}

MarcXmlConverter::MarcXmlConverter() { Open(); }

MarcXmlConverter::~MarcXmlConverter() { Close(); }

void MarcXmlConverter::Open() {
  marc_ = yaz_marc_create();
  // The data arrives as valid UTF-8 already and is written as it is: a converter from UTF-8 to
  // UTF-8 would give the same bytes at several times the cost.
  yaz_marc_xml(marc_, YAZ_MARC_MARCXML);
}

void MarcXmlConverter::Close() {
  if (marc_) yaz_marc_destroy(marc_);
  marc_ = nullptr;
}

bool MarcXmlConverter::AppendTo(std::string_view isoRecord, std::string& out) {
  if (isoRecord.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const char* result = nullptr;
  std::size_t resultSize = 0;
  const int rc = yaz_marc_decode_buf(marc_, isoRecord.data(), static_cast<int>(isoRecord.size()),
                                     &result, &resultSize);
  if (rc <= 0 || !result) {
    // Start the next record on a fresh handle, whatever state the failed decode left behind.
    Close();
    Open();
    return false;
  }
  AppendPrefixedMarcXmlRecord(std::string_view(result, resultSize), out);
  return true;
}

std::optional<std::string> MarcXmlConverter::Convert(std::string_view isoRecord) {
  std::string out;
  if (!AppendTo(isoRecord, out)) return std::nullopt;
  return out;
}
