#pragma once

#include <string>
#include <vector>

#include "support/settings_text.h"

// The settings files the end-to-end tests of orvexport run on, in one place:
// the export tests pair each with what the run must write, and orvcheck's
// tests walk every one of them and compare the walk with the run's.
namespace orv::testing::export_settings {

// Months out of order, a comment, a key in other case and a missing value.
inline std::string AWholeRun() {
  return Start("200311") + "; Testdaten\r\n" + Month("200401", "Summe=3,5\r\nSozialanteil=0,25\r\n") +
         Month("200311", "Summe=1234,56\r\nSozialanteil=12\r\n") + Month("200312", "summe = -7\r\n") +
         Month("200403", "Summe=99\r\n");
}

struct NothingToExport {
  const char* name;
  std::string settings;  // "" for no file
  bool directory;        // a directory in the file's place
};
inline std::vector<NothingToExport> NothingToExportCases() {
  return {
      {"no settings file", "", false},
      {"a directory of that name", "", true},
      {"no Startdaten and no section Monat", "[Monat200401]\r\nSumme=1\r\n", false},
      {"an empty start month and no section Monat", Start("") + Month("200401", "Summe=1\r\n"), false},
      {"the start month's section is missing", Start("200401") + Month("200402", "Summe=1\r\n"), false},
      {"the start month's section has no entries", Start("200401") + "[Monat200401]\r\n; nichts\r\n", false},
      {"a start month that cannot be stepped, without its section", Start("2003AB"), false},
  };
}

// A start month and the month it steps to, each with its section.
struct MonthStep {
  const char* start;
  const char* next;
  std::string Settings() const {
    return Start(start) + Month(start, "Summe=1\r\n") + Month(next, "Summe=2\r\n");
  }
};
inline constexpr MonthStep kMonthSteps[] = {
    {"200311", "200312"}, {"200312", "200401"},    {"200400", "200401"},
    {"200413", "200501"}, {"200399", "200401"},    {"2003-1", "200300"},
    {"2003$A", "200311"}, {"200312xyz", "200401"}, {"999912", "1000001"},
};

// Two months, then a month left out and one after it.
inline std::string AGap() {
  return Start("200301") + Month("200301", "Summe=1\r\n") + Month("200302", "Summe=2\r\n") +
         Month("200304", "Summe=4\r\n");
}

// Months whose key cannot be stepped, after the lines of those before.
struct Unsteppable {
  std::string settings;
  int lines;           // series lines before the failure
  const char* quoted;  // the text the report calls no whole number
};
inline std::vector<Unsteppable> UnsteppableCases() {
  return {
      {Start("") + "[Monat]\r\nSumme=1\r\n", 1, "''"},
      {Start("2003AB") + Month("2003AB", "Summe=1\r\n"), 1, "'AB'"},
      {Start("000101") + Month("000101", "Summe=1\r\n") + Month("102", "Summe=1\r\n"), 2, "''"},
      {Start("20O301") + Month("20O301", "Summe=1\r\n"), 1, "'20O3'"},
  };
}

// One month, 200401, with the given entries.
inline std::string OneMonth(const std::string& body) { return Start("200401") + Month("200401", body); }

// A start month of which only the year is a number, with both values.
inline std::string AStartThatCannotBeStepped() {
  return Start("2004xg") + Month("2004xg", "Summe=1\r\nSozialanteil=2\r\n");
}

// A start month without a digit.
inline std::string AStartOfLetters() { return Start("AB") + Month("AB", "Summe=1\r\n"); }

// Values too large for a double, and the largest and a too small one that read.
inline const char* const kOverflowingSums[] = {"1E400", "-1e400", "1,8e308"};
inline std::string AnOverflowingSum(const char* sum) {
  return OneMonth(std::string("Summe=") + sum + "\r\nSozialanteil=1\r\n");
}
inline std::string TheLargestAndATooSmallValue() {
  return OneMonth("Summe=1,79e308\r\nSozialanteil=1E-400\r\n");
}

// Nine months that read, then one whose sum overflows.
inline std::string NineMonthsThenAnOverflow() {
  std::string months;
  for (int m = 1; m <= 9; ++m)
    months += Month("20040" + std::to_string(m), "Summe=" + std::to_string(m) + "\r\n");
  return Start("200401") + months + Month("200410", "Summe=1E400\r\n");
}

// Every settings file above once, "" standing for no file.
inline std::vector<std::string> All() {
  std::vector<std::string> all = {AWholeRun()};
  for (const NothingToExport& c : NothingToExportCases()) {
    if (!c.directory) all.push_back(c.settings);
  }
  for (const MonthStep& step : kMonthSteps) all.push_back(step.Settings());
  all.push_back(AGap());
  for (const Unsteppable& c : UnsteppableCases()) all.push_back(c.settings);
  all.push_back(AStartThatCannotBeStepped());
  all.push_back(AStartOfLetters());
  all.push_back(NineMonthsThenAnOverflow());
  for (const char* sum : kOverflowingSums) all.push_back(AnOverflowingSum(sum));
  all.push_back(TheLargestAndATooSmallValue());
  return all;
}

}  // namespace orv::testing::export_settings
