#pragma once
// CodeListPicker: the code-list picker's state and rules, without widgets. The entries of a
// code-list search ("code - description") become rows (grid row i shows row i - 1; grid row 0
// is the header), sorted by description at first; the cataloguer finds rows by the start of
// their code or description and collects codes in a sorted list of chosen entries, at most one
// unless several may be chosen. The header row is never taken.
#include <string>
#include <vector>

class CodeListPicker {
 public:
  static constexpr size_t kMaxEntries = 10000;

  struct Row {
    std::string code;
    std::string description;
  };
  enum class Column { Code, Description };
  enum class AddResult {
    Added,         // a new entry of the chosen list
    AlreadyThere,  // an entry of the list begins with the row's text
    OnlyOne,       // single choice and one code is chosen already
    NoRow,         // the header, or no such row
  };

  // The entries (the first kMaxEntries of them) and whether several codes may be chosen; the
  // rows sorted by description, nothing chosen.
  void SetCodes(const std::vector<std::string>& entries, bool multiple);
  bool Multiple() const { return multiple_; }

  // Rows in grid order: grid row i (from 1) is Rows()[i - 1].
  const std::vector<Row>& Rows() const { return rows_; }
  int GridRowCount() const { return static_cast<int>(rows_.size()) + 1; }
  // Sorts the rows on a column, text ascending without regard to case; equal rows keep their order.
  void Sort(Column column);

  // The first grid row from the header on whose code begins with prefix, case counting (the
  // header shows headerCode); -1 when none or the prefix is empty.
  int FindCode(const std::string& prefix, const std::string& headerCode) const;
  // The first grid row from 1 whose description begins with prefix, without regard to case; -1
  // when none or the prefix is empty.
  int FindDescription(const std::string& prefix) const;

  // Adds the code of a grid row to the chosen list at its sorted place; *position (when given)
  // is the place of the new entry in the list.
  AddResult Add(int gridRow, int* position = nullptr);
  // Removes the entry at a place of the list and its code; false when there is none.
  bool Remove(int position);
  void RemoveAll();
  // OK: with nothing chosen the grid row is added first.
  void Accept(int gridRow);
  // Cancel: nothing is chosen.
  void Cancel() { RemoveAll(); }

  // The chosen codes, in the order of the list's entries.
  const std::vector<std::string>& Chosen() const { return chosen_; }
  // The list's entries ("code - description"), sorted without regard to case.
  const std::vector<std::string>& ListEntries() const { return listEntries_; }

  // The entry text of a row: code + " - " + description.
  static std::string EntryText(const Row& row);

 private:
  std::vector<Row> rows_;
  bool multiple_ = false;
  std::vector<std::string> chosen_;
  std::vector<std::string> listEntries_;
};
