#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The key of the month after the given one; raises EConvertError when its
// year text (characters 1 to 4) or month text (5 and 6) is no whole number.
std::string NextMonthKey(std::string_view key);

// As NextMonthKey, the key replaced by the next one; a key of six digits
// with a year from 1000 to 9998, or 9999 and a month below 12, is stepped
// where it stands, without building the numbers' texts.
void StepMonthKey(std::string& key);

// Steps a key of six digits in place, as StepMonthKey would, and gives
// true; gives false and leaves any other key as it is. It never fails.
bool StepRegularMonthKey(char* key, size_t size);

// NextMonthKey by its rules alone, for every key: the reference the step in
// place is held to.
std::string NextMonthKeyByRules(std::string_view key);

// A signed 32-bit whole number in decimal or with a hexadecimal prefix
// ("$", "x", "X", "0x", "0X"); raises EConvertError for anything else.
int32_t ParseWholeNumber(std::string_view text);

}  // namespace orv
