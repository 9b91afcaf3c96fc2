#pragma once
// CFieldTextDlg (dialog template 134): the whole text of one field occurrence, indicators and
// "^" subfield codes included, edited in a plain multi-line box. Enter ends the dialog with OK
// (OK is the default button); a field is one line, so line breaks typed or pasted become blanks.
#include <string>

#include "ui/dialog_base.h"

class QPlainTextEdit;

class CFieldTextDlg : public ui::CDialogBase {
  Q_OBJECT

 public:
  enum : int { kTemplate = 134, kEdit = 1007, kOk = 1, kCancel = 2 };

  explicit CFieldTextDlg(QWidget* parent = nullptr);

  std::string DialogName() const override { return "CFieldTextDlg"; }

  // The caption, its trailing blanks removed.
  void SetTitle(const std::string& title);
  void SetText(const std::string& text) { text_ = text; }
  std::string GetText() const { return text_; }

  // Every line break (CR LF, CR or LF) of a text as one blank.
  static std::string LineBreaksToBlanks(const std::string& text);

 protected:
  void OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnChangeEdit();

  std::string title_;
  std::string text_;
  QPlainTextEdit* edit_;
};
