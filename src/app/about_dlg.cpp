/*
 * Lays out the About box at construction and fills its date label when the dialog is initialised,
 * from the text stored by the constructor.
 */
#include "app/about_dlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "ui/text.h"

#ifndef QUORVEL_VERSION
// Must stay a string literal, because the name label joins it to the text before it at compile
// time.
#define QUORVEL_VERSION "0.1"
#endif

CAboutDlg::CAboutDlg(QWidget* parent) : CDialogBase(kTemplate, parent), date_(BuildDate()) {
  setWindowTitle(QStringLiteral("About Quorvel"));
  SetDialogSize(235, 55);
  auto* icon = AddControl(kIcon, new QLabel(this));
  icon->setPixmap(QIcon(QStringLiteral(":/icons/quorvel.png")).pixmap(32, 32));
  AddControl(kName, new QLabel(QStringLiteral("Quorvel Version " QUORVEL_VERSION), this));
  AddControl(kDate, new QLabel(this));
  auto* ok = AddControl(platform::IDOK, new QPushButton(QStringLiteral("OK"), this));
  ok->setDefault(true);
  PlaceControl(kIcon, 11, 17, 21, 21);
  PlaceControl(kName, 40, 10, 119, 8);
  PlaceControl(kDate, 40, 25, 119, 8);
  PlaceControl(platform::IDOK, 178, 7, 50, 14);
}

// The date is that of this source file's last compilation, so a build that reuses its object file
// keeps the older one.
std::string CAboutDlg::BuildDate() { return __DATE__; }

void CAboutDlg::OnInitDialog() { Control<QLabel>(kDate)->setText(ui::ToQt(date_)); }
