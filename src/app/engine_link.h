#pragma once
// Internal to src/app: what the application shell asks of the engine directly: the process-wide
// application handle, the character tables, reading a small database by directory position, and the
// clipboard database.
#include <optional>
#include <string>
#include <vector>

#include "app/menu_model.h"

class CTyxoDatabase;

// Starts the engine (one application handle for the process) with its durable defaults.
int StartEngine();
// Releases the application handle (the start-up exit path for an unusable configuration).
void ReleaseEngine();

// Hands MENU= + "tyxouc.tab" and MENU= + "tyxoac.tab" to the engine as its upper-case and
// alphabet tables when they exist; results are not examined.
void LoadEngineCharacterTables(const std::string& menuFolder);

// The records of a database, MFN 1 up to maxRecords (all when negative), each field read by
// directory position, converted to Windows text and cut to 32,767 bytes. nullopt when the
// database cannot be opened; problem then gets the message that says why (missing, or damaged
// with the engine's own text).
std::optional<std::vector<PositionalRecord>> ReadPositionalRecords(const std::string& path, int maxRecords = -1,
                                                                   std::string* problem = nullptr);

// Opens c:\temp\temp.mst in db, creating the folder and the database when it does not exist.
void OpenClipboardDatabase(CTyxoDatabase& db);
