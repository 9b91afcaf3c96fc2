// tyxo load DB FILE [--raw] [--tagged]
#include <string>
#include <utility>
#include <vector>

#include "cli_support.h"
#include "commands.h"
#include "engine/file_format.h"
#include "engine/tagged_text.h"
#include "engine/tyxo.h"
#include "line_reader.h"
#include "record_text.h"

namespace tyxocli {
namespace {

// A batch of a bulk load: at most this many records or bytes of fields.
constexpr std::size_t kBatchRecords = 256;
constexpr std::size_t kBatchBytes = 1u << 20;

// Reads the records of a file one after another, in either form, without holding the file.
class RecordFile {
 public:
  RecordFile(bool tagged, bool raw) : tagged_(tagged), text_(raw) {}
  bool Open(const std::string& path) { return lines_.Open(path); }
  // Calls onRecord(record) for each record in file order until it returns false. False with
  // error on a bad line or a read error.
  template <class F>
  bool ForEach(F&& onRecord, std::string& error) {
    std::vector<TextRecord> ready;
    std::string_view line;
    int lineNo = 0;
    bool more = true;
    while (more) {
      more = lines_.Next(line);
      if (!more) {
        if (lines_.Failed()) {
          error = "the file cannot be read";
          return false;
        }
        if (!tagged_) text_.Finish(ready);
      } else if (tagged_) {
        ++lineNo;
        TextRecord r;
        r.line = lineNo;
        std::string why;
        if (tyxo::ParseTaggedText(line, r.record.fields, &why) != 0) {
          error = "line " + std::to_string(lineNo) + ": " + why;
          return false;
        }
        if (!r.record.fields.empty()) ready.push_back(std::move(r));
      } else if (!text_.Line(line, ready, error)) {
        return false;
      }
      for (TextRecord& r : ready)
        if (!onRecord(r)) return true;
      ready.clear();
    }
    return true;
  }

 private:
  bool tagged_;
  LineReader lines_;
  RecordTextParser text_;
};

// MFNs in ranges: "MFN 1 to 5, 9, 12 to 20".
class MfnRanges {
 public:
  void Add(int first, int count) {
    if (!ranges_.empty() && ranges_.back().second + 1 == first)
      ranges_.back().second += count;
    else
      ranges_.emplace_back(first, first + count - 1);
    total_ += static_cast<std::size_t>(count);
  }
  std::size_t Total() const { return total_; }
  int First() const { return ranges_.front().first; }
  int Last() const { return ranges_.back().second; }
  std::string Text() const {
    std::string out = total_ == 1 ? "MFN " : "MFNs ";
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      if (i > 0) out += ", ";
      out += std::to_string(ranges_[i].first);
      if (ranges_[i].second > ranges_[i].first) out += " to " + std::to_string(ranges_[i].second);
    }
    return out;
  }

 private:
  std::vector<std::pair<int, int>> ranges_;
  std::size_t total_ = 0;
};

// The second pass: records in batches, each written whole or not at all.
class BatchWriter {
 public:
  BatchWriter(int space, MfnRanges& written) : space_(space), written_(written) {}
  bool Add(TextRecord& r) {
    bytes_ += static_cast<std::size_t>(tyxo::layout::VersionLength(r.record));
    lines_.push_back(r.line);
    batch_.push_back(std::move(r.record));
    return batch_.size() < kBatchRecords && bytes_ < kBatchBytes ? true : Flush();
  }
  // Writes what is waiting. A batch that fails is written again record by record, so that the
  // load stops at the record that cannot be written.
  bool Flush() {
    if (batch_.empty()) return failure_.empty();
    const int first = TyxoAppendRecords(space_, batch_);
    if (first > 0) {
      written_.Add(first, static_cast<int>(batch_.size()));
    } else {
      // The records that reached the file whole come first; the others are tried one by one.
      std::size_t i = 0;
      for (; i < batch_.size() && batch_[i].mfn > 0; ++i) written_.Add(batch_[i].mfn, 1);
      for (; i < batch_.size(); ++i) {
        std::vector<tyxo::Record> one{std::move(batch_[i])};
        const int mfn = TyxoAppendRecords(space_, one);
        if (mfn <= 0) {
          failure_ = "cannot write the record of line " + std::to_string(lines_[i]) + ": " + TyxoLastMessage(space_);
          failedLine_ = lines_[i];
          break;
        }
        written_.Add(mfn, 1);
      }
    }
    batch_.clear();
    lines_.clear();
    bytes_ = 0;
    return failure_.empty();
  }
  const std::string& Failure() const { return failure_; }
  // The line of the first record still waiting to be written, 0 when none waits.
  int PendingLine() const { return lines_.empty() ? 0 : lines_.front(); }
  int FailedLine() const { return failedLine_; }

