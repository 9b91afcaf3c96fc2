// CRecordStore: the cells of the grids that list work records.
#include "db/record_store.h"

#include "platform/decimal.h"

std::string CRecordStore::GetResultColumnTitle(int col) {
  switch (col) {
    case 0: return "[MFN]";
    case 1: return "[100-700-10/11]";
    case 2: return "[245/246]";
    case 3: return "[250]";
    default: return "[260]";
  }
}

std::string CRecordStore::GetResultCell(int col) {
  switch (col) {
    case 1:
      for (int tag : {100, 110, 111, 700, 710}) {
        const int rc = ReadIntoBuffer(tag);
        if (rc < 0) return "";
        // The first tag with text wins; 0 moves on to the next tag. With 100 absent and 110
        // present, 110 is shown and 700 is not read.
        if (rc > 0) return fieldBuffer_.data();
      }
      return "";
    case 2: {
      std::string title = FieldText(245);
      // The title is already a copy, so reading 246 may overwrite the shared buffer. Unlike column
      // 1, a failed read of 245 also falls through to 246.
      return title.empty() ? FieldText(246) : title;
    }
    case 3: return FieldText(250);
    case 4: return FieldText(260);
    default: return "";
  }
}

std::string CRecordStore::GetSearchColumnTitle(int col) {
  switch (col) {
    case 0: return "[#]";
    case 1: return "[D]";
    case 2: return "[Exp]";
    case 3: return "[# Serv]";
    case 4: return "[# Lim]";
    // Serves column 5 and any number out of range, whereas GetSearchCell gives "" out of range.
    default: return "[PQN Exp]";
  }
}

std::string CRecordStore::GetSearchCell(int col) {
  switch (col) {
    case 0: return FieldText(1);
    case 1: return FieldText(2);
    case 2: return FieldText(3);
    case 3: {
      const int count = GetOccurrenceCount(4);
      // No occurrences show as "0"; only a failed count leaves the cell empty.
      return count < 0 ? std::string() : std::to_string(count);
    }
    case 4: return FieldText(5);
    case 5: return FieldText(6);
    default: return "";
  }
}

std::uint32_t CRecordStore::GetSearchStatusColour() {
  switch (platform::ReadInt(FieldText(7))) {
    case 0: return kStatusDoneColour;
    case 1: return kStatusFailedColour;
    case 9: return kStatusErrorColour;
    default: return kStatusOtherColour;
  }
}
