#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "check/scan.h"
#include "check/walk.h"

namespace orv::check {

// Where output goes, a piece at a time, as it is made.
using Write = std::function<void(std::string_view)>;

// What becomes of each value, month by month, as German lines in
// Windows-1252; then where the walk ends and what it never reaches.
void WriteText(const WalkReport& report, const ScannedFile& file, char separator, const Write& write);

// One tab-separated row a month and key, after a header row: month key,
// key, status, text, line, the code of the rule of its finding. Tabs and
// backslashes in a text are written \t and \\.
void WriteTsv(const WalkReport& report, const ScannedFile& file, const Write& write);

// A line naming the one cause behind most values that are not read, or
// nothing when no cause stands out.
std::string FormatHint(const WalkReport& report, char separator);

// The reason a value text is no number, as a German phrase.
std::string CausePhrase(const Diagnosis& diagnosis, char separator);

}  // namespace orv::check
