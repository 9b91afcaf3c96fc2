#pragma once
// The prompts service on Qt widgets, installed by the program at start-up.
#include "platform/prompts.h"

#include <QString>

namespace ui {

class QtPrompts final : public platform::Prompts {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override;
  int RunDialog(platform::ModalDialog& dialog) override;
  bool OpenDocument(const std::string& winPath) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;
};

// "X Files (*.x)|*.x||" into Qt's "X Files (*.x);;..." form.
QString QtFilterFromWindows(const std::string& filter);

}  // namespace ui
