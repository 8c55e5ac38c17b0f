#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace orv::platform {

// Puts bytes in the place of a file, which is kept as it was under the
// name backup (an earlier backup is replaced): the bytes are written into
// a new file beside it first, which then takes the file's place in one
// step, so that another program sees either the old file or the new one
// whole. When a step fails, the file stays as it was and the new file is
// removed; step tells which one failed ("write", "backup", "replace").
struct Replaced {
  SystemError error = 0;
  const char* step = "";
};
Replaced ReplaceFileKeepingBackup(const std::string& name, const std::string& backup, std::string_view bytes);

}  // namespace orv::platform
