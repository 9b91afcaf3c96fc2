#pragma once
// The character map of the gizmod database: loading its pairs and applying them to a record read
// by the ISO 2709 reader.
//
// gizmod holds one mapping per record: field 1 the sequence as it occurs in exchange records,
// field 2 the text the catalogue uses in its place (occurrence 1 of each, at most 255 characters,
// converted to Windows text). The import maps field 1 to field 2, the export the other way.
#include <string>
#include <string_view>
#include <vector>

#include "marc/gizmo_pair.h"

class CRecordStore;

enum class GizmoDirection {
  Import,  // from = field 1, to = field 2
  Export,  // from = field 2, to = field 1
};

// The pairs of every record of an open gizmod store, MFN 1 to the last, in MFN order; deleted
// records count too (their content is still read).
std::vector<GizmoPair> LoadGizmoPairs(CRecordStore& gizmod, GizmoDirection direction);

// Applies the pairs in list order to the field contents of a record's tagged text as the reader
// produced it. A pair applies when its from-text occurs in some content of that text (never in
// the output of an earlier pair); it then replaces every occurrence in the contents. Tags, the
// leader group (leaderTag) and the group markup are never changed, and "<" and ">" in a to-text
// become "[" and "]" as the reader writes them, so the result stays well-formed tagged text. An
// empty from-text never applies.
std::string ApplyGizmoPairs(const std::string& taggedText, const std::vector<GizmoPair>& pairs,
                            std::string_view leaderTag = "3000");
