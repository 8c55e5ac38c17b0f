#pragma once

#include <optional>
#include <string_view>

#include "extended/extended.h"

namespace orv {

// The value of a number text in extended precision, or no value when the
// text is not a number (including a value beyond the extended range).
std::optional<Extended> ParseRealNumber(std::string_view text, char decimalSeparator);

// The same value as ParseRealNumber's, narrowed to a double, for a sign,
// up to seven digits, the separator and up to seven digits, and nothing
// else; false for every other text, which is left to ParseRealNumber.
bool ReadShortRealNumber(std::string_view text, char decimalSeparator, double& value);

namespace detail {

// The same reading with every digit step done in extended arithmetic: the
// reference the fast reading is checked against.
std::optional<Extended> ParseRealNumberSlow(std::string_view text, char decimalSeparator);

}  // namespace detail
}  // namespace orv
