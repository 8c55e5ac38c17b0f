#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The key of the month after the given one; raises EConvertError when its
// year text (characters 1 to 4) or month text (5 and 6) is no whole number.
std::string NextMonthKey(std::string_view key);

// A signed 32-bit whole number in decimal or with a hexadecimal prefix
// ("$", "x", "X", "0x", "0X"); raises EConvertError for anything else.
int32_t ParseWholeNumber(std::string_view text);

}  // namespace orv
