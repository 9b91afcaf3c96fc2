#pragma once
// A print-format database in a temporary folder for the print-format manager's tests: pft21.mst
// in the folder pft of drive C, built with the engine's command-line tool; the message texts the
// manager shows; answers for its edit dialog.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "catalog_fixture.h"
#include "db/message_table.h"
#include "defs/pft_edit_dlg.h"
#include "testkit.h"

namespace pft_fixture {

inline const char* kPath = "C:\\pft\\pft21.mst";
inline const char* kHostBase = "c/pft/pft21";

// MFN 1 zeta, 2 Alpha (two lines), 3 deleted, 4 without a name, 5 mid, 6 alpha.
inline const char* kFormats = R"(300 zeta
301 'z'

300 Alpha
301 'a'/
+ 'second line'

300 DELETED
301 'x'
%deleted

301 'no name'

300 mid
301 'm'

300 alpha
301 'lower'
)";

// Adds the manager's texts to the message table.
inline void SetMessages() {
  MessageTable& m = Messages();
  m.SetText(56, "Print formats");
  m.SetText(121, "Name exists. Another?");
  m.SetText(124, "Delete this print format?");
  m.SetText(281, "Backup failed.");
  m.SetText(282, "Restore failed.");
  m.SetText(283, "Name needed.");
  m.SetText(284, "Write refused:");
  m.SetText(285, "Format gone.");
  m.SetText(330, "Format name");
}

// The last MFN of the database as another holder sees it.
inline int LastMfn() {
  CTyxoDatabase other;
  other.Open(kPath);
  const int last = other.GetLastMfn();
  other.Close();
  return last;
}

struct PftFolder {
  explicit PftFolder(const char* formats = kFormats) {
    fixture::MakeDatabase(tmp, kHostBase, formats);
    SetMessages();
  }
  std::string Host(const std::string& extension) const { return tmp.Path() + "/" + kHostBase + extension; }
  std::string Bytes(const std::string& extension) const { return tmp.Read(std::string(kHostBase) + extension); }
  // Whether either backup copy is there.
  bool AnyBackup() const { return std::filesystem::exists(Host(".ms~")) || std::filesystem::exists(Host(".xr~")); }

  testkit::TempFolder tmp;
};

// Answers the edit dialog: types the name when given (the name edit must then be editable) and
// the script when given, and ends with `result`. The name seen at the opening goes to *shownName.
inline std::function<int(platform::ModalDialog&)> AnswerEdit(std::optional<std::string> name, std::optional<std::string> script,
                                                             int result = platform::IDOK, std::string* shownName = nullptr,
                                                             std::string* shownScript = nullptr) {
  return [=](platform::ModalDialog& dialog) {
    auto& edit = static_cast<CPftEditDlg&>(dialog);
    edit.InitDialog();
    auto* nameEdit = edit.Control<QLineEdit>(CPftEditDlg::kNameEdit);
    if (shownName) *shownName = nameEdit->isReadOnly() ? "(read-only) " + edit.Name() : edit.Name();
    if (shownScript) *shownScript = edit.Script();
    if (name) {
      EXPECT_FALSE(nameEdit->isReadOnly());
      nameEdit->setText(QString::fromLatin1(name->c_str()));
    }
    if (script) edit.Control<QPlainTextEdit>(CPftEditDlg::kScriptEdit)->setPlainText(QString::fromLatin1(script->c_str()));
    return result;
  };
}

}  // namespace pft_fixture
