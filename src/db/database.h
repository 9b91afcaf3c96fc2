#pragma once
// CTyxoDatabase: the program's one wrapper around a Tyxo database space. Every window holds its
// own object by value; the Z39.50 worker holds its own on its thread (objects are not shared
// between threads).
//
// Copying an object copies every member: the copy works in the same engine space, on the same
// current record (slot 0) and the same compiled format, and what either does to that record the
// other sees. Copies share the ownership of the space: Open and Create give the previous space
// back to the engine only when no live copy still uses it. The destructor neither closes the
// database nor gives the space back; owners call Close themselves.
//
// Text: operations marked "converted" pass text through ConvertDbToWindows after reading or
// ConvertWindowsToDb before writing; all other text passes raw. Results are engine statuses
// (engine/status.h) unless told. A buffer passed with `size` holds size + 1 bytes: at most size
// bytes of text and a terminating zero (a 32768-byte buffer is passed with size 32767).
//
// The format members are defined in database_format.cpp, the search and index members in
// database_search.cpp, the record rules in database_rules.cpp.
#include <array>
#include <memory>
#include <string>

class CTyxoDatabase {
 public:
  CTyxoDatabase() = default;
  CTyxoDatabase(const CTyxoDatabase&) = default;
  CTyxoDatabase& operator=(const CTyxoDatabase&) = default;
  virtual ~CTyxoDatabase() = default;

  // The engine space of the last Open or Create; <= 0: none.
  int GetSpace() const { return space_; }

  // Opening and closing. Names are database paths with or without ".mst".
  // 1, or -1 when the master file cannot be opened (the object keeps the new space).
  int Open(const std::string& name);
  // Opens as Open does. A database the engine reports damaged (its master file exists but does
  // not open: a damaged header, a missing or mismatched cross-reference file) is named in a
  // message with the engine's own text, and kDamaged is returned; a missing master file gives -1
  // without a message.
  static constexpr int kDamaged = -2;
  int OpenReportingDamage(const std::string& name);
  // The engine's text of why the last Open failed although the master file exists; "" when it
  // opened or the master file does not exist.
  const std::string& Damage() const { return damage_; }
  // Creates the master file (an existing database of that name is left empty) and, with
  // withIndex, the inverted file: the result of the last create.
  int Create(const std::string& name, bool withIndex);
  // Closes the master and inverted file; the space stays with the object.
  int Close();
  int GetLastMfn();         // the next MFN - 1
  int GetLastMfnChecked();  // the same, or -1 when the control record cannot be read
  int ForceUnlock();

  // Records (slot 0 unless a slot is given).
  // -1 when mfn is not below the next MFN; an MFN below 1 goes to the engine unchecked.
  int Read(int mfn, bool lock);
  int UnlockRecord();  // 0 without a space
  int Write(bool unlock);
  int ResetRecord(int slot);  // the next Write adds the record under the next MFN
  int MarkDeleted();
  int Undelete();       // the caller writes afterwards
  int RestoreBackup();  // slot 1 copied into slot 0
  int SetMfn(int mfn, int slot);
  int Dump(char* buffer, int size);  // tagged text, raw; negative when it does not fit
  int GetCurrentMfn();               // the MFN the current record holds (the one a write gave it)

