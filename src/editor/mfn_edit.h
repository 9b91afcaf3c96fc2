#pragma once
// Internal to src/editor: CMfnEdit, the small boxes of the record view's top row (the MFN box, the
// record-count box, the worksheet caption and the model-record indicator): a one-line text box with
// a Windows colour as its background. The keys of the MFN box are the record navigation's: Esc
// empties and hides the box, Enter emits MfnEntered with the number its text starts with (0 when it
// starts with no digit); its view goes to that record.
#include <QLineEdit>
#include <cstdint>
#include <string>

class CMfnEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CMfnEdit(QWidget* parent = nullptr);

  std::string WindowText() const;  // Windows text
  void SetWindowText(const std::string& text);
  std::uint32_t BackColor() const { return backColor_; }
  void SetBackColor(std::uint32_t color);

 signals:
  void MfnEntered(int mfn);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::uint32_t backColor_ = 0xFFFFFF;
};
