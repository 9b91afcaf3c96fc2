/*
 * Flattens message records into one array, ten texts to a row: records[2].fields[3] lands in slot
 * 23. Slots nothing fills stay empty, and a deleted record still uses up its row.
 */
#include "app/message_loader.h"

std::array<std::string, MessageTable::kCount> MessageTexts(const std::vector<PositionalRecord>& records) {
  std::array<std::string, MessageTable::kCount> texts;
  constexpr std::size_t kRows = MessageTable::kCount / 10;
  for (std::size_t row = 0; row < records.size() && row < kRows; ++row) {
    const PositionalRecord& record = records[row];
    if (record.Deleted()) continue;
    for (std::size_t col = 0; col < record.fields.size() && col < 10; ++col) texts[row * 10 + col] = record.fields[col];
  }
  return texts;
}
