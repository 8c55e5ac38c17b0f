#include "platform/terminal.h"

namespace orv::platform {

std::string_view TextLineEnd() { return "\n"; }

bool IsSystemHelpSwitch(std::string_view) { return false; }

}  // namespace orv::platform
