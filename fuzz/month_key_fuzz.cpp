// The month step and the whole-number conversion of any text, against a
// plain reading of the stepping rules.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "export/month_key.h"
#include "failure/failure.h"

namespace {

int HexValue(char c) {
  const std::string digits = "0123456789abcdef";
  const char lower = c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
  // A zero byte is not found here, since the search leaves out the string's terminator; strchr
  // would match it.
  const size_t at = digits.find(lower);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// The whole number a text stands for, read as a grammar.
std::optional<int32_t> WholeNumber(const std::string& text) {
  // Only leading spaces are skipped. A tab or a trailing space stays in the text and makes it
  // fail.
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  // Takes one sign at most: in "+-5" the minus stays in the body and is refused as a digit.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const std::string body = text.substr(i);
  // "0x1F", "x1F" and "$1F" all read as hexadecimal 31. The two-character prefix needs its own
  // test because a leading 0 alone is a decimal digit.
  const size_t prefix = body.rfind("0x", 0) == 0 || body.rfind("0X", 0) == 0                     ? 2
                        : !body.empty() && std::string("$xX").find(body[0]) != std::string::npos ? 1
                                                                                                 : 0;
  if (prefix != 0) {
    const std::string hex = body.substr(prefix);
    if (hex.empty()) return std::nullopt;
    int64_t value = 0;
    int significant = 0;
    for (char c : hex) {
      if (HexValue(c) < 0) return std::nullopt;
      // Leading zeros don't count, so "$0000000001" is 1, while a ninth significant digit fails.
      // That limit also keeps value far inside 64 bits.
      if (value != 0 || c != '0') ++significant;
      value = value * 16 + HexValue(c);
      if (significant > 8) return std::nullopt;
    }
    // A 32-bit pattern, negated modulo 2^32.
    if (negative) value = -value;
    // The remainder of a negative number is negative in C++, hence the added 2^32 and second
    // remainder. "-$1" goes from -1 to 4294967295 and back to -1; "-$FFFFFFFF" gives 1.
    const int64_t wrapped = ((value % 0x100000000) + 0x100000000) % 0x100000000;
    return static_cast<int32_t>(wrapped >= 0x80000000 ? wrapped - 0x100000000 : wrapped);
  }
  if (body.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : body) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The bound is one above INT32_MAX because the sign is applied later: "-2147483648" is valid,
    // and the same digits without the minus fail at the range check below. Testing at each digit
    // keeps long texts from overflowing.
    if (value > 2147483648) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The umlaut is the single byte FC, not UTF-8, and messages are compared byte for byte.
std::string Failure(const std::string& text) { return "'" + text + "' ist kein g\xFCltiger Integerwert"; }

// The next key, or the failure's message.
std::string ModelStep(const std::string& key) {
  const std::string yearText = key.substr(0, 4);
  const std::optional<int32_t> year = WholeNumber(yearText);
  // The year is judged before the month, so when both are bad the message names the year.
  if (!year) return Failure(yearText);
  // The size test matters for keys under four characters, where substr(4) would throw. Characters
  // after the sixth are dropped: "200001777" steps to "200002".
  const std::string monthText = key.size() > 4 ? key.substr(4, 2) : "";
  const std::optional<int32_t> month = WholeNumber(monthText);
  if (!month) return Failure(monthText);
  int64_t y = *year, m = *month;
  // Any month from 12 up rolls over, so "200099" becomes "200101". Zero and negative months just
  // go up by one: "2000-5" becomes "2000-4".
  if (m >= 12) {
    ++y;
    m = 1;
  } else {
    ++m;
  }
  std::string monthOut = std::to_string(m);
  // Only the month is padded. The year loses its leading zeros, so "009905" becomes "9906".
  if (monthOut.size() == 1) monthOut = "0" + monthOut;
  return std::to_string(y) + monthOut;
}

// Turns a result or a conversion failure into one text, so both compare alike. Any other exception
// passes through and ends the fuzz run.
template <class Step>
std::string Outcome(Step step) {
  try {
    return step();
  } catch (const orv::EConvertError& e) {
    return e.Message();
  }
}

[[noreturn]] void Fail(const char* what, const std::string& text, const std::string& got,
                       const std::string& want) {
  std::fprintf(stderr, "%s of \"%s\" gave \"%s\", expected \"%s\"\n", what, text.c_str(), got.c_str(),
               want.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The raw input serves as a key without filtering, so short, signed and binary texts reach the
  // step too.
  const std::string step = Outcome([&] { return orv::NextMonthKey(text); });
  const std::string expected = ModelStep(text);
  if (step != expected) Fail("NextMonthKey", text, step, expected);

  const std::optional<int32_t> number = WholeNumber(text);
  const std::string whole = Outcome([&] { return std::to_string(orv::ParseWholeNumber(text)); });
  const std::string wanted = number ? std::to_string(*number) : Failure(text);
  if (whole != wanted) Fail("ParseWholeNumber", text, whole, wanted);
  return 0;
}
