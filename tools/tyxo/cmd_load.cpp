// tyxo load DB FILE [--raw] [--tagged]
#include <fstream>
#include <iterator>

#include "cli_support.h"
#include "commands.h"
#include "engine/tagged_text.h"
#include "engine/tyxo.h"
#include "record_text.h"

namespace tyxocli {
namespace {

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// The records of a file of tagged text, one record per line (blank lines skipped).
bool ParseTaggedLines(const std::string& text, std::vector<TextRecord>& out, std::string& error) {
  std::size_t i = 0;
  int lineNo = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + i, end - i);
    i = end + 1;
    ++lineNo;
    TextRecord r;
    r.line = lineNo;
    std::string why;
    if (tyxo::ParseTaggedText(line, r.record.fields, &why) != 0) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    if (!r.record.fields.empty()) out.push_back(std::move(r));
  }
  return true;
}

// MFNs in ranges: "MFN 1 to 5, 9, 12 to 20".
std::string MfnList(const std::vector<int>& mfns) {
  std::string out = mfns.size() == 1 ? "MFN " : "MFNs ";
  for (std::size_t i = 0; i < mfns.size();) {
    std::size_t j = i;
    while (j + 1 < mfns.size() && mfns[j + 1] == mfns[j] + 1) ++j;
    if (i > 0) out += ", ";
    out += std::to_string(mfns[i]);
    if (j > i) out += " to " + std::to_string(mfns[j]);
    i = j + 1;
  }
  return out;
}

int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("load", args, {"--raw", "--tagged"}, {}, a)) return 2;
  if (a.positional.size() != 2) return Usage("load", "load takes a database and a file");
  const std::string db = DatabasePath(a.positional[0]);
  const std::string& file = a.positional[1];
  std::string text;
  if (!ReadWhole(file, text)) return Fail("cannot read " + file);
  std::vector<TextRecord> records;
  std::string error;
  const bool ok = a.Has("--tagged") ? ParseTaggedLines(text, records, error)
                                    : ParseRecordText(text, a.Has("--raw"), records, error);
  if (!ok) return Fail(file + ": " + error + "; nothing was loaded");
  if (!DatabaseExists(db)) return Fail(db + ".mst does not exist; create it with 'tyxo create'");
  const int space = OpenDatabase(db);
  if (space == 0) return 1;
  const int app = TyxoNewApplication();
  TyxoSetAppOption(app, 1);
  std::vector<int> written;
  std::string failure;
  for (const auto& r : records) {
    const int mfn = TyxoNewRecord(space, 0);
    if (mfn <= 0) {
      failure = "cannot add the record of line " + std::to_string(r.line) + ": " + TyxoLastMessage(space);
      break;
    }
    for (const auto& f : r.record.fields) TyxoAddField(space, 0, f.tag, f.data);
    if (r.record.deleted) TyxoUpdateFields(space, 0, "d.");
    if (TyxoWriteRecord(space, 0) != 0) {
      failure = "cannot write the record of line " + std::to_string(r.line) + " (MFN " + std::to_string(mfn) +
                ", which stays unwritten): " + TyxoLastMessage(space);
      break;
    }
    written.push_back(mfn);
  }
  // The end of the batch: what was written reaches the disk, or the failure is told.
  if (TyxoSetAppOption(app, 0) != 0 && failure.empty()) failure = "cannot flush " + db + " to the disk";
  if (TyxoSetMasterFile(space, "") != 0 && failure.empty()) failure = "cannot flush " + db + ": " + TyxoLastMessage(space);
  if (!failure.empty()) {
    const std::string done = written.empty() ? "no record was loaded"
                                             : std::to_string(written.size()) + " of " + std::to_string(records.size()) +
                                                   " records were written (" + MfnList(written) + ")";
    const std::string rest = written.size() < records.size()
                                 ? "; the records from line " + std::to_string(records[written.size()].line) +
                                       " on were not loaded"
                                 : "; they may not all have reached the disk: check them with 'tyxo dump'";
    return Fail(failure + "; " + done + rest);
  }
  if (records.empty()) {
    std::printf("no records in %s\n", file.c_str());
  } else {
    std::printf("loaded %zu record%s, MFN %d to %d\n", records.size(), records.size() == 1 ? "" : "s", written.front(),
                written.back());
  }
  return 0;
}

}  // namespace

const Command kLoadCommand = {
    "load", "DB FILE [--raw | --tagged]", "append the records of a text file",
    "  Appends the records of FILE to the database DB, each under the next MFN, in file order.\n"
    "  The whole file is read first: a bad line is reported by its number and nothing is loaded.\n"
    "  FILE holds records in this form (UTF-8; --raw keeps the bytes as they are, otherwise each\n"
    "  field is converted to Windows-1252 and then to the database code page, CP850):\n"
    "    <tag> <content>   one field occurrence: a decimal tag 1..65535 (leading zeros allowed),\n"
    "                      ONE blank (space or tab), then the content to the end of the line;\n"
    "                      a tag alone on its line is an empty occurrence\n"
    "    + <more>          continues the previous field: CR LF and the rest of the line after\n"
    "                      \"+\" and one optional blank are appended to it\n"
    "    %deleted          the record is logically deleted\n"
    "    # ...             a comment\n"
    "    (blank line)      ends a record; several blank lines are one; a record with no fields\n"
    "                      and no %deleted is not written\n"
    "  Content is taken as it is: \"^\" subfields, \"#\" blank indicators, \"<\" and \">\".\n"
    "  A character Windows-1252 cannot hold is an error. Example:\n"
    "    1 ocm00012345\n"
    "    245 10^aMoby Dick :^bor the whale /^cHerman Melville.\n"
    "    650 #0^aWhales^vFiction.\n"
    "\n"
    "  --tagged reads tagged text instead, one record per line, bytes unchanged:\n"
    "    <1>ocm00012345</1><245>10^aMoby Dick</245>\n",
    Run};

}  // namespace tyxocli
