/*
 * Runs typed queries against one bound catalogue and tracks which hits are on show. Search and the
 * paging methods go through Run, which expands references from the history, converts the text and
 * queries the database. Search alone records a set and takes over the new hit count; paging moves
 * firstHit_ and reruns, after which PageRows reads the rows.
 */
#include "search/search_session.h"

#include <algorithm>

#include "app/main_frame.h"
#include "db/codepage_conversion.h"
#include "db/message_entries.h"
#include "db/message_table.h"
#include "engine/status.h"
#include "search/display_field.h"
#include "search/search_history.h"
#include "search/set_references.h"

CSearchSession::CSearchSession(CMainFrame& history) : history_(history) {}

void CSearchSession::Bind(const std::string& databaseName, const std::string& catalogPath) {
  CloseDatabase();
  databaseName_ = databaseName;
  firstHit_ = 1;
  hitCount_ = 0;
  if (!catalogPath.empty()) db_.Open(catalogPath);
}

bool CSearchSession::CloseDatabase() {
  db_.Close();
  return true;
}

int CSearchSession::Run(const std::string& typed, std::string* expanded) {
  std::optional<std::string> expansion = ExpandSetReferences(typed, [this](int number) -> std::optional<std::string> {
    // The stored expansion already has its own references replaced, so one lookup is enough even
    // when sets refer to other sets.
    if (std::optional<CSearchSet> set = FindSearchSet(history_, number)) return set->queryExpanded;
    return std::nullopt;
  });
  if (expanded) *expanded = expansion.value_or("");
  if (!expansion) return 0;
  return db_.Search(ConvertWindowsToDb(*expansion));
}

bool CSearchSession::Search(const std::string& typed) {
  if (typed.empty()) return false;
  currentQuery_ = typed;
  CSearchSet set;
  set.databaseName = databaseName_;
  // A negative result counts as no hits; the set still goes into the history.
  set.hits = std::max(Run(typed, &set.queryExpanded), 0);
  set.setNumber = history_.GetSearchSetCount() + 1;
  set.queryTyped = typed;
  history_.PushSearchSet(set);
  hitCount_ = set.hits;
  if (hitCount_ > 0) firstHit_ = 1;
  return true;
}

std::string CSearchSession::StatusText() const {
  if (hitCount_ <= 0) return Msg(msg::kSearchNoHits);
  return Msg(msg::kSearchFound) + " " + std::to_string(hitCount_) + " " + Msg(msg::kSearchRecords);
}

bool CSearchSession::PrevPage() {
  if (hitCount_ < 1) return false;
  firstHit_ = std::max(firstHit_ - kPageSize, 1);
  Run(currentQuery_, nullptr);
  return true;
}

bool CSearchSession::NextPage() {
  // With 20 hits the page from 11 is the last, since 11 + 10 > 20; with 21 hits another page
  // starts at 21.
  if (firstHit_ + kPageSize > hitCount_) return false;
  firstHit_ += kPageSize;
  Run(currentQuery_, nullptr);
  return true;
}

void CSearchSession::RerunForDisplayField() {
  if (hitCount_ > 0) Run(currentQuery_, nullptr);
}

std::vector<ResultRow> CSearchSession::PageRows(int tag) {
  std::vector<ResultRow> rows;
  // Hit numbers start at 1 and last is inclusive: firstHit_ 21 with 25 hits reads 21 to 25, and 0
  // hits read nothing.
  const int last = std::min(firstHit_ + kPageSize - 1, hitCount_);
  for (int i = firstHit_; i <= last; ++i) {
    const int mfn = db_.GetHitMfn(i);
    if (mfn <= 0) continue;
    const int rc = db_.Read(mfn, false);
    if (rc != tyxo::kOk && rc != tyxo::kLocked) continue;
    rows.push_back({mfn, HitDisplayText(db_, tag)});
  }
  return rows;
}
