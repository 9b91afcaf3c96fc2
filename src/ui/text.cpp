/*
 * Converts one character at a time between Windows-1252 bytes and QString, so the text keeps its
 * length in either direction.
 */
#include "text.h"

#include "platform/codepage.h"

namespace ui {

QString ToQt(std::string_view windowsText) {
  QString out;
  out.reserve(static_cast<qsizetype>(windowsText.size()));
  // Read as unsigned, or bytes above 127 could turn negative before the lookup.
  for (unsigned char b : windowsText) out.append(QChar(platform::Win1252ToUnicode(b)));
  return out;
}

std::string FromQt(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    int w = platform::UnicodeToWin1252(c.unicode());
    out += w < 0 ? '?' : static_cast<char>(w);
  }
  return out;
}

}  // namespace ui
