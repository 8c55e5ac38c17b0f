#pragma once

#include <optional>
#include <string>

#include "check/lint.h"
#include "check/scan.h"
#include "check/walk.h"

namespace orv::check {

// The month a start month not written JJJJMM plainly means, where the file
// holds its section: what to write instead.
std::optional<std::string> StartMeant(const ScannedFile& file, const WalkReport& report);

// A finding on a start month not written JJJJMM: what to write, where the
// run finds no first month; which months the walk visits and where it
// stops, where it finds one. None for a regular start month.
std::optional<Diagnostic> StartMonthFinding(const ScannedFile& file, const WalkReport& report);

// For a month section whose name holds a month that does not exist (00, 13
// to 99): why the walk never reaches it; empty for any other name.
std::string NoSuchMonthText(std::string_view sectionName);

// Whether a section holds a keyed line: values that a run would lose.
bool HoldsValues(const ScannedFile& file, const ScannedSection& section);

}  // namespace orv::check
