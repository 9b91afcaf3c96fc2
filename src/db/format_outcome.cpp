#include "db/format_outcome.h"

#include "db/message_table.h"

std::optional<std::string> FormatErrorText(int code) {
  switch (code) {
    case -209: return Msg(193);
    case -301: return std::string("Ctyxo Low Level Error Trap");
    case -401: return Msg(203);
    case -503: return Msg(190);
    case -504: return Msg(193);
    case -507: return Msg(192);
    default: return std::nullopt;
  }
}
