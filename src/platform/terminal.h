#pragma once

// What text for people looks like on this system, beyond its character set.

#include <string_view>

namespace orv::platform {

// The line end of text written for people, to a console, a pipe or a file
// alike: CR LF on Windows, LF elsewhere.
std::string_view TextLineEnd();

// Whether an argument is the system's own way of asking a program for
// help: "/?" on Windows; none elsewhere, where "/?" names a path.
bool IsSystemHelpSwitch(std::string_view argument);

}  // namespace orv::platform
