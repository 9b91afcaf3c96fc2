#pragma once
// The prompts service: every modal interaction of the program goes through it, so that logic can
// be tested without a display. The program installs a Qt implementation; tests install a scripted
// one. Button, icon and answer codes keep their Windows values, which the rest of the program uses.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Message box types (combine one button set with one icon).
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
};
// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct FileDialogRequest {
  bool save = false;           // false: open an existing file
  std::string filter;          // "X Files (*.x)|*.x||" form
  std::string initialFolder;   // Windows form
  std::string defaultName;
  std::string defaultExt;
  std::string title;
};

// One of our dialogs, run modally through the service.
class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  virtual std::string DialogName() const = 0;  // the class name, for scripts
  virtual int RunModal() = 0;                  // shows the dialog and returns its answer
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // Text and caption are Windows text.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
  // The chosen path (Windows form), or nullopt when cancelled.
  virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
  virtual int RunDialog(ModalDialog& dialog) = 0;
  // Opens a document (a Windows path, or an http or https address) with the desktop's handler;
  // never runs a program.
  virtual bool OpenDocument(const std::string& winPath) = 0;
  // Starts a helper program without a shell.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
};

// The installed service. Before anything is installed, a console fallback answers: it prints
// message texts to stderr, takes the default answer (OK, or Cancel where offered) and cancels
// file dialogs.
Prompts& GetPrompts();
void SetPrompts(Prompts* prompts);  // nullptr restores the fallback

// Shortcut for the common message box.
inline int ShowMessage(const std::string& text, unsigned type = MB_OK, const std::string& caption = "Quorvel") {
  return GetPrompts().MessageBox(text, caption, type);
}

}  // namespace platform
