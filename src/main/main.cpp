// Quorvel: the program's entry point.
#include <QApplication>
#include <QLabel>

#include "platform/prompts.h"
#include "ui/qt_prompts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::QtPrompts prompts;
  platform::SetPrompts(&prompts);
  QLabel label("Quorvel");
  label.setWindowTitle("QUORVEL");
  label.resize(640, 480);
  label.show();
  return app.exec();
}
