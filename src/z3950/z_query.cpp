/*
 * Turns the typed terms, access points and operators into two strings: a prefix query for the
 * server and an infix text for people. For the query, a filled term is made safe, then quoted or
 * given a truncation attribute, then put behind its access-point attribute, and the operators go
 * in front of their operands. The display text uses the same safe terms without quoting or
 * truncation.
 */
#include "z3950/z_query.h"

#include "z3950/z_records.h"

int Bib1AccessPoints(int item) {
  static constexpr int kUse[] = {1003, 1005, 1006, 4, 5, 6, 7, 7, 31};
  return item >= 0 && item < static_cast<int>(std::size(kUse)) ? kUse[item] : 1016;
}

std::string AccessPointPqf(int item) { return "@attr 1=" + std::to_string(Bib1AccessPoints(item)) + " "; }

std::string OperatorPqf(int item) {
  if (item == 1) return "@or ";
  if (item == 2) return "@not ";
  return "@and ";
}

std::string OperatorDisplay(int item) {
  if (item == 1) return " + ";
  if (item == 2) return " not ";
  return " * ";
}

// An item of "25 " and a word is cut to "25 " and then trimmed to "25"; one of "100 " and a word
// gives "100" at once.
std::string StoredLimit(const std::string& itemText) {
  std::string limit = itemText.substr(0, 3);
  while (!limit.empty() && limit.back() == ' ') limit.pop_back();
  return limit;
}

std::string ApplyTruncation(std::string term) {
  const std::size_t blank = term.find(' ');
  if (blank != std::string::npos && blank > 0) {
    std::string quoted = "\"";
    for (char c : term)
      if (c != '$') quoted += c;
    term = quoted + "\"";
  }
  // A term quoted above starts and ends with a quotation mark, so neither test holds and it is
  // returned as it is. For histor$ the result is @attr 5=1 histor; a lone $ counts as both ends
  // and passes unchanged.
  const bool starts = !term.empty() && term.front() == '$';
  const bool ends = !term.empty() && term.back() == '$';
  if (starts && !ends) return "@attr 5=2 " + term.substr(1);
  if (!starts && ends) return "@attr 5=1 " + term.substr(0, term.size() - 1);
  return term;
}

namespace {

// Term i made safe for the tagged text, then truncated when it is not empty.
std::string PqfTerm(const ZQueryTerms& query, int i) {
  const std::string term = ZSafeText(query.terms[static_cast<std::size_t>(i)]);
  return term.empty() ? term : ApplyTruncation(term);
}

std::string Attribute(const ZQueryTerms& query, int i) {
  return AccessPointPqf(query.accessPoints[static_cast<std::size_t>(i)]);
}

}  // namespace

std::string BuildPqfQuery(const ZQueryTerms& query) {
  const std::string t1 = PqfTerm(query, 0), t2 = PqfTerm(query, 1), t3 = PqfTerm(query, 2);
  const std::string a1 = Attribute(query, 0), a2 = Attribute(query, 1), a3 = Attribute(query, 2);
  const std::string o1 = OperatorPqf(query.operators[0]), o2 = OperatorPqf(query.operators[1]);
  if (t2.empty()) return a1 + t1;
  if (t3.empty()) return o1 + a1 + t1 + " " + a2 + t2;
  // Prefix order puts the outer operator first: with AND then OR, the terms a, b and c read as (a
  // and b) or c.
  return o2 + " " + o1 + " " + a1 + t1 + " " + a2 + t2 + " " + a3 + t3;
}

std::string BuildDisplayText(const ZQueryTerms& query) {
  std::string text = ZSafeText(query.terms[0]);
  if (!query.terms[1].empty()) text += OperatorDisplay(query.operators[0]) + ZSafeText(query.terms[1]);
  if (!query.terms[2].empty()) text += OperatorDisplay(query.operators[1]) + ZSafeText(query.terms[2]);
  return text;
}
