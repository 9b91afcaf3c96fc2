/*
 * Fills a page of dictionary terms by seeking and then stepping the database's current term.
 * ListFrom and both paging methods fill lines_ through ListFromCurrent, which keeps the raw terms;
 * conversion to Windows text waits for LineText and QueryTerm. NextPage needs the dictionary still
 * on the last term listed.
 */
#include "search/term_browser.h"

#include "db/codepage_conversion.h"

namespace {

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool NeedsQuotes(const std::string& term) {
  for (std::size_t i = 0; i < term.size(); ++i) {
    switch (term[i]) {
      case '+': case '*': case '^': case '(': case ')': case '"':
        return true;
      case '#':
        // "C#" stays bare, while "#2" would be taken as a set reference.
        if (i + 1 < term.size() && term[i + 1] >= '0' && term[i + 1] <= '9') return true;
        break;
      default:
        break;
    }
  }
  return !term.empty() && term.back() == '$';
}

}  // namespace

void CTermBrowser::ListFromCurrent(int postings) {
  lines_.clear();
  while (postings > 0 && static_cast<int>(lines_.size()) < kPageTerms) {
    lines_.push_back({postings, db_.GetTerm()});
    // No step follows the 100th term; otherwise NextPage, which steps first, would skip one.
    if (static_cast<int>(lines_.size()) < kPageTerms) postings = db_.NextTerm();
  }
}

void CTermBrowser::ListFrom(const std::string& prefix) {
  ListFromCurrent(db_.SeekTerm(ConvertWindowsToDb(WithoutTrailingBlanks(prefix))));
}

void CTermBrowser::NextPage() {
  if (lines_.empty()) return;
  const int postings = db_.NextTerm();
  if (postings > 0) ListFromCurrent(postings);
}

void CTermBrowser::PrevPage() {
  if (lines_.empty()) return;
  db_.SeekTerm(WithoutTrailingBlanks(lines_.front().term));
  // Makes 101 steps back, one more than a page, because NextPage steps forward before listing:
  // from term 250 it goes to 149, and the page is 150 to 249.
  for (int moves = 0; moves <= kPageTerms; ++moves) {
    if (db_.PrevTerm() < 1) {
      ListFrom("");  // the start of the dictionary: the first page
      return;
    }
  }
  NextPage();
}

std::string CTermBrowser::LineText(const TermLine& line) {
  std::string count = std::to_string(line.postings);
  if (count.size() < 7) count.append(7 - count.size(), ' ');
  return count + "  " + ConvertDbToWindows(line.term);
}

std::string CTermBrowser::QueryTerm(const std::string& rawTerm) {
  const std::string term = ConvertDbToWindows(WithoutTrailingBlanks(rawTerm));
  if (!NeedsQuotes(term)) return term;
  std::string quoted = "\"";
  for (char c : term) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}
