#pragma once
// The one crossing between Windows text (Windows-1252 bytes) and Qt's QString.
#include <QString>
#include <string>
#include <string_view>

namespace ui {

QString ToQt(std::string_view windowsText);
// Characters Windows-1252 cannot hold become '?'.
std::string FromQt(const QString& text);

}  // namespace ui
