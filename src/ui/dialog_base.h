#pragma once
// Base of every dialog of the program: a QDialog run modally through the prompts service, whose
// numbered controls are registered by their ids (objectName "c<id>", found again with Control()),
// and whose layout is given in dialog units.
//
// Buttons 1 (OK) and 2 (Cancel) end the dialog through OnOK and OnCancel, as do Enter on the
// default button, Escape and the close box; the modal run returns the code passed to EndDialog
// (IDOK, IDCANCEL or a dialog's own code).
#include <QDialog>
#include <QRect>
#include <string>

#include "platform/prompts.h"
#include "ui/numbered_controls.h"

namespace ui {

class CDialogBase : public QDialog, public platform::ModalDialog {
  Q_OBJECT

 public:
  explicit CDialogBase(int templateId, QWidget* parent = nullptr);

  int TemplateId() const { return templateId_; }

  // The control registered under id, or nullptr.
  QWidget* Control(int id) const;
  template <class T>
  T* Control(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  // Runs the initialisation (OnInitDialog); RunModal does it before showing the dialog. Scripted
  // prompts that answer a dialog without running it call it to put the dialog in its shown state.
  void InitDialog();
  // Shows the dialog modally and returns the code it ended with.
  int RunModal() override;
  void EndDialog(int code) { done(code); }

  // Dialog units to pixels: 1.5 px per horizontal and 1.625 px per vertical unit.
  static int DluToPixelsX(int units);
  static int DluToPixelsY(int units);
  static QRect DluRect(int x, int y, int width, int height);

 protected:
  // Makes widget a child of the dialog known by its number. Buttons 1 and 2 are wired to OnOK
  // and OnCancel.
  template <class T>
  T* AddControl(int id, T* widget) {
    RegisterControl(id, widget);
    return widget;
  }
  void RegisterControl(int id, QWidget* widget);
  // Places a registered control at a rectangle given in dialog units.
  void PlaceControl(int id, int x, int y, int width, int height);
  // Sets the dialog's client size in dialog units.
  void SetDialogSize(int width, int height);

  virtual void OnInitDialog() {}
  virtual void OnOK() { EndDialog(platform::IDOK); }
  virtual void OnCancel() { EndDialog(platform::IDCANCEL); }

  // Enter, Escape and the close box come here.
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

 private:
  int templateId_;
  NumberedControls controls_;
};

}  // namespace ui
