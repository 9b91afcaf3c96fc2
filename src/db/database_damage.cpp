/*
 * Separates a database that is absent from one that exists but did not open, checking for the
 * master file before taking the engine's last message as the reason.
 */
#include "db/database_damage.h"

#include "engine/tyxo.h"
#include "platform/codepage.h"
#include "platform/files.h"

std::string MasterFileOf(const std::string& name) {
  // The uppercase copy serves the comparison only: "A.MST" is returned unchanged, "a" becomes
  // "a.mst".
  const std::string upper = platform::UpperWin1252(name);
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".MST") == 0) return name;
  return name + ".mst";
}

std::string DamageOf(const std::string& name, int space) {
  if (name.empty() || !platform::FileExists(MasterFileOf(name))) return {};
  std::string text = TyxoLastMessage(space);
  return text.empty() ? "the engine does not open it" : text;
}

std::string DamagedDatabaseMessage(const std::string& name, const std::string& engineText) {
  return "The database " + name + " is damaged: " + engineText;
}
