#pragma once
// Stand-ins for the master file and the format language, for the inverted-file tests and the
// index benchmark.
//  - MemoryRecordSource: records held in memory (thread-safe).
//  - SelectorFormats: understands FST formats made of field selectors "v<tag>" and
//    "v<tag>^<code>" (several separated by commas, an optional leading "mhl,"), run in heading
//    mode with one line per occurrence, the way index definitions run.
#include <atomic>
#include <map>
#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/index/index_formats.h"
#include "engine/index/index_status.h"
#include "engine/index/record_source.h"
#include "engine/record.h"

namespace indextest {

inline tyxo::Record MakeRecord(std::vector<tyxo::Field> fields) {
  tyxo::Record r;
  r.fields = std::move(fields);
  return r;
}

class MemoryRecordSource : public tyxo::ix::RecordSource {
 public:
  // Stores the record as MFN mfn (raising the next MFN past it).
  void Put(int mfn, tyxo::Record r) {
    std::unique_lock lock(mutex_);
    r.mfn = mfn;
    records_[mfn] = std::move(r);
    next_ = std::max(next_, mfn + 1);
  }
  int Add(tyxo::Record r) {
    int mfn;
    {
      std::shared_lock lock(mutex_);
      mfn = next_;
    }
    Put(mfn, std::move(r));
    return mfn;
  }
  void MarkDeleted(int mfn) {
    std::unique_lock lock(mutex_);
    records_[mfn].deleted = true;
  }
  void Clear() {
    std::unique_lock lock(mutex_);
    records_.clear();
    next_ = 1;
  }
  void SetNextMfn(int next) {
    std::unique_lock lock(mutex_);
    next_ = next;
  }

  int NextMfn() override {
    std::shared_lock lock(mutex_);
    return next_;
  }
  int Read(int mfn, tyxo::Record& record) override {
    std::shared_lock lock(mutex_);
    if (mfn < 1 || mfn >= next_) return tyxo::ix::kNoSuchMfn;
    auto it = records_.find(mfn);
    if (it == records_.end()) {
      record = tyxo::Record{};
      record.mfn = mfn;
      record.deleted = true;
      return tyxo::ix::kDeleted;
    }
    record = it->second;
    return record.deleted ? tyxo::ix::kDeleted : 0;
  }

 private:
  std::shared_mutex mutex_;
  std::map<int, tyxo::Record> records_;
  int next_ = 1;
};

// Heading mode: indicators before a "^" in the first three bytes dropped, a leading "^x"
// dropped, every later "^x" a blank after ". , ; : / =" or a blank, else ", ".
inline std::string HeadingMode(std::string_view s) {
  size_t caret = s.find('^');
  if (caret != std::string_view::npos && caret < 3) s.remove_prefix(caret);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '^' && i + 1 < s.size()) {
      ++i;
      if (out.empty()) continue;
      char last = out.back();
      out += std::string_view(".,;:/= ").find(last) != std::string_view::npos ? " " : ", ";
      if (last == ' ') out.pop_back();
      continue;
    }
    out += s[i];
  }
  return out;
}

class SelectorFormats : public tyxo::ix::IndexFormats {
 public:
  struct Selector {
    int tag;
    char code;  // 0: the whole field
  };

  int Run(std::size_t line, const tyxo::Record& record, std::vector<std::string>& lines) const override {
    runs_.fetch_add(1, std::memory_order_relaxed);
    for (const Selector& sel : lines_[line]) {
      for (const tyxo::Field& f : record.fields) {
        if (f.tag != sel.tag) continue;
        if (!sel.code) {
          lines.push_back(HeadingMode(f.data));
          continue;
        }
        std::string_view d = f.data;
        for (size_t p = d.find('^'); p != std::string_view::npos; p = d.find('^', p + 1)) {
          if (p + 1 < d.size() && (d[p + 1] == sel.code || (d[p + 1] ^ 0x20) == sel.code)) {
            size_t end = d.find('^', p + 2);
            lines.emplace_back(d.substr(p + 2, end == std::string_view::npos ? end : end - p - 2));
            break;
          }
        }
      }
    }
    return 0;
  }

  // How many times a format ran (each FST line on each record counts once).
  long Runs() const { return runs_.load(); }
  void ResetRuns() { runs_ = 0; }

  std::vector<std::vector<Selector>> lines_;

 private:
  mutable std::atomic<long> runs_{0};
};

// The compiler for SelectorFormats; `last` (when given) receives the compiled formats.
inline tyxo::ix::IndexFormatCompiler SelectorCompiler(SelectorFormats** last = nullptr) {
  return [last](const std::vector<tyxo::ix::FstLine>& fst, int& status,
                std::string& diagnostic) -> std::unique_ptr<tyxo::ix::IndexFormats> {
    auto formats = std::make_unique<SelectorFormats>();
    for (size_t i = 0; i < fst.size(); ++i) {
      std::string_view f = fst[i].format;
      if (f.substr(0, 4) == "mhl,") f.remove_prefix(4);
      std::vector<SelectorFormats::Selector> sels;
      size_t pos = 0;
      while (pos < f.size()) {
        if (f[pos] != 'v' && f[pos] != 'V') {
          status = -503;
          diagnostic = "line " + std::to_string(i + 1) + ", offset " + std::to_string(pos) + ": selector expected";
          return nullptr;
        }
        ++pos;
        int tag = 0;
        size_t digits = pos;
        while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9') tag = tag * 10 + (f[pos++] - '0');
        if (pos == digits) {
          status = -503;
          diagnostic = "line " + std::to_string(i + 1) + ": tag expected";
          return nullptr;
        }
        char code = 0;
        if (pos + 1 < f.size() && f[pos] == '^') {
          code = f[pos + 1];
          pos += 2;
        }
        sels.push_back({tag, code});
        if (pos < f.size() && f[pos] == ',') ++pos;
      }
      formats->lines_.push_back(std::move(sels));
    }
    if (last) *last = formats.get();
    return formats;
  };
}

}  // namespace indextest
