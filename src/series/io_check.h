#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The code of the last failed file operation on this thread, 0 when none is
// pending. File operations set it and never raise; CheckIO turns it into a
// failure.
extern thread_local int32_t PendingIOCode;

// Raises EInOutError for a pending code and clears it.
void CheckIO();

std::string IOErrorMessage(int32_t code);

}  // namespace orv