 private:
  int space_;
  MfnRanges& written_;
  std::vector<tyxo::Record> batch_;
  std::vector<int> lines_;
  std::size_t bytes_ = 0;
  std::string failure_;
  int failedLine_ = 0;
};

int Run(const std::vector<std::string>& args) {
  Arguments a;
  if (!ParseArguments("load", args, {"--raw", "--tagged"}, {}, a)) return 2;
  if (a.positional.size() != 2) return Usage("load", "load takes a database and a file");
  const std::string db = DatabasePath(a.positional[0]);
  const std::string& file = a.positional[1];
  const bool tagged = a.Has("--tagged"), raw = a.Has("--raw");
  // The first pass checks the whole file and counts its records.
  std::size_t count = 0;
  {
    RecordFile in(tagged, raw);
    if (!in.Open(file)) return Fail("cannot read " + file);
    std::string error;
    const bool ok = in.ForEach(
        [&](const TextRecord& r) {
          if (tyxo::layout::VersionLength(r.record) > tyxo::layout::kMaxVersionLength) {
            error = "line " + std::to_string(r.line) + ": the record is too large to store";
            return false;
          }
          ++count;
          return true;
        },
        error);
    if (!ok || !error.empty()) return Fail(file + ": " + error + "; nothing was loaded");
  }
  if (!DatabaseExists(db)) return Fail(db + ".mst does not exist; create it with 'tyxo create'");
  const int space = OpenDatabase(db);
  if (space == 0) return 1;
  const int app = TyxoNewApplication();
  TyxoSetAppOption(app, 1);
  MfnRanges written;
  BatchWriter writer(space, written);
  std::string failure;
  int stoppedAt = 0;  // the line from which records were not loaded
  {
    RecordFile in(tagged, raw);
    std::string error;
    if (!in.Open(file)) {
      failure = "cannot read " + file + " again";
    } else if (!in.ForEach(
                   [&](TextRecord& r) { return writer.Add(r); },
                   error) ||
               !writer.Flush()) {
      failure = writer.Failure().empty() ? file + " changed while it was loaded: " + error : writer.Failure();
      stoppedAt = writer.Failure().empty() ? writer.PendingLine() : writer.FailedLine();
    }
  }
  // The end of the batch: what was written reaches the disk, or the failure is told.
  if (TyxoSetAppOption(app, 0) != 0 && failure.empty()) failure = "cannot flush " + db + " to the disk";
  if (TyxoSetMasterFile(space, "") != 0 && failure.empty()) failure = "cannot flush " + db + ": " + TyxoLastMessage(space);
  if (!failure.empty()) {
    const std::string done = written.Total() == 0 ? "no record was loaded"
                                                  : std::to_string(written.Total()) + " of " + std::to_string(count) +
                                                        " records were written (" + written.Text() + ")";
    const std::string rest = written.Total() < count
                                 ? (stoppedAt > 0 ? "; the records from line " + std::to_string(stoppedAt) + " on were not loaded"
                                                  : "; the other records were not loaded")
                                 : "; they may not all have reached the disk: check them with 'tyxo dump'";
    return Fail(failure + "; " + done + rest);
  }
  if (count == 0) {
    std::printf("no records in %s\n", file.c_str());
  } else {
    std::printf("loaded %zu record%s, MFN %d to %d\n", count, count == 1 ? "" : "s", written.First(), written.Last());
  }
  return 0;
}

}  // namespace

const Command kLoadCommand = {
    "load", "DB FILE [--raw | --tagged]", "append the records of a text file",
    "  Appends the records of FILE to the database DB, each under the next MFN, in file order.\n"
    "  The whole file is checked first: a bad line is reported by its number and nothing is loaded.\n"
    "  Records are then written in batches, each whole or not at all.\n"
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
