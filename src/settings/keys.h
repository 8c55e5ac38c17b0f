#pragma once

#include <string>
#include <string_view>

#include "settings/capital_form.h"

// The names under which the settings file holds what the run reads, and
// the value a month takes for a value that is not read: written once, for
// the export run, the check and the tests.
namespace orv::keys {

// [Startdaten] Buchungsmonat=YYYYMM names the first month.
inline constexpr std::string_view kStartSection = "Startdaten";
inline constexpr std::string_view kStartMonth = "Buchungsmonat";
// [MonatYYYYMM] holds a month's two values.
inline constexpr std::string_view kMonthPrefix = "Monat";
inline constexpr std::string_view kSum = "Summe";
inline constexpr std::string_view kShare = "Sozialanteil";

// What a series holds for a value that is not read.
inline constexpr double MissingValue = -2147483648.0;

// MissingValue as the series and the messages write it.
inline std::string MissingValueText() { return std::to_string(static_cast<long long>(MissingValue)); }

// The name of the section of a month: the prefix immediately followed by the key.
inline std::string MonthSectionName(std::string_view key) {
  std::string name(kMonthPrefix);
  return name.append(key);
}

// Whether a section name starts with the month prefix, as the settings
// object compares names.
inline bool HasMonthPrefix(std::string_view name) {
  return name.size() >= kMonthPrefix.size() &&
         CapitalForm::Platform().Same(name.substr(0, kMonthPrefix.size()), kMonthPrefix);
}

// The key of a month section's name; empty for other names.
inline std::string_view MonthKeyOf(std::string_view name) {
  return HasMonthPrefix(name) ? name.substr(kMonthPrefix.size()) : std::string_view();
}

}  // namespace orv::keys
