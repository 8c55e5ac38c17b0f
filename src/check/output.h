#pragma once

#include <string>

#include "check/scan.h"
#include "check/walk.h"

namespace orv::check {

// The findings as German lines, one a finding, in Windows-1252.
std::string FormatText(const WalkReport& report, char separator);

// One tab-separated row a month and key, after a header row: month key,
// key, status, text, line. Tabs and backslashes in a text are written \t
// and \\.
std::string FormatTsv(const WalkReport& report, const ScannedFile& file);

// A line naming the one cause behind most values that are not read, or
// nothing when no cause stands out.
std::string FormatHint(const WalkReport& report, char separator);

// The reason a value text is no number, as a German phrase.
std::string CausePhrase(const Diagnosis& diagnosis, char separator);

}  // namespace orv::check
