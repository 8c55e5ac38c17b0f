#pragma once

#include <string>

#include "settings/keys.h"

namespace orv {

// The key of the month being exported; empty until the run sets it.
extern std::string CurrentMonthKey;

// The value of a month whose value is missing, empty or not a number.
using keys::MissingValue;

// Reads A_Orvalek.orv and writes OrvA.dat and OrvB.dat, one line per month
// from the start month on, for as long as the months have sections.
void ExportSeries();

// What the run relies on, made ready once, and taken down in reverse order.
void StartUp();
void ShutDown();

}  // namespace orv
