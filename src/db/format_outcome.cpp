/*
 * Maps engine error codes to message texts; -209 and -504 share one, -301 has a fixed text outside
 * the message table, and unlisted codes give nullopt.
 */
#include "db/format_outcome.h"

#include "db/message_entries.h"
#include "db/message_table.h"

std::optional<std::string> FormatErrorText(int code) {
  switch (code) {
    case -209: return Msg(msg::kFormatUnknownName);
    case -301: return std::string("Ctyxo Low Level Error Trap");
    case -401: return Msg(msg::kFieldUpdateMalformed);
    case -503: return Msg(msg::kFormatSyntaxError);
    case -504: return Msg(msg::kFormatUnknownName);
    case -507: return Msg(msg::kFormatFileUnreadable);
    default: return std::nullopt;
  }
}
