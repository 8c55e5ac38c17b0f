#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The code of the last failed file operation on this thread, 0 when none is
// pending. File operations set it and never raise; CheckIO turns it into a
// failure.
extern thread_local int32_t PendingIOCode;

// Raises EInOutError for the pending code and clears it.
[[noreturn]] void RaisePendingIO();
// Raises EInOutError for a pending code and clears it. Made after every
// series line, so only the test is inline.
inline void CheckIO() {
  if (PendingIOCode != 0) [[unlikely]]
    RaisePendingIO();
}

std::string IOErrorMessage(int32_t code);

}  // namespace orv
