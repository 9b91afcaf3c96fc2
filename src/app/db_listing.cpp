/*
 * Lists databases by opening each matching file in turn and reading its display name from record
 * 1. Both public functions differ only in file pattern and name trimming, append to the caller's
 * list without clearing it, and return 1 even when nothing was found.
 */
#include "app/db_listing.h"

#include <vector>

#include "app/menu_model.h"
#include "db/database.h"
#include "db/message_table.h"
#include "platform/paths.h"
#include "platform/prompts.h"

namespace {

void List(std::vector<DbFileEntry>& out, const std::string& folder, const std::string& pattern, bool profile) {
  std::vector<char> buffer(32768);
  for (const std::string& file : platform::ListFolder(folder, pattern)) {
    CTyxoDatabase db;
    // The record is read only if the open succeeded.
    if (db.Open(folder + file) < 0 || db.Read(1, false) != 0) {
      db.Close();
      platform::ShowMessage(Msg(100));
      continue;
    }
    // Leaves an empty name if the field call writes nothing. The size passed is 32767, which keeps
    // the buffer's last zero byte as terminator.
    buffer[0] = '\0';
    if (db.GetFieldAt(0, 1, buffer.data(), static_cast<int>(buffer.size()) - 1) <= 0) platform::ShowMessage(Msg(100));
    std::string name = buffer.data();
    db.Close();
    out.push_back({profile ? TextBeforeBracket(name) : name, file});
  }
}

}  // namespace

int ListMessageDatabases(std::vector<DbFileEntry>& out, const std::string& folder) {
  List(out, folder, "MS*21.MST", false);
  return 1;
}

int ListProfileDatabases(std::vector<DbFileEntry>& out, const std::string& folder, const std::string& language) {
  List(out, folder, "MN" + language + "*.MST", true);
  return 1;
}
