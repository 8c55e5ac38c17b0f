#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv::check {

// The month a start month written otherwise than JJJJMM plainly means:
// "2401", "01.2024", "1/2024", "2024-01", "202401;" all name 202401. Each
// plain reading of the text is a candidate; it is offered only when exactly
// one candidate names a month whose section holds entries, so that a
// two-digit year or an order of day and month is never guessed. None for a
// key that is already regular.
std::optional<std::string> StartMonthMeant(std::string_view start,
                                           const std::function<bool(std::string_view key)>& sectionHolds);

// For a six-digit key whose month is 00 or 13 to 99, a month that does not
// exist: the key of the month the walk steps from and the key it steps to
// instead, 202412 and 202501 for 202413; none for any other key.
struct MonthPassedBy {
  std::string from, to;
  int month = 0;
};
std::optional<MonthPassedBy> MonthThatDoesNotExist(std::string_view key);

}  // namespace orv::check
