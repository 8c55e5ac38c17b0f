#pragma once

#include <cstdint>

namespace orv::platform {

// The input/output code that an errno value maps to.
int32_t IoCodeFromErrno(int error);

}  // namespace orv::platform
