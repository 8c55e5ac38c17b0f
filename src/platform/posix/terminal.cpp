#include "platform/terminal.h"

namespace orv::platform {

std::string_view TextLineEnd() { return "\n"; }

bool IsSystemHelpSwitch(std::string_view) { return false; }

// A terminal stays open after a program ends.
bool ConsoleClosesAtEnd() { return false; }

void WaitForEnter() {}

}  // namespace orv::platform
