/*
 * Keeps the installed prompts service in one atomic pointer and answers without a display while
 * that pointer is null.
 */
#include "prompts.h"

#include <atomic>
#include <cstdio>

#include "codepage.h"

namespace platform {
namespace {

class ConsolePrompts final : public Prompts {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    std::fprintf(stderr, "%s: %s\n", Win1252ToUtf8(caption).c_str(), Win1252ToUtf8(text).c_str());
    // The low four bits hold the button set, so the icon drops out: MB_YESNO with MB_ICONQUESTION
    // is 0x24, masks to 0x4 and answers IDNO.
    switch (type & 0xF) {
      case MB_OKCANCEL:
      case MB_YESNOCANCEL:
        return IDCANCEL;
      case MB_YESNO:
        return IDNO;
      default:
        return IDOK;
    }
  }
  std::optional<std::string> FileDialog(const FileDialogRequest&) override { return std::nullopt; }
  int RunDialog(ModalDialog&) override { return IDCANCEL; }
  bool OpenDocument(const std::string&) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
};

ConsolePrompts g_console;
std::atomic<Prompts*> g_prompts{nullptr};

}  // namespace

Prompts& GetPrompts() {
  Prompts* p = g_prompts.load();
  return p ? *p : g_console;
}

// The pointer is not owned; the object must outlive its installation.
void SetPrompts(Prompts* prompts) { g_prompts.store(prompts); }

}  // namespace platform
