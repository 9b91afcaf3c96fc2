#pragma once
// Internal to src/db: the texts CTyxoDatabase shows for the engine's format and field-update
// error codes.
#include <optional>
#include <string>

// The text of a format or command error code (-209, -301, -401, -503, -504, -507), from the
// message table; nullopt for any other value.
std::optional<std::string> FormatErrorText(int code);
