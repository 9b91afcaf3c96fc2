#pragma once
// CSearchSession: the search window's state and logic without widgets. It searches one
// catalogue (the database of the record editor the window is bound to) in its own database
// object, adds every search to the main frame's history, and pages through the hits ten at a
// time.
//
// A search: the typed query's set references are expanded (set_references.h), the expansion is
// converted to the database code page and run; an expansion that would pass 32,767 bytes is not
// run and gives no hits (stored empty). Either way the history gets an entry. Paging and a change
// of the display field run the current query again, as it was typed, and read the page from the
// new result, never past the hit count.
//
// Binding to another catalogue resets the hit count and the first hit shown, so that a page is
// never read from the new database with the old count; the current query stays.
#include <string>
#include <vector>

#include "db/database.h"

class CMainFrame;

struct ResultRow {
  int mfn = 0;
  std::string text;  // the display text (Windows text)
};

class CSearchSession {
 public:
  static constexpr int kPageSize = 10;

  explicit CSearchSession(CMainFrame& history);

  // Closes the database searched so far and opens catalogPath (nothing when it is empty) for
  // the database databaseName.
  void Bind(const std::string& databaseName, const std::string& catalogPath);
  // Closes the search database; always true (the window may close).
  bool CloseDatabase();
  const std::string& DatabaseName() const { return databaseName_; }
  CTyxoDatabase& Database() { return db_; }

  // Runs a typed query (Windows text) and adds it to the history; false, and nothing done, when
  // the query is empty. The first hit shown becomes 1 when there are hits.
  bool Search(const std::string& typed);
  // The status line after the last search: "Found n records." or the no-hits text.
  std::string StatusText() const;

  // Paging: false when the step does nothing (no hits, or at an end).
  bool PrevPage();
  bool NextPage();
  // Runs the current query again when there are hits (the display field changed).
  void RerunForDisplayField();

  // The rows of the page from the first hit shown: hits whose record reads (also when locked by
  // another holder), with the display text of tag; deleted and unreadable hits take no row.
  std::vector<ResultRow> PageRows(int tag);

  const std::string& CurrentQuery() const { return currentQuery_; }
  int HitCount() const { return hitCount_; }
  int FirstHit() const { return firstHit_; }

 private:
  // Expands and runs a query: the hit count, and the expansion stored ("" when too long).
  int Run(const std::string& typed, std::string* expanded);

  CMainFrame& history_;
  CTyxoDatabase db_;
  std::string databaseName_;
  std::string currentQuery_;
  int firstHit_ = 1;
  int hitCount_ = 0;
};
