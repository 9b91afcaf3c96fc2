/*
 * Checks text conversion between Windows-1252 and Qt strings, and the rewriting of Windows file
 * filters for Qt.
 */
#include "ui/text.h"

#include <gtest/gtest.h>

#include "ui/qt_prompts.h"

TEST(UiText, Windows1252ToQStringAndBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  // Includes bytes such as 0x81 that Windows-1252 leaves undefined; they must survive the round
  // trip too.
  EXPECT_EQ(ui::FromQt(ui::ToQt(all)), all);
  EXPECT_EQ(ui::ToQt("\x80"), QString(QChar(0x20AC)));
  EXPECT_EQ(ui::FromQt(QString(QChar(0x4E2D))), "?");
}

TEST(UiText, WindowsFilterBecomesQtFilter) {
  EXPECT_EQ(ui::QtFilterFromWindows("PAR Files (*.par)|*.par||"), "PAR Files (*.par)");
  EXPECT_EQ(ui::QtFilterFromWindows("MARC (*.mrc)|*.mrc|All Files (*.*)|*.*||"), "MARC (*.mrc);;All Files (*.*)");
}
