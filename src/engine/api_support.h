#pragma once
// Internal to src/engine: helpers of the Tyxo* operations: finding a space by handle and holding it
// for the call.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/application.h"
#include "engine/space.h"
#include "engine/status.h"

namespace tyxo {

// Runs f(space) with the space held; kBadHandle when there is no such space.
template <class F>
int WithSpace(int handle, F&& f) {
  auto space = FindSpace(handle);
  if (!space) return kBadHandle;
  std::lock_guard lock(space->Mutex());
  space->message.clear();
  return f(*space);
}

// Runs f(space, record of the slot); kBadHandle for a bad space or slot.
template <class F>
int WithSlot(int handle, int slot, F&& f) {
  if (!Space::ValidSlot(slot)) return kBadHandle;
  return WithSpace(handle, [&](Space& s) { return f(s, s.Slot(slot)); });
}

// Copies at most `size` bytes of text and a terminating zero into a buffer of size + 1 bytes:
// the bytes copied, or kBadArgument for no buffer or a negative size.
inline int CopyOut(std::string_view text, char* buffer, int size) {
  if (!buffer || size < 0) return kBadArgument;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size));
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace tyxo
