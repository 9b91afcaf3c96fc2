/*
 * Connects the inverted-file module to the format language. The compiler function turns every
 * index-definition line into a compiled format, and the object it returns runs one of them on a
 * record and splits the text into output lines. Formats are kept in the order of the definition,
 * so the line passed to Run must be an index into that same list.
 */
#include "engine/index_seams.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/format/format.h"

namespace tyxo {
namespace {

class CompiledIndexFormats final : public ix::IndexFormats {
 public:
  explicit CompiledIndexFormats(std::vector<std::shared_ptr<const fmt::CompiledFormat>> formats)
      : formats_(std::move(formats)) {}

  int Run(std::size_t line, const Record& record, std::vector<std::string>& lines) const override {
    // Each thread has its own buffer, reused between runs, so concurrent calls do not share
    // output.
    thread_local std::string out;
    fmt::RunOptions options;
    options.indexDefinition = true;
    const int rc = fmt::Run(*formats_[line], record, options, out);
    if (rc < 0) return rc;
    // Lines end with CR LF (or LF); a last line without its end counts.
    std::size_t start = 0;
    while (start < out.size()) {
      std::size_t end = out.find('\n', start);
      const std::size_t next = end == std::string::npos ? out.size() : end + 1;
      if (end == std::string::npos) end = out.size();
      std::size_t stop = end;
      if (stop > start && out[stop - 1] == '\r') --stop;
      // Empty lines are kept, so they count as occurrences: "a", CR LF, CR LF, "b" gives "a", ""
      // and "b".
      lines.emplace_back(out, start, stop - start);
      start = next;
    }
    return 0;
  }

 private:
  std::vector<std::shared_ptr<const fmt::CompiledFormat>> formats_;
};

}  // namespace

ix::IndexFormatCompiler FormatIndexCompiler() {
  return [](const std::vector<ix::FstLine>& lines, int& status,
            std::string& diagnostic) -> std::unique_ptr<ix::IndexFormats> {
    std::vector<std::shared_ptr<const fmt::CompiledFormat>> formats;
    formats.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      fmt::CompileError error;
      auto f = fmt::Compile(lines[i].format, &error);
      // The first format that fails ends the work, and no partial set is returned.
      if (!f) {
        status = error.code;
        diagnostic = "the format of line id " + std::to_string(lines[i].id) + ": " + error.Describe();
        return nullptr;
      }
      formats.push_back(std::move(f));
    }
    status = 0;
    return std::make_unique<CompiledIndexFormats>(std::move(formats));
  };
}

}  // namespace tyxo
