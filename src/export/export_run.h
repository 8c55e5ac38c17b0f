#pragma once

#include <string>

namespace orv {

// The key of the month being exported; empty until the run sets it.
extern std::string CurrentMonthKey;

// The value of a month whose value is missing, empty or not a number.
constexpr double MissingValue = -2147483648.0;

// Reads A_Orvalek.orv and writes OrvA.dat and OrvB.dat, one line per month
// from the start month on, for as long as the months have sections.
void ExportSeries();

// What the run relies on, made ready once, and taken down in reverse order.
void StartUp();
void ShutDown();

}  // namespace orv
