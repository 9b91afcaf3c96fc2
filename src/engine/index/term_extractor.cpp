/*
 * Runs each index-definition line's format on a record and turns the output into sorted, distinct
 * postings, either one term per output line (technique 0) or one per word. The constructor folds
 * the stop words once and computes the hashes; Extract then only reads members, and it leaves
 * folding and word splitting to the term_folding helpers.
 */
#include "engine/index/term_extractor.h"

#include <algorithm>

#include "engine/index/content_hash.h"
#include "engine/index/term_folding.h"

namespace tyxo::ix {

TermExtractor::TermExtractor(const std::vector<FstLine>& lines, const IndexFormats& formats,
                             const std::vector<std::string>& stopWords,
                             std::shared_ptr<const CharTables> tables)
    : lines_(lines), formats_(formats), tables_(std::move(tables)) {
  Hasher h(0x1D);
  h.Add(lines_.size());
  for (const FstLine& l : lines_)
    h.Add(static_cast<std::uint64_t>(l.id)).Add(static_cast<std::uint64_t>(l.technique)).Add(l.format);
  for (const std::string& w : stopWords) {
    std::string folded(w);
    for (char& c : folded) c = static_cast<char>(tables_->upper[static_cast<unsigned char>(c)]);
    stopWords_.insert(std::move(folded));
  }
  // The stop words enter the hash as a set: their order in the file does not matter.
  std::vector<std::string> sorted(stopWords_.begin(), stopWords_.end());
  std::sort(sorted.begin(), sorted.end());
  h.Add(sorted.size());
  for (const std::string& w : sorted) h.Add(w);
  definitionHash_ = h.Digest();
  tablesHash_ = Hasher(0x7A).Add(tables_->Fingerprint()).Digest();
  buildHash_ = Hasher(definitionHash_).Add(tablesHash_).Digest();
}

int TermExtractor::Extract(const Record& record, std::vector<TermPosting>& out) const {
  out.clear();
  std::vector<std::string> output;
  const CharTables& t = *tables_;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const FstLine& line = lines_[i];
    output.clear();
    // A failed format ends the extraction, and out may then hold unsorted postings of earlier
    // lines.
    if (int rc = formats_.Run(i, record, output); rc < 0) return rc;
    int occ = 0;
    for (const std::string& text : output) {
      ++occ;
      if (line.technique == 0) {
        std::string term = FoldTerm(text, t);
        if (!term.empty()) out.push_back({std::move(term), {record.mfn, line.id, occ, 1}});
        continue;
      }
      int seq = 0;
      ForEachWord(text, t, [&](std::string_view word) {
        // Stop words are counted too, so positions keep their gaps: with THE as a stop word, "the
        // cat" gives CAT at position 2.
        ++seq;
        std::string folded(word);
        for (char& c : folded) c = static_cast<char>(t.upper[static_cast<unsigned char>(c)]);
        // The whole word is compared before it is cut, so a stop word longer than kMaxTermBytes
        // still matches.
        if (stopWords_.count(folded)) return;
        if (folded.size() > kMaxTermBytes) folded.resize(kMaxTermBytes);
        out.push_back({std::move(folded), {record.mfn, line.id, occ, seq}});
      });
    }
  }
  std::sort(out.begin(), out.end(), [](const TermPosting& a, const TermPosting& b) {
    if (int c = a.term.compare(b.term); c != 0) return c < 0;
    return a.posting < b.posting;
  });
  // std::unique drops only adjacent repeats, so it depends on the sort above.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return 0;
}

}  // namespace tyxo::ix
