// The number reading of any text, with "," and with "." as the decimal
// separator, against a plain reading of the syntax and the value steps
// replayed on MPFR; and the short reading, where it takes the text, against
// the extended value narrowed.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "settings/real_number.h"
#include "support/mpfr_number_steps.h"

namespace {

struct Parsed {
  bool negative = false;
  std::string digits;  // integer digits, then fraction digits
  long scale = 0;      // the exponent less the number of fraction digits
};

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The syntax read as a grammar: spaces, sign, digits, separator and
// digits, exponent, spaces, end.
std::optional<Parsed> ReadSyntax(std::string_view text, char separator) {
  Parsed p;
  size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  text.remove_prefix(at);
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    p.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  size_t integer = 0;
  while (integer < text.size() && Digit(text[integer])) ++integer;
  p.digits = std::string(text.substr(0, integer));
  text.remove_prefix(integer);
  long fraction = 0;
  bool separator_seen = false;
  if (!text.empty() && text[0] == separator) {
    separator_seen = true;
    text.remove_prefix(1);
    while (static_cast<size_t>(fraction) < text.size() && Digit(text[static_cast<size_t>(fraction)]))
      ++fraction;
    p.digits += std::string(text.substr(0, static_cast<size_t>(fraction)));
    text.remove_prefix(static_cast<size_t>(fraction));
  }
  if (integer == 0 && !separator_seen) return std::nullopt;
  long exponent = 0;
  if (!text.empty() && (text[0] == 'E' || text[0] == 'e')) {
    text.remove_prefix(1);
    bool negative_exponent = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      negative_exponent = text[0] == '-';
      text.remove_prefix(1);
    }
    while (!text.empty() && Digit(text[0])) {
      exponent = exponent * 10 + (text[0] - '0');
      if (exponent >= 5000) return std::nullopt;
      text.remove_prefix(1);
    }
    if (negative_exponent) exponent = -exponent;
  }
  const size_t rest = text.find_first_not_of(' ');
  if (rest != std::string_view::npos) return std::nullopt;
  p.scale = exponent - fraction;
  return p;
}

void Check(std::string_view text, char separator) {
  static orv::testing::NumberSteps steps;
  const std::optional<orv::Extended> got = orv::ParseRealNumber(text, separator);
  const std::optional<Parsed> syntax = ReadSyntax(text, separator);
  const bool finite = syntax && steps.Value(syntax->digits, syntax->scale, syntax->negative);
  double shortValue = 0;
  const std::optional<double> narrowed = got ? got->ToDouble() : std::nullopt;
  if (orv::ReadShortRealNumber(text, separator, shortValue) &&
      (!narrowed || std::bit_cast<uint64_t>(shortValue) != std::bit_cast<uint64_t>(*narrowed))) {
    std::fprintf(stderr, "separator '%c': the short reading gives %a\n", separator, shortValue);
    std::abort();
  }
  if (got.has_value() == finite && (!finite || orv::testing::SameValue(steps.m_, *got))) return;
  std::fprintf(stderr, "separator '%c': %s, expected %s\n", separator, got ? "a number" : "not a number",
               !syntax  ? "not a number"
               : finite ? "another value"
                        : "beyond the range");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, ',');
  Check(text, '.');
  return 0;
}
