#pragma once
// Test kit: a temporary folder per test with drive C: mapped into it, and scripted prompts.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace testkit {

// A fresh temporary folder, removed with everything in it when the object goes.
// QUORVEL_DRIVE_C points at <folder>/c (created), and the working directory is <folder>/work,
// both restored afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }   // host path
  std::string DriveC() const { return path_ + "/c"; }  // host folder of C:
  // Writes a file below the folder (host path relative to it); parents are created.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  // Changes one byte of the last occurrence of `text` in a file below the folder (a record's
  // stored text in a master file, which the engine then reads as damaged); false when the text
  // is not there.
  bool Damage(const std::string& relative, const std::string& text) const;

 private:
  std::string path_;
  std::string oldCwd_;
  std::optional<std::string> oldDriveC_;
};

// Prompts that answer from a queue of expectations. Every text shown is recorded. A prompt that
// was not expected, or of another kind than the next expectation, fails the running test and
// gets a cancel-like answer; expectations still queued when the object goes fail the test too.
// Installs itself on construction and restores the fallback on destruction.
class ScriptedPrompts final : public platform::Prompts {
 public:
  ScriptedPrompts();
  ~ScriptedPrompts() override;

  // A message box whose text contains `contains` (empty: any text) answered with `answer`.
  ScriptedPrompts& ExpectMessage(std::string contains, int answer = platform::IDOK);
  // A file dialog answered with a path (Windows form) or cancelled (nullopt).
  ScriptedPrompts& ExpectFileDialog(std::optional<std::string> answer);
  // One of our dialogs, by class name; the handler acts on it and returns its answer.
  ScriptedPrompts& ExpectDialog(std::string name, std::function<int(platform::ModalDialog&)> handler);
  ScriptedPrompts& ExpectOpenDocument(std::string contains, bool result = true);
  ScriptedPrompts& ExpectStartProgram(std::string contains, bool result = true);

  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override;
  int RunDialog(platform::ModalDialog& dialog) override;
  bool OpenDocument(const std::string& winPath) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;

  const std::vector<std::string>& Shown() const { return shown_; }  // message texts in order
  const std::vector<platform::FileDialogRequest>& FileRequests() const { return fileRequests_; }
  const std::vector<unsigned>& MessageTypes() const { return types_; }
  bool AllConsumed() const { return queue_.empty(); }
  // When false, unexpected prompts are answered quietly (for tests that only count them).
  void SetStrict(bool strict) { strict_ = strict; }

 private:
  enum class Kind { Message, File, Dialog, Document, Program };
  struct Expectation {
    Kind kind;
    std::string text;
    int answer = 0;
    std::optional<std::string> path;
    std::function<int(platform::ModalDialog&)> handler;
  };
  std::optional<Expectation> Next(Kind kind, const std::string& what);

  std::deque<Expectation> queue_;
  std::vector<std::string> shown_;
  std::vector<unsigned> types_;
  std::vector<platform::FileDialogRequest> fileRequests_;
  bool strict_ = true;
};

// Makes platform::ExitProgram throw ExitCalled for the life of the object.
struct ExitCalled {
  int code;
};
class ExitTrap {
 public:
  ExitTrap();
  ~ExitTrap();
};

}  // namespace testkit
