/*
 * Answers the program's prompts with Qt dialogs and desktop calls, turning Windows-style arguments
 * into Qt's and Qt's answers back into Windows codes. Text arrives as Windows-1252 bytes and
 * passes through ToQt before Qt sees it; a chosen file name makes the opposite trip and is refused
 * when it does not fit. Start folders and local documents first go through ResolvePath to become
 * host paths. No method keeps state between calls.
 */
#include "qt_prompts.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "platform/codepage.h"
#include "platform/paths.h"
#include "ui/text.h"

namespace ui {

// Qt reads the patterns from the brackets, so a description without any gets them added: "Text
// (*.txt)|*.txt|Images|*.png;*.jpg||" becomes "Text (*.txt);;Images (*.png *.jpg)". The empty part
// after the last pair ends the loop.
QString QtFilterFromWindows(const std::string& filter) {
  // Pairs of description|pattern, ended by "||".
  QStringList parts = ToQt(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    QString desc = parts[i];
    out << (desc.contains('(') ? desc : desc + " (" + patterns + ")");
  }
  return out.join(";;");
}

int QtPrompts::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(ToQt(caption));
  box.setText(ToQt(text));
  // The second hex digit of type picks the icon and the lowest one the buttons; values not listed
  // give no icon and a lone OK button.
  switch (type & 0xF0) {
    case platform::MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case platform::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case platform::MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case platform::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (type & 0xF) {
    case platform::MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case platform::MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case platform::MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return platform::IDYES;
    case QMessageBox::No: return platform::IDNO;
    case QMessageBox::Cancel: return platform::IDCANCEL;
    // A Yes/No box closed without a choice must not pass for consent, so it reads as No.
    default: return (type & 0xF) == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
  }
}

std::optional<std::string> QtPrompts::FileDialog(const platform::FileDialogRequest& request) {
  QString folder;
  if (auto host = platform::ResolvePath(request.initialFolder.empty() ? "." : request.initialFolder)) folder = QString::fromStdString(*host);
  if (!request.defaultName.empty()) folder += "/" + ToQt(request.defaultName);
  QString filter = QtFilterFromWindows(request.filter);
  QString title = ToQt(request.title);
  QString chosen = request.save
                       ? QFileDialog::getSaveFileName(QApplication::activeWindow(), title, folder, filter)
                       : QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter, nullptr,
                                                      QFileDialog::ReadOnly);
  if (chosen.isEmpty()) return std::nullopt;
  bool lossless = true;
  // A name outside Windows-1252 would reach the program with substituted characters and no longer
  // match the file, so the choice is dropped and the caller sees the same nullopt as after Cancel.
  std::string win = platform::Utf8ToWin1252(chosen.toStdString(), &lossless);
  if (!lossless) {
    MessageBox("The file name holds characters this program cannot store: " + win, "Quorvel",
               platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return std::nullopt;
  }
  return platform::HostToWindows(chosen.toStdString());
}

int QtPrompts::RunDialog(platform::ModalDialog& dialog) { return dialog.RunModal(); }

bool QtPrompts::OpenDocument(const std::string& winPath) {
  // A web page is handed to the desktop as it is; only http and https are taken.
  const QString text = ToQt(winPath);
  if (text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive)) {
    // Strict parsing rejects a malformed address instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
  }
  auto host = platform::ResolvePath(winPath);
  if (!host) return false;
  QFileInfo info(QString::fromStdString(*host));
  // Documents only: an executable file or a desktop launcher is never handed to the desktop.
  if (info.exists() && (info.isExecutable() || info.suffix().compare("desktop", Qt::CaseInsensitive) == 0))
    return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool QtPrompts::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const auto& a : args) list << ToQt(a);
  // The program runs on its own, so true means that it started, not that it succeeded. Arguments
  // go as a list, without a shell splitting them.
  return QProcess::startDetached(ToQt(program), list);
}

}  // namespace ui
