#pragma once
// CTermBrowser: the index-term browser's logic without widgets. It lists the dictionary of the
// searched database 100 terms a page from a prefix, pages forwards and backwards, and gives the
// form of a term that a query takes. Each line keeps its term's bytes as the dictionary holds
// them (database code page); texts for the screen are converted.
//
// The database object is a copy of the search window's: it works in the same engine space, so
// the dictionary position is shared with it. After a listing the dictionary stays on the last
// term listed.
#include <string>
#include <vector>

#include "db/database.h"

struct TermLine {
  int postings = 0;
  std::string term;  // raw bytes, database code page
};

class CTermBrowser {
 public:
  static constexpr int kPageTerms = 100;

  // A copy of the search window's database object, replacing the previous one.
  void SetDatabase(const CTyxoDatabase& db) { db_ = db; }

  // Lists from the first term not less than the prefix (Windows text, trailing blanks removed).
  void ListFrom(const std::string& prefix);
  // The next 100 terms; nothing changes on an empty list or at the end of the dictionary.
  void NextPage();
  // The 100 terms before the first one listed, or the first page when fewer precede it.
  void PrevPage();

  const std::vector<TermLine>& Lines() const { return lines_; }

  // A line of the list: the postings count left-aligned in seven columns, two blanks, the term.
  static std::string LineText(const TermLine& line);
  // The term as the query edit takes it (Windows text, trailing blanks removed), in double
  // quotes (each quote inside doubled) when the query language would read it otherwise: it
  // holds an operator, a parenthesis, a quote or a set reference, or ends with "$".
  static std::string QueryTerm(const std::string& rawTerm);

 private:
  // Lists from the dictionary's current term, whose postings count is given.
  void ListFromCurrent(int postings);

  CTyxoDatabase db_;
  std::vector<TermLine> lines_;
};
