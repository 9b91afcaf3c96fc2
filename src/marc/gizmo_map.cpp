/*
 * Loads replacement pairs from a record store and applies them to tagged text. ApplyGizmoPairs
 * locates the content spans, edits copies of those contents pair by pair, and finally joins them
 * with the markup between the spans. The input text is never modified, so the span offsets stay
 * valid throughout.
 */
#include "marc/gizmo_map.h"

#include "db/record_store.h"

namespace {

constexpr int kMaxPairText = 255;

struct Span {
  std::size_t start;
  std::size_t length;
};

// The contents of the groups other than the leader, in text order. Reader output never holds
// "<" or ">" in content, so a content runs from its opening tag's ">" to the next "<".
std::vector<Span> ContentSpans(const std::string& text, std::string_view leaderTag) {
  std::vector<Span> spans;
  std::size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string::npos) {
    const std::size_t close = text.find('>', pos);
    if (close == std::string::npos) break;
    const std::size_t next = text.find('<', close);
    const std::string_view tag(text.data() + pos + 1, close - pos - 1);
    const std::size_t end = next == std::string::npos ? text.size() : next;
    // For "<100>abc</100>" the opening tag closes at 4 and the next "<" is at 8, which gives start
    // 5 and length 3. The text after a closing tag is no content.
    if (!tag.starts_with('/') && tag != leaderTag) spans.push_back({close + 1, end - close - 1});
    pos = end;
  }
  return spans;
}

std::string Tamed(std::string to) {
  for (char& c : to) {
    if (c == '<') c = '[';
    else if (c == '>') c = ']';
  }
  return to;
}

// from must not be empty, or the search would never advance; ApplyGizmoPairs skips such pairs. The
// search goes on behind each hit in the old content, so "a" to "aa" ends.
std::string ReplaceAll(std::string_view content, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = content.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(content, pos, hit - pos);
    out += to;
  }
  out.append(content, pos);
  return out;
}

}  // namespace

std::vector<GizmoPair> LoadGizmoPairs(CRecordStore& gizmod, GizmoDirection direction) {
  std::vector<GizmoPair> pairs;
  const int last = gizmod.GetLastMfn();
  char buffer[kMaxPairText + 1];
  auto field = [&](int tag) {
    // Leaves an empty text, not the previous field's, when GetField writes nothing.
    buffer[0] = '\0';
    gizmod.GetField(tag, 0, 1, buffer, kMaxPairText);
    return std::string(buffer);
  };
  for (int mfn = 1; mfn <= last; ++mfn) {
    gizmod.ReadRecord(mfn, 0);
    std::string one = field(1), two = field(2);
    if (direction == GizmoDirection::Import)
      pairs.push_back({std::move(one), std::move(two)});
    else
      pairs.push_back({std::move(two), std::move(one)});
  }
  return pairs;
}

std::string ApplyGizmoPairs(const std::string& taggedText, const std::vector<GizmoPair>& pairs,
                            std::string_view leaderTag) {
  const std::vector<Span> spans = ContentSpans(taggedText, leaderTag);
  auto original = [&](const Span& s) { return std::string_view(taggedText).substr(s.start, s.length); };
  std::vector<std::string> contents;
  contents.reserve(spans.size());
  for (const Span& s : spans) contents.emplace_back(original(s));
  bool changed = false;
  for (const GizmoPair& pair : pairs) {
    if (pair.from.empty()) continue;
    bool found = false;
    // The original text decides whether a pair applies, but the replacement then works on the
    // current contents. With a to b and b to c, "a" becomes "b", while "ab" first becomes "bb" and
    // then "cc".
    for (const Span& s : spans) found = found || original(s).find(pair.from) != std::string_view::npos;
    if (!found) continue;
    const std::string to = Tamed(pair.to);
    for (std::string& c : contents) c = ReplaceAll(c, pair.from, to);
    changed = true;
  }
  if (!changed) return taggedText;
  std::string out;
  out.reserve(taggedText.size());
  std::size_t pos = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    out.append(taggedText, pos, spans[i].start - pos);
    out += contents[i];
    pos = spans[i].start + spans[i].length;
  }
  out.append(taggedText, pos);
  return out;
}
