#pragma once
// The Z39.50 query of a search request: up to three typed terms, each with a Bib-1 access point,
// joined by two boolean operators, turned into Prefix Query Format (PQF) for the server and into
// the short form the cataloguer reads in the requests grid.
//
// "<" and ">" in a typed term become "[" and "]" in both forms (the request is stored as tagged
// text); everything else passes as typed, PQF keywords and quotation marks included.
#include <array>
#include <string>

// The access-point lists hold this many items; item k shows message-table entry 436 + k.
inline constexpr int kZAccessPointCount = 11;
// The Bib-1 use attribute of access-point item `item`: author 1003, corporate name 1005,
// conference 1006, title 4, series 5, uniform title 6, ISBN 7 (items 6 and 7), date 31, and any
// (1016) for items 9, 10 and every other index.
int Bib1AccessPoints(int item);
// "@attr 1=" + the use attribute + " ".
std::string AccessPointPqf(int item);

// The operator lists hold AND, OR, NOT in this order; any other index counts as AND.
inline constexpr std::array<const char*, 3> kZOperatorNames = {"AND", "OR", "NOT"};
std::string OperatorPqf(int item);      // "@and ", "@or ", "@not "
std::string OperatorDisplay(int item);  // " * ", " + ", " not "

// The record-limit list: "10 ", "25 " ... "500 ", each followed by the word of entry 447.
inline constexpr std::array<const char*, 8> kZLimitItems = {"10 ", "25 ", "50 ", "100 ", "200 ", "300 ", "400 ", "500 "};
// The stored limit of a list item: its first three characters without trailing blanks.
std::string StoredLimit(const std::string& itemText);

// A term with a blank after its first character is quoted (its "$" removed); otherwise a leading
// "$" alone asks for left truncation ("@attr 5=2 ") and a trailing one alone for right
// truncation ("@attr 5=1 "). "$" at both ends, or inside, passes unchanged.
std::string ApplyTruncation(std::string term);

// The typed query of the search form.
struct ZQueryTerms {
  std::array<std::string, 3> terms;   // as typed
  std::array<int, 3> accessPoints{};  // access-point item of each term
  std::array<int, 2> operators{};     // between terms 1 and 2, and 2 and 3
};

// The PQF query: one, two or three terms by how many of terms 2 and 3 are filled; three terms
// combine the first two by operator 1, then the result with the third by operator 2.
std::string BuildPqfQuery(const ZQueryTerms& query);
// Term 1, then the display form of each operator followed by its term when that term is filled.
std::string BuildDisplayText(const ZQueryTerms& query);
