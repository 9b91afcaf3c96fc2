#pragma once
// TermLookup: the index-term lookup's work on a lookup database, without widgets. It opens the
// database's master and inverted files in an engine space of its own (given back by Close or
// when the object goes) and lists, 25 rows a page, the records posted under the dictionary terms
// from the key prefix + the typed key on that still begin with the prefix: for each posting the
// record's field (occurrence 1 of the field spec's tag) and its one-field display ("mhl," + the
// field spec), both as Windows text.
//
// The key is converted to the database code page and cut to the engine's 30 bytes before the
// seek. A page that fills up inside the postings of a term leaves its place there: the next page
// goes on with that term's following postings before it moves to the next term.
#include <memory>
#include <string>
#include <vector>

class EngineSpace;

// One row of a page: the record's field text and its MFN, and what the row shows.
struct TermRow {
  std::string value;
  int mfn = 0;
  std::string display;
};

class TermLookup {
 public:
  static constexpr int kPageRows = 25;
  static constexpr int kPostingsAtOnce = 500;
  static constexpr size_t kKeyBytes = 30;

  TermLookup();
  ~TermLookup();
  TermLookup(const TermLookup&) = delete;
  TermLookup& operator=(const TermLookup&) = delete;

  // The database (path with ".MST"), the field spec ("v" + tag) and the key prefix (Windows text).
  void SetSource(const std::string& path, const std::string& fieldSpec, const std::string& prefix);
  const std::string& Path() const { return path_; }

  // Takes a new engine space and sets its master and inverted file from the path.
  void Open();
  // Closes the files and gives the space back; the page stays.
  void Close();
  bool IsOpen() const { return space_ != nullptr; }
  // The engine space in use; 0 when closed.
  int Space() const;

  // A new search from the prefix + typed key (Windows text): the first page. False when the
  // dictionary cannot be positioned (the page is then empty); a key past the last term gives an
  // empty page.
  bool Search(const std::string& typedKey);
  // The next page from where the last one ended; false (the page emptied) when the last page was
  // not full.
  bool NextPage();
  const std::vector<TermRow>& Page() const { return page_; }

  // The key the seek used (database code page, at most kKeyBytes).
  const std::string& SeekKey() const { return seekKey_; }
  // The tagged text of a record (database code page, at most 32767 bytes); "" when it cannot be
  // read.
  std::string DumpRecord(int mfn);

 private:
  void FillPage();
  void MoveToNextTerm();
  bool TermHasPrefix(const std::string& term) const;
  TermRow ReadRow(int mfn);

  std::string path_, fieldSpec_, prefix_;
  std::string foldedPrefix_;  // the prefix as dictionary terms hold it
  std::unique_ptr<EngineSpace> space_;
  std::string seekKey_;
  int lastCode_ = 0;       // the current term's postings count, or kEndOfDictionary
  int nextPosting_ = 1;    // the current term's first posting not yet shown
  std::vector<TermRow> page_;
};
