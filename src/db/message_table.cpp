/*
 * Guards one fixed array of texts with a mutex and hands out copies, so a returned string stays
 * valid across a reload. The mutex is not recursive: code holding Lock() must not call these
 * methods.
 */
#include "message_table.h"

std::string MessageTable::Text(int k) const {
  if (k < 0 || k >= kCount) return {};
  std::lock_guard lock(mutex_);
  return texts_[static_cast<size_t>(k)];
}

void MessageTable::SetText(int k, std::string text) {
  if (k < 0 || k >= kCount) return;
  std::lock_guard lock(mutex_);
  texts_[static_cast<size_t>(k)] = std::move(text);
}

void MessageTable::Clear() {
  std::lock_guard lock(mutex_);
  for (auto& t : texts_) t.clear();
}

void MessageTable::Assign(const std::array<std::string, kCount>& texts) {
  std::lock_guard lock(mutex_);
  texts_ = texts;
}

MessageTable& Messages() {
  static MessageTable table;
  return table;
}

std::string Msg(int k) { return Messages().Text(k); }
