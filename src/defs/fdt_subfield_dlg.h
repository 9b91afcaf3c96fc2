#pragma once
// CFdtSubfieldDlg (dialog template 206): the eleven values of one 100 occurrence of a field
// definition, a subfield definition or a group of positions. Which values are read-only depends
// on the definition (fixed length, variable with or without subfields); OK runs the subfield
// rules in order and stays open on the first that fails, with the focus on its edit. A "^"
// typed into any value is removed with a warning.
// Internal to src/defs.
#include <array>
#include <string>
#include <vector>

#include "defs/fdt_subfield_def.h"
#include "ui/dialog_base.h"

class FdtDelimiterGuard;
class QLabel;
class QLineEdit;

class CFdtSubfieldDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 206, kFieldLabel = 1154, kOptionsStatic = 1151, kWarningLine = 1160 };
  // The edits and their statics, in the order c n o r l d w x k f a (a's static is 1151).
  static constexpr std::array<int, FdtSubfieldDef::kCount> kEdits = {1134, 1136, 1148, 1139, 1143, 1140,
                                                                      1106, 1147, 1149, 1107, 1152};
  static constexpr std::array<int, FdtSubfieldDef::kCount> kStatics = {1133, 1135, 1137, 1138, 1144, 1141,
                                                                        1142, 1146, 1150, 1145, 1151};

  explicit CFdtSubfieldDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFdtSubfieldDlg"; }

  void SetValues(const FdtSubfieldDef& values, const std::string& tag, const std::string& hasSubfields,
                 const std::string& fixedLength);
  void SetOtherCodes(const std::vector<std::string>& codes) { otherCodes_ = codes; }
  void SetOtherNames(const std::vector<std::string>& names) { otherNames_ = names; }
  void GetValues(FdtSubfieldDef& values) const { values = values_; }

  QLineEdit* ValueEdit(int index) const;
  FdtDelimiterGuard& DelimiterGuard() { return *guard_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowValues();

  std::string tag_;
  FdtSubfieldDef values_;
  std::string fixedLength_;
  std::string hasSubfields_;
  std::vector<std::string> otherNames_;
  std::vector<std::string> otherCodes_;
  QLineEdit* fieldLabel_;
  std::array<QLineEdit*, FdtSubfieldDef::kCount> edits_{};
  std::array<QLabel*, FdtSubfieldDef::kCount> statics_{};
  FdtDelimiterGuard* guard_;
};
