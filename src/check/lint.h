#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/output.h"
#include "check/rules/rule.h"
#include "check/scan.h"
#include "check/walk.h"

namespace orv::check {

// Every finding of the rules on the input, sorted by line and severity,
// without those that other findings make redundant.
std::vector<Finding> Diagnose(const CheckInput& input);

// Every finding of the rules, in the order of Diagnose, without grouping
// (--alle): each is given to each as it is made, a part at a time, so that
// no file holds more than a part of them; without each, they are only
// looked at. True when there is an error among them.
bool ListFindings(const CheckInput& input, const std::function<void(const Finding&)>& each);

// Writes the findings as the check lists them, grouped, or every one for
// --alle; only looks at them without write. True when one is an error.
bool WriteFindings(const CheckInput& input, std::string_view shownName, const Write& write);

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
