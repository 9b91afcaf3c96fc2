/*
 * Turns a field definition text into a new table: the text is converted from the database code
 * page, parsed into records and written one by one through the engine. One status code runs
 * through creation and every write, and it decides whether the table is kept or deleted. A text
 * that parses to no definitions still gives an empty table and success.
 */
#include "defs/fdt_text_import.h"

#include "db/codepage_conversion.h"
#include "db/database.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "defs/fdt_text_file.h"
#include "engine/status.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace {

// Cuts at the last separator of either kind: C:\data\quorvel\fdt21.mst gives C:\data\quorvel, and
// a bare file name gives an empty string.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Writes one definition as a new record; the engine's code of the first step that fails, or 0.
int WriteDefinition(CTyxoDatabase& db, const Fdt21Record& rec) {
  if (const int rc = db.ResetRecord(0); rc < 0) return rc;
  for (const auto& [tag, text] : rec.FieldsInWriteOrder())
    if (const int rc = db.AddField(tag, text); rc < 0) return rc;
  const int rc = db.Write(false);
  return rc == tyxo::kOk ? 0 : rc;
}

}  // namespace

bool ImportFdtTextFile(const std::string& sourcePath, const std::string& tablePath) {
  const std::string folder = FolderOf(tablePath);
  std::string raw;
  if (!platform::ReadFile(sourcePath, raw)) {
    platform::ShowMessage(Msg(msg::kFileNotOpened) + " - " + sourcePath);
    platform::RemoveEmptyFolder(folder);
    return false;
  }
  const std::vector<Fdt21Record> definitions = FdtTextFile::Parse(ConvertDbToWindows(raw));

  CTyxoDatabase db;
  int rc = db.Create(tablePath, false);
  // A failed Create leaves rc negative, so the loop body does not run and that code reaches the
  // message.
  for (size_t i = 0; rc >= 0 && i < definitions.size(); ++i) rc = WriteDefinition(db, definitions[i]);
  // Closed before the deletions below, so that the engine no longer holds the files.
  db.Close();
  if (rc >= 0) return true;

  // No half-built table stays behind: the editor would take it for a complete one.
  const std::string base = tablePath.substr(0, tablePath.size() - 3);
  platform::DeleteFile(base + "xrf");
  platform::DeleteFile(base + "mst");
  platform::RemoveEmptyFolder(folder);
  platform::ShowMessage("The field definition table could not be built from " + sourcePath + " (engine code " +
                            std::to_string(rc) + "); nothing of it was kept.",
                        platform::MB_OK | platform::MB_ICONEXCLAMATION);
  return false;
}
