/*
 * Keeps the shell's shared state in function-local statics, created on first use.
 */
#include "app/app_state.h"

AppFlags& Flags() {
  static AppFlags flags;
  return flags;
}

std::string& MenuProfileName() {
  static std::string name;
  return name;
}
