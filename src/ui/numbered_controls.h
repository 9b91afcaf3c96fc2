#pragma once
// The numbered controls of a form or dialog: each registered by its id, named "c<id>" so that
// tests find it, and looked up by the id.
#include <QPointer>
#include <QWidget>
#include <map>

namespace ui {

class NumberedControls {
 public:
  template <class T>
  T* Add(int id, T* widget) {
    widget->setObjectName(QStringLiteral("c%1").arg(id));
    controls_[id] = widget;
    return widget;
  }
  // nullptr for an id that names no control (or one that has gone).
  QWidget* Find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.data();
  }

 private:
  std::map<int, QPointer<QWidget>> controls_;
};

}  // namespace ui
