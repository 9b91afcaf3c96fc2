#pragma once
// MARCXML output: the frame of a collection file and the conversion of one ISO 2709 record into
// a "marc:record" element through YAZ.
#include <optional>
#include <string>
#include <string_view>

#include <yaz/marcdisp.h>

namespace MarcXmlCollection {

// The XML declaration, with its line end (39 bytes).
std::string_view Declaration();
// The start tag of the collection with the MARC 21 slim namespace as "marc", the XML Schema
// instance namespace and the schema location; with its line end (227 bytes).
std::string_view StartTag();
// "</marc:collection>", without line end.
std::string_view EndTag();

}  // namespace MarcXmlCollection

// Turns YAZ's MARCXML record into the form written inside the collection: the element names
// record, leader, controlfield, datafield and subfield get the prefix "marc:" in their start and
// end tags, and the namespace attribute of the record element goes, so that it starts as
// "<marc:record>". Text and attribute values are left as they are.
std::string PrefixMarcXmlRecord(std::string_view yazRecord);
// The same, appended to `out`.
void AppendPrefixedMarcXmlRecord(std::string_view yazRecord, std::string& out);

// One YAZ MARC handle set to MARCXML output over UTF-8 data, kept for a whole export.
class MarcXmlConverter {
 public:
  MarcXmlConverter();
  ~MarcXmlConverter();
  MarcXmlConverter(const MarcXmlConverter&) = delete;
  MarcXmlConverter& operator=(const MarcXmlConverter&) = delete;

  // One ISO 2709 record with the standard separators (0x1F, 0x1E, 0x1D) and UTF-8 content in,
  // its prefixed "marc:record" element out; nullopt when YAZ cannot decode the record.
  std::optional<std::string> Convert(std::string_view isoRecord);
  // The same, appended to `out`; false (and nothing appended) when YAZ cannot decode it.
  bool AppendTo(std::string_view isoRecord, std::string& out);

 private:
  void Open();
  void Close();

  yaz_marc_t marc_ = nullptr;
};
