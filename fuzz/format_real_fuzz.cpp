// The 23-character real form of any 8 bytes taken as a double. Each 8 bytes
// of the input are one value. A finite value's text must show its exact
// decimal expansion rounded half up to 15 significant digits, or rounded to
// 16 and cut after the 15th; the expansion comes from the C library.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "series/format_real.h"

namespace {

struct Shown {
  std::string digits;  // significant digits, the first not 0 unless all are
  int exponent = 0;

  bool operator==(const Shown&) const = default;
};

// The digits rounded up by one unit of the last; "99..9" becomes "10..0"
// with the exponent one higher.
Shown Up(Shown s) {
  int i = static_cast<int>(s.digits.size()) - 1;
  while (i >= 0 && s.digits[static_cast<size_t>(i)] == '9') s.digits[static_cast<size_t>(i--)] = '0';
  if (i >= 0) {
    ++s.digits[static_cast<size_t>(i)];
  } else {
    s.digits.insert(s.digits.begin(), '1');
    s.digits.pop_back();
    ++s.exponent;
  }
  return s;
}

// The exact digits rounded half up to n digits; both neighbours where the
// rest lies so close to half a unit that the program's 64-bit scaling may
// fall on either side.
std::vector<Shown> RoundedHalfUp(const std::string& exact, int exponent, size_t n) {
  const Shown down{exact.substr(0, n), exponent};
  const int rest = std::atoi(exact.substr(n, 3).c_str());
  const bool restNotZeroBeyond = exact.find_first_not_of('0', n + 3) != std::string::npos;
  if (rest >= 497 && rest <= 502) return {down, Up(down)};
  if (rest > 500 || (rest == 500 && restNotZeroBeyond)) return {Up(down)};
  return {down};
}

[[noreturn]] void Fail(double value, const std::string& text, const char* why) {
  std::fprintf(stderr, "%a gave \"%s\": %s\n", value, text.c_str(), why);
  std::abort();
}

void Check(double value) {
  char fixed[orv::kSeriesRealWidth];
  orv::FormatSeriesReal(value, fixed);
  const std::string text = orv::FormatSeriesReal(value);
  if (text.size() != 23 || std::memcmp(fixed, text.data(), 23) != 0)
    Fail(value, text, "not the same 23 characters");

  if (std::isnan(value)) {
    if (text != std::string(20, ' ') + "Nan") Fail(value, text, "not-a-number text");
    return;
  }
  if (std::isinf(value)) {
    if (text != std::string(19, ' ') + (value > 0 ? "+Inf" : "-Inf")) Fail(value, text, "infinity text");
    return;
  }
  if (text[0] != (std::signbit(value) ? '-' : ' ')) Fail(value, text, "sign position");
  if (text[2] != '.' || text[17] != 'E' || (text[18] != '+' && text[18] != '-')) Fail(value, text, "layout");
  for (size_t i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22}) {
    if (text[i] < '0' || text[i] > '9') Fail(value, text, "not a digit");
  }
  const Shown shown{text.substr(1, 1) + text.substr(3, 14),
                    (text[18] == '-' ? -1 : 1) * std::atoi(text.c_str() + 19)};
  if (value == 0) {
    if (shown != Shown{std::string(15, '0'), 0}) Fail(value, text, "zero");
    return;
  }

  // Every double has at most 767 significant digits.
  char expansion[820];
  std::snprintf(expansion, sizeof expansion, "%.780e", std::fabs(value));
  const char* e = std::strchr(expansion, 'e');
  const std::string exact =
      std::string(1, expansion[0]) + std::string(expansion + 2, static_cast<size_t>(e - expansion - 2));
  const int exponent = std::atoi(e + 1);
  std::vector<Shown> allowed = RoundedHalfUp(exact, exponent, 15);
  for (Shown s : RoundedHalfUp(exact, exponent, 16)) {
    s.digits.pop_back();  // cut, not rounded again
    allowed.push_back(s);
  }
  for (const Shown& s : allowed) {
    if (s == shown) return;
  }
  Fail(value, text, "digits are neither the 15-digit rounding nor the cut 16-digit rounding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at == 0 || at < size; at += 8) {
    uint8_t bytes[8] = {};
    if (at < size) std::memcpy(bytes, data + at, size - at < 8 ? size - at : 8);
    double value;
    std::memcpy(&value, bytes, sizeof value);
    Check(value);
  }
  return 0;
}
