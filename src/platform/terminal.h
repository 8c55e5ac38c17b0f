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

// Whether the program runs in a console window of its own, which closes the
// moment it ends, with standard input and output on that console: started
// from Explorer, by a double-click or a file dropped on it. Not when the
// console is shared with a shell or a script that started it, nor when
// input or output is redirected; never outside Windows.
bool ConsoleClosesAtEnd();

// Waits until a line is entered on standard input, or input ends.
void WaitForEnter();

}  // namespace orv::platform
