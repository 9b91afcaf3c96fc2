#include "editor/term_lookup.h"

#include <cstring>

#include "db/codepage_conversion.h"
#include "editor/engine_space.h"
#include "engine/char_tables.h"
#include "engine/tyxo.h"

namespace {

constexpr int kTextBuffer = 32767;

std::string TermText(const TyxoTermBuffer& term) { return std::string(term.data(), strnlen(term.data(), term.size())); }

// The tag of a field spec: the digits after its first character.
int SpecTag(const std::string& spec) {
  int tag = 0;
  for (size_t i = 1; i < spec.size() && spec[i] >= '0' && spec[i] <= '9'; ++i) tag = tag * 10 + (spec[i] - '0');
  return tag;
}

// Whether a read with this status put the record into slot 0.
bool ContentRead(int status) { return status == tyxo::kOk || status == tyxo::kDeleted || status == tyxo::kLocked; }

}  // namespace

TermLookup::TermLookup() = default;
TermLookup::~TermLookup() = default;

void TermLookup::SetSource(const std::string& path, const std::string& fieldSpec, const std::string& prefix) {
  path_ = path;
  fieldSpec_ = fieldSpec;
  prefix_ = prefix;
}

void TermLookup::Open() {
  space_ = std::make_unique<EngineSpace>();
  TyxoSetMasterFile(space_->Handle(), path_);
  TyxoSetInvertedFile(space_->Handle(), path_);
  // Terms are folded with the engine's upper-case table; the prefix is compared as they hold it.
  const std::shared_ptr<const tyxo::CharTables> tables = tyxo::CurrentCharTables();
  foldedPrefix_ = ConvertWindowsToDb(prefix_);
  for (char& c : foldedPrefix_) c = static_cast<char>(tables->upper[static_cast<unsigned char>(c)]);
  page_.clear();
}

void TermLookup::Close() { space_.reset(); }

int TermLookup::Space() const { return space_ ? space_->Handle() : 0; }

bool TermLookup::TermHasPrefix(const std::string& term) const { return term.compare(0, foldedPrefix_.size(), foldedPrefix_) == 0; }

bool TermLookup::Search(const std::string& typedKey) {
  page_.clear();
  if (!space_) return false;
  seekKey_ = ConvertWindowsToDb(prefix_ + typedKey);
  if (seekKey_.size() > kKeyBytes) seekKey_.resize(kKeyBytes);
  TyxoTermBuffer term{};
  std::memcpy(term.data(), seekKey_.data(), seekKey_.size());
  int rc = TyxoSeekTerm(space_->Handle(), term);
  if (rc == tyxo::kSeekAgain) rc = TyxoSeekTerm(space_->Handle(), term);
  nextPosting_ = 1;
  if (rc == tyxo::kEndOfDictionary) {
    // Every term lies below the key: an empty page.
    lastCode_ = rc;
    return true;
  }
  if (rc < 0) {
    lastCode_ = tyxo::kEndOfDictionary;
    return false;
  }
  lastCode_ = TermHasPrefix(TermText(term)) ? rc : tyxo::kEndOfDictionary;
  FillPage();
  return true;
}

bool TermLookup::NextPage() {
  const bool full = static_cast<int>(page_.size()) == kPageRows;
  page_.clear();
  if (!full || !space_) return false;
  FillPage();
  return true;
}

void TermLookup::MoveToNextTerm() {
  TyxoTermBuffer term{};
  lastCode_ = TyxoNextTerm(space_->Handle(), term);
  if (lastCode_ != tyxo::kEndOfDictionary && !TermHasPrefix(TermText(term))) lastCode_ = tyxo::kEndOfDictionary;
  nextPosting_ = 1;
}

void TermLookup::FillPage() {
  page_.clear();
  // A field spec that does not compile leaves the display empty; the values are still read.
  TyxoCompileFormat(space_->Handle(), "mhl," + fieldSpec_);
  while (lastCode_ >= 0 && static_cast<int>(page_.size()) < kPageRows) {
    std::vector<TyxoPosting> postings;
    const int n = TyxoGetPostings(space_->Handle(), nextPosting_, kPostingsAtOnce, postings);
    size_t used = 0;
    for (; n > 0 && used < postings.size() && static_cast<int>(page_.size()) < kPageRows; ++used)
      page_.push_back(ReadRow(postings[used].mfn));
    nextPosting_ += static_cast<int>(used);
    // The term is done when its postings ran out; a page that filled inside it keeps its place.
    if (n <= 0 || nextPosting_ > lastCode_ || (used == postings.size() && n < kPostingsAtOnce)) MoveToNextTerm();
  }
}

TermRow TermLookup::ReadRow(int mfn) {
  TermRow row;
  row.mfn = mfn;
  const int space = space_->Handle();
  // A record that cannot be read shows nothing, never the record read before it.
  if (!ContentRead(TyxoReadRecord(space, 0, mfn))) return row;
  std::vector<char> buffer(kTextBuffer + 1);
  buffer[0] = '\0';
  if (TyxoGetField(space, SpecTag(fieldSpec_), 1, buffer.data(), kTextBuffer) > 0) row.value = ConvertDbToWindows(buffer.data());
  buffer[0] = '\0';
  if (TyxoRunFormat(space, buffer.data(), kTextBuffer) > 0) row.display = ConvertDbToWindows(buffer.data());
  return row;
}

std::string TermLookup::DumpRecord(int mfn) {
  if (!space_ || !ContentRead(TyxoReadRecord(space_->Handle(), 0, mfn))) return {};
  std::vector<char> buffer(kTextBuffer + 1);
  const int n = TyxoDumpRecord(space_->Handle(), buffer.data(), kTextBuffer);
  return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}
