#pragma once

#include <cstddef>
#include <string_view>

namespace orv {

constexpr size_t kReportLimit = 1023;

// The three-line report of a failure, cut to 1023 characters; composed in
// the caller's buffer, without taking memory from the heap.
size_t FormatFailureReport(std::string_view kindName, std::string_view message, const void* address,
                           char (&out)[kReportLimit + 1]);

// The module reports name in place of the program's own, for a program
// that shows the report another one would give; nullptr for its own.
void ReportInTheNameOf(const char* module);

// Writes the report to standard error in the console's character set, then
// CR LF in a second write. Write failures are ignored.
void ReportFailure(std::string_view kindName, std::string_view message, const void* address);

}  // namespace orv
