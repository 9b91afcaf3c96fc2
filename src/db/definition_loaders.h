#pragma once
// Loaders of the definition databases of a catalogue (fdt21.mst, fmt21.mst, pft21.mst) and of
// the message and menu-profile databases. Each works in an engine space of its own, reads records
// in MFN order and gives the space back when it ends; a database that cannot be opened gives an
// empty result, and a definition database the engine reports damaged is first named in a message
// with the engine's own text (once until it opens again). Lists are taken whole. The field dictionary (CFieldDictionary::LoadFdt) and the
// worksheet (worksheet_loader.h) load the same way.
#include <string>
#include <vector>

#include "db/db_file_list.h"
#include "db/leader_positions.h"
#include "db/pft21_record.h"

// The code-list definitions of the leader positions: the live definitions whose tag lies from
// base to base + 18, in MFN order, at most 10.
std::vector<LeaderPositionDef> LoadLeaderPositionDefs(const std::string& fdt21, int base);

// Field 200 of every live worksheet, in MFN order.
std::vector<std::string> ListWorksheetNames(const std::string& fmt21);

// Field 301 of a stored format, raw; "" when the record reads as deleted or cannot be read
// (a record locked elsewhere is read).
std::string ReadStoredFormat(int mfn, const std::string& pft21);
// {field 300 upper-cased, MFN} of every stored format that reads and is not deleted, appended
// (records that cannot be read are left out; records locked elsewhere are listed).
void ListStoredFormats(std::vector<KeyMfn>& out, const std::string& pft21);

// The message databases (MS*21.MST) and the menu-profile databases of a language (MN + language
// + *.MST) of a folder, with the first field of MFN 1 as the name (a profile's cut before its
// first "["). A database whose MFN 1 cannot be read is reported with message table entry 100 and
// left out; one whose first field cannot be read is reported the same way and listed.
int ListMessageDatabases(std::vector<DbFileEntry>& out, const std::string& folder);
int ListProfileDatabases(std::vector<DbFileEntry>& out, const std::string& folder, const std::string& language);
