#pragma once
// Loading the message table and building the menu bar from the databases of the current
// language and menu profile.
#include <string>
#include <vector>

#include "app/menu_model.h"

class CMainFrame;

// "The file " + path + " of quorvel.cip does not exist", the one report of a missing language
// or menu database.
std::string MissingDatabaseMessage(const std::string& path);

// Empties the 530 texts.
void ClearMessageTable();
// Empties the table and loads it from the message database at path. When the database cannot
// be opened the table stays empty, the fixed message (or, for a database the engine reports
// damaged, a message with the engine's own text) is shown and false returned.
bool LoadMessageTable(const std::string& path);

// Rebuilds the frame's menu bar from the menu database at path (the recent databases of the
// configuration follow the first popup's items) and sets the menu profile's display name. When
// the database cannot be opened the message of LoadMessageTable is shown, the menu stays as it
// was and false is returned.
bool BuildMainMenu(CMainFrame& frame, const std::string& path);
// The same from records already read.
void BuildMainMenu(CMainFrame& frame, const std::vector<PositionalRecord>& records);
