/*
 * Turns one ISO 2709 record into a MARCXML record element and supplies the fixed text that frames
 * a collection. Convert hands the record to a YAZ handle, then passes YAZ's XML through
 * PrefixMarcXmlRecord, which moves the element names under the "marc" prefix. That prefix is
 * declared only in the collection's start tag, so the output needs that tag around it. The handle
 * pair is kept from record to record and replaced after a failed decode.
 */
#include "marc/marcxml.h"

#include <array>
#include <climits>

namespace {

constexpr std::string_view kSlimNamespace = "http://www.loc.gov/MARC21/slim";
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
  for (std::string_view name : kElementNames) {
    if (text.compare(at, name.size(), name) != 0) continue;
    const std::size_t end = at + name.size();
    // Without the delimiter check a longer name that merely begins with one of ours, such as
    // "records", would match "record".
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

std::string PrefixMarcXmlRecord(std::string_view in) {
  // YAZ escapes "<" in text and attribute values, so every "<" opens markup.
  const std::string recordNamespace = " xmlns=\"" + std::string(kSlimNamespace) + "\"";
  std::string out;
  out.reserve(in.size() + in.size() / 8 + 16);
  std::size_t i = 0;
  while (i < in.size()) {
    const std::size_t lt = in.find('<', i);
    if (lt == std::string_view::npos) break;
    std::size_t nameAt = lt + 1;
    if (nameAt < in.size() && in[nameAt] == '/') ++nameAt;
    const std::string_view name = ElementAt(in, nameAt);
    out.append(in.substr(i, nameAt - i));
    i = nameAt;
    // The "<" or "</" is already copied and i stands past it, so an unknown name goes out with the
    // next stretch and the search cannot find the same "<" again.
    if (name.empty()) continue;
    out += "marc:";
    out += name;
    i += name.size();
    // In a start tag i now stands on the blank after the name, so skipping the attribute leaves
    // "<marc:record>".
    if (name == "record" && in[lt + 1] != '/' && in.compare(i, recordNamespace.size(), recordNamespace) == 0)
      i += recordNamespace.size();
  }
  out.append(in.substr(i));
  return out;
}

MarcXmlConverter::MarcXmlConverter() { Open(); }

MarcXmlConverter::~MarcXmlConverter() { Close(); }

void MarcXmlConverter::Open() {
  marc_ = yaz_marc_create();
  // The data arrives as UTF-8 already: the converter only checks it and keeps it UTF-8.
  iconv_ = yaz_iconv_open("UTF-8", "UTF-8");
  yaz_marc_iconv(marc_, iconv_);
  yaz_marc_xml(marc_, YAZ_MARC_MARCXML);
}

// YAZ's MARC handle uses the iconv handle without owning it, so both are released here, the user
// first. Nulling them lets Open follow.
void MarcXmlConverter::Close() {
  if (marc_) yaz_marc_destroy(marc_);
  if (iconv_) yaz_iconv_close(iconv_);
  marc_ = nullptr;
  iconv_ = nullptr;
}

std::optional<std::string> MarcXmlConverter::Convert(std::string_view isoRecord) {
  if (isoRecord.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const char* result = nullptr;
  std::size_t resultSize = 0;
  const int rc = yaz_marc_decode_buf(marc_, isoRecord.data(), static_cast<int>(isoRecord.size()),
                                     &result, &resultSize);
  if (rc <= 0 || !result) {
    // Start the next record on a fresh handle, whatever state the failed decode left behind.
    Close();
    Open();
    return std::nullopt;
  }
  return PrefixMarcXmlRecord(std::string_view(result, resultSize));
}
