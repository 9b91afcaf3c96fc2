/*
 * Works out what the leader panel shows by joining the record's stored leader values with the code
 * lists for their positions. Build reads the values and the position definitions once, then for
 * each position has TableOf find the code table, searches it and matches the stored value against
 * the entries.
 */
#include "editor/leader_panel.h"

#include "db/code_list_search.h"
#include "db/definition_loaders.h"
#include "editor/record_session.h"
#include "platform/codepage.h"

namespace leader_panel {

namespace {

constexpr int kNoLeader = 9999;

// The code table of the field `tag`: its search key, the database and the description field;
// an empty database when the position has none.
struct CodeTable {
  std::string key;
  std::string database;
  char descField = ' ';
};

CodeTable TableOf(const CRecordSession& session, const std::vector<LeaderPositionDef>& defs, int tag) {
  CodeTable table;
  const FieldDef* field = nullptr;
  for (const FieldDef& d : session.Dictionary().Entries()) {
    if (tab_groups::TagNumber(d.tag) == tag) {
      field = &d;
      break;
    }
  }
  // Each missing link in the chain returns the empty table, which Build takes as "no code list".
  if (!field || field->subfields[0].key.empty()) return table;
  const LeaderPositionDef* def = nullptr;
  for (const LeaderPositionDef& d : defs) {
    if (d.key == field->subfields[0].key) {
      def = &d;
      break;
    }
  }
  if (!def) return table;
  for (const LinkedDatabase& linked : session.Settings().linked) {
    if (linked.key != def->table) continue;
    table.key = field->subfields[0].key;
    table.database = linked.path + ".MST";
    table.descField = def->descField;
    break;
  }
  return table;
}

}  // namespace

Contents Build(CRecordSession& session) {
  Contents out;
  const int base = session.Settings().ldrBase;
  // A disabled panel still gets its lists and selection filled below; the flag does not cut the
  // work short.
  out.enabled = base != kNoLeader && !session.Deleted();
  std::array<std::string, 5> stored;
  session.Database().ReadLeaderFields(stored[0], stored[1], stored[2], stored[3], stored[4], base);
  const std::vector<LeaderPositionDef> defs = LoadLeaderPositionDefs(session.FdtPath(), base);
  for (size_t i = 0; i < 5; ++i) {
    Position& p = out.positions[i];
    // The field number is base plus position: with a base of 100, position 17 is looked up as
    // field 117.
    const CodeTable table = TableOf(session, defs, base + kPositions[i]);
    // Without a code table nothing is searched.
    if (table.database.empty()) continue;
    p.entries = SearchCodeList(table.key, table.database, table.descField);
    const std::string value = platform::LowerWin1252(stored[i]);
    for (const std::string& entry : p.entries) {
      // A stored "A" becomes "a" and matches an entry starting with "a". An empty value matches
      // nothing, and of several matching entries the last is kept.
      if (entry.empty() || entry.substr(0, 1) != value) continue;
      p.selected = entry;
      p.label = value;
    }
  }
  return out;
}

}  // namespace leader_panel
