#include "testkit.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system.h"

namespace fs = std::filesystem;

namespace testkit {

TempFolder::TempFolder() {
  std::string tmpl = (fs::temp_directory_path() / "quorvel-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a zero byte.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
  fs::create_directories(path_ + "/c");
  fs::create_directories(path_ + "/work");
  oldCwd_ = fs::current_path().string();
  // Stays empty when the variable was not set, so the destructor can tell "unset it" from "put the
  // old value back".
  if (const char* c = std::getenv("QUORVEL_DRIVE_C")) oldDriveC_ = c;
  ::setenv("QUORVEL_DRIVE_C", DriveC().c_str(), 1);
  fs::current_path(path_ + "/work");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Leaves the folder before removing it. The error_code forms keep a failed step from throwing
  // out of the destructor.
  fs::current_path(oldCwd_, ec);
  if (oldDriveC_)
    ::setenv("QUORVEL_DRIVE_C", oldDriveC_->c_str(), 1);
  else
    ::unsetenv("QUORVEL_DRIVE_C");
  fs::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

std::string TempFolder::Read(const std::string& relative) const {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempFolder::Damage(const std::string& relative, const std::string& text) const {
  std::string bytes = Read(relative);
  // Searching for an empty text would give the position past the last byte, so it counts as not
  // found.
  const std::size_t at = text.empty() ? std::string::npos : bytes.rfind(text);
  if (at == std::string::npos) return false;
  // Flips one bit and keeps the file's length, so offsets stay the same: "WHALES" becomes
  // "wHALES".
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  Write(relative, bytes);
  return true;
}

ScriptedPrompts::ScriptedPrompts() { platform::SetPrompts(this); }

ScriptedPrompts::~ScriptedPrompts() {
  platform::SetPrompts(nullptr);
  if (strict_ && !queue_.empty()) {
    ADD_FAILURE() << queue_.size() << " expected prompt(s) never came; the first: \"" << queue_.front().text << "\"";
  }
}

ScriptedPrompts& ScriptedPrompts::ExpectMessage(std::string contains, int answer) {
  queue_.push_back({Kind::Message, std::move(contains), answer, {}, {}});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectFileDialog(std::optional<std::string> answer) {
  // The text here serves failure messages only; Next does not compare it for file dialogs.
  queue_.push_back({Kind::File, "file dialog", 0, std::move(answer), {}});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectDialog(std::string name, std::function<int(platform::ModalDialog&)> handler) {
  queue_.push_back({Kind::Dialog, std::move(name), 0, {}, std::move(handler)});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectOpenDocument(std::string contains, bool result) {
  queue_.push_back({Kind::Document, std::move(contains), result ? 1 : 0, {}, {}});
  return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectStartProgram(std::string contains, bool result) {
  queue_.push_back({Kind::Program, std::move(contains), result ? 1 : 0, {}, {}});
  return *this;
}

std::optional<ScriptedPrompts::Expectation> ScriptedPrompts::Next(Kind kind, const std::string& what) {
  // Expectations match strictly in order. On a mismatch the front entry stays queued, so one
  // unexpected prompt does not use up the answer meant for a later one. An empty expected text is
  // found in any string and so matches every prompt of its kind.
  if (queue_.empty() || queue_.front().kind != kind ||
      (kind != Kind::File && what.find(queue_.front().text) == std::string::npos)) {
    if (strict_) {
      ADD_FAILURE() << "Unexpected prompt: \"" << what << "\""
                    << (queue_.empty() ? std::string(" (none expected)")
                                       : " (expected: \"" + queue_.front().text + "\")");
    }
    return std::nullopt;
  }
  Expectation e = std::move(queue_.front());
  queue_.pop_front();
  return e;
}

int ScriptedPrompts::MessageBox(const std::string& text, const std::string&, unsigned type) {
  // Recorded before matching, so Shown and MessageTypes include unexpected messages too.
  shown_.push_back(text);
  types_.push_back(type);
  auto e = Next(Kind::Message, text);
  if (e) return e->answer;
  // The low four bits of the type select the button set; icon and default-button flags lie above
  // them. Without a Cancel button the answer is No, or OK for the remaining sets.
  switch (type & 0xF) {
    case platform::MB_OKCANCEL:
    case platform::MB_YESNOCANCEL: return platform::IDCANCEL;
    case platform::MB_YESNO: return platform::IDNO;
    default: return platform::IDOK;
  }
}

std::optional<std::string> ScriptedPrompts::FileDialog(const platform::FileDialogRequest& request) {
  fileRequests_.push_back(request);
  auto e = Next(Kind::File, "file dialog " + request.filter);
  // A scripted cancel and an unmatched dialog both return nullopt; only the strict failure tells
  // them apart.
  return e ? e->path : std::nullopt;
}

int ScriptedPrompts::RunDialog(platform::ModalDialog& dialog) {
  auto e = Next(Kind::Dialog, dialog.DialogName());
  if (!e) return platform::IDCANCEL;
  // The expectation has already left the queue, so prompts raised inside the handler match the
  // entries after it. An empty handler answers OK.
  return e->handler ? e->handler(dialog) : platform::IDOK;
}

bool ScriptedPrompts::OpenDocument(const std::string& winPath) {
  auto e = Next(Kind::Document, winPath);
  return e && e->answer != 0;
}

bool ScriptedPrompts::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  std::string what = program;
  // Arguments are joined with blanks, so an expected text may span the program and its arguments,
  // as in "prog a".
  for (const auto& a : args) what += " " + a;
  auto e = Next(Kind::Program, what);
  return e && e->answer != 0;
}

ExitTrap::ExitTrap() {
  // Throwing unwinds to the test instead of ending the process, and ExitCalled carries the exit
  // code.
  platform::SetExitHandler([](int code) { throw ExitCalled{code}; });
}
ExitTrap::~ExitTrap() { platform::SetExitHandler(nullptr); }

}  // namespace testkit
