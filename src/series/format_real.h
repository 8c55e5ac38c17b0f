#pragma once

#include <string>

namespace orv {

constexpr int kSeriesRealWidth = 23;

// The 23-character text of a value in a series line: sign position, 15
// significant digits, "E", the exponent's sign and four exponent digits.
void FormatSeriesReal(double value, char (&out)[kSeriesRealWidth]);
// The same text at out, which has room for it.
void FormatSeriesRealAt(double value, char* out);
std::string FormatSeriesReal(double value);

namespace detail {
// The same text by the steps of extended arithmetic alone, without the
// short path of the common values; for comparing the two.
void FormatSeriesRealExact(double value, char* out);
// The short path alone: false, and some of the text written, where it
// leaves the value to the extended steps.
bool FormatSeriesRealShort(double value, char* out);
}  // namespace detail

}  // namespace orv
