#pragma once
// The 530 interface texts of the current language (53 records of 10 in the message database).
// Text k is the (k % 10 + 1)-th field of record k / 10 + 1. The table is reloaded on a language
// change while the Z39.50 worker may read it, so every access takes the table's lock.
#include <array>
#include <mutex>
#include <string>

class MessageTable {
 public:
  static constexpr int kCount = 530;

  // Text k (Windows text); "" for an entry out of range or not loaded.
  std::string Text(int k) const;
  void SetText(int k, std::string text);
  void Clear();
  // Replaces every text at once (a reload).
  void Assign(const std::array<std::string, kCount>& texts);

  std::mutex& Lock() const { return mutex_; }

 private:
  mutable std::mutex mutex_;
  std::array<std::string, kCount> texts_;
};

// The process-wide table.
MessageTable& Messages();
// Shortcut: text k of the process-wide table.
std::string Msg(int k);
