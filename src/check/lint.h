#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/rules/rule.h"
#include "check/scan.h"
#include "check/walk.h"

namespace orv::check {

// Every finding of the rules on the input, sorted by line and severity,
// without those that other findings make redundant.
std::vector<Finding> Diagnose(const CheckInput& input);

// "DATEI:ZEILE: Fehler W005: ..." with its line end.
std::string FormatFinding(std::string_view fileName, const Finding& finding);

// One line: how many months are exported, and how many of their values are
// missing and why, or that every value reads.
std::string SummaryLine(const WalkReport& report, char separator);

// The line of a value of a month the report walked: its keyed line, the bare
// line or the similar key standing for it, or the header of its section.
size_t ValueLine(const ScannedFile& file, std::string_view monthKey, std::string_view key,
                 const ValueFinding& finding);

}  // namespace orv::check