  // Fields of the current record.
  int GetOccurrenceCount(int tag);
  int GetRecordLength();
  int GetField(int tag, int unused, int occ, char* buffer, int size);              // converted
  int GetFieldAt(int unused, int pos, char* buffer, int size);                     // converted
  int GetFieldAtWithTag(int unused, int pos, char* buffer, int size, int* tag);    // converted
  int GetSubfield(int tag, int occ, const char* code, char* buffer, int size);     // converted
  // Occurrence 1 of the fields base+5, +6, +7, +17 and +18, converted; "" on an engine error.
  void ReadLeaderFields(std::string& pos05, std::string& pos06, std::string& pos07, std::string& pos17,
                        std::string& pos18, int base);
  int AddField(int tag, const std::string& text);  // converted; 0
  // tag -1: every field; occ 0: every occurrence of the tag; else occurrence occ.
  int DeleteField(int tag, int occ);
  // Text (converted) in place of occurrence occ, the fields then in tag order; an occ past the
  // last adds it as the last occurrence. 0.
  int ReplaceOccurrence(int tag, int occ, const std::string& text);
  // Text (converted) becomes occurrence occ; the old occ..n move behind it, to the end of the
  // record (no sort follows). 0.
  int InsertOccurrence(int tag, const std::string& text, int occ);
  // Deletes the first occurrence whose subfield `code` (or, for code "", whole text), converted,
  // equals value: the engine result, or 0 when none matched.
  int DeleteOccurrenceWithValue(int tag, const std::string& code, const std::string& value);
  int SortFields();

  // Formats (database_format.cpp), run on the current record, texts raw.
  int SetFormat(const std::string& format);  // compiles: 0 or the format error code
  int FormatToString(int unused, std::string& out);  // the output length, 0, or the error code
  // Compiles and runs format: out the output and its length, "" and 0 for no output, or the
  // error's message table text and -1.
  int EvalFormat(const std::string& format, std::string& out);
  // Applies the procedure's output as field update commands: "" or the error's text (an empty
  // procedure returns "" without running).
  std::string RunProcFormat(const std::string& procedure);

  // Record rules (database_rules.cpp): the rules of dbFolder + "quorvel\proc.cnf" (the folder
  // ends with its separator) applied in file order to the current record, then the fields put in
  // tag order, also when there is no rule file; 0. Everything stays in the database code page;
  // fields are read whole and changed through the engine's structured field operations only.
  int ApplyProcRules(const std::string& dbFolder);
  // One line of the rule file (proc_rules.h); a line that is no rule does nothing.
  void ApplyProcRule(const std::string& line);
  // The operators on the target tag; a format error of the last two changes nothing.
  void RuleUnion(int target, const std::string& tagList);
  void RuleFirstOf(int target, const std::string& tagList);
  void RuleRestOf(int target, const std::string& tagList);
  void RuleFieldReplace(int target, const std::string& format);
  void RuleAddSubfield(int target, const std::string& arguments);  // code "," format

  // Search and index (database_search.cpp). Search returns the hit count (0 on any failure).
  int Search(const std::string& expression);
  // Hit i (1-based) of the last search of the space; 0 outside the result.
  int GetHitMfn(int i);
  // The first term >= key (at most 30 characters of it), by a seek, a step on and a step back,
  // so it lands on the term found, also when that is the last: its postings count.
  int SeekTerm(const std::string& key);
  std::string GetTerm();
  int NextTerm();  // the postings count of the new term, or kEndOfDictionary
  int PrevTerm();
  // Brings record mfn up to date in the inverted file of `name`, creating the file when absent.
  int IndexRecord(const std::string& name, int mfn);
  // Writes name.fst with fstText when it does not exist, then names the index files, creating
  // the inverted file when absent.
  int EnsureFst(const std::string& name, const std::string& fstText);

  // The character map of the GIZMOD= folder's "gizmod" database.
  int AttachGizmo();

  // The GIZMOD= folder (ending with its separator), set by the configuration at start-up.
  static void SetGizmoFolder(const std::string& folder);
  static std::string GizmoFolder();

 protected:
  int space_ = 0;
  // Shared by the copies that use space_; its use count tells whether a copy still lives.
  std::shared_ptr<int> spaceUsers_;
  std::array<int, 147> searchHeader_{};
  int lastHit_ = 0;
  std::array<char, 31> termBuffer_{};
  std::string damage_;

  // Gives the object a fresh engine space (the previous one back to the engine when no copy
  // still uses it).
  void TakeNewSpace();
};
