#include <array>
#include <string>

#include "check/findings.h"
#include "settings/ini_text.h"
#include "settings/real_number.h"

namespace orv::check {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithCapitals(std::string_view text, std::string_view capitals) {
  if (text.size() < capitals.size()) return false;
  for (size_t i = 0; i < capitals.size(); ++i) {
    if (AsciiUpper(text[i]) != capitals[i]) return false;
  }
  return true;
}

size_t SkipSign(std::string_view s) { return !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0; }

size_t SkipDigits(std::string_view s, size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// How far the number form that ParseRealNumber accepts reaches into a text
// that starts without spaces.
struct NumberForm {
  bool mantissa = false;   // a digit or the separator was taken
  bool separator = false;  // the decimal separator was taken
  bool exponent = false;
  std::string_view exponentDigits;
  size_t end = 0;  // just past the last character the form takes
};

NumberForm ScanNumberForm(std::string_view s, char separator) {
  NumberForm form;
  size_t i = SkipSign(s);
  const size_t digits = SkipDigits(s, i);
  form.mantissa = digits > i;
  i = digits;
  if (i < s.size() && s[i] == separator) {
    form.mantissa = form.separator = true;
    i = SkipDigits(s, i + 1);
  }
  if (form.mantissa && i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    form.exponent = true;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t first = i;
    i = SkipDigits(s, i);
    form.exponentDigits = s.substr(first, i - first);
  }
  form.end = i;
  return form;
}

bool ExponentAbove4999(std::string_view digits) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() != 4) return digits.size() > 4;
  return digits > "4999";
}

// Digits in groups of three after a lead of one to three, such as 1.234.567
// or 1 234,5, with an optional fraction and exponent.
bool GroupedInThrees(std::string_view s, char group, char decimal) {
  size_t i = SkipSign(s);
  const size_t lead = SkipDigits(s, i) - i;
  if (lead < 1 || lead > 3) return false;
  i += lead;
  int groups = 0;
  while (i < s.size() && s[i] == group) {
    const size_t next = SkipDigits(s, i + 1);
    if (next - (i + 1) != 3) return false;
    i = next;
    ++groups;
  }
  if (groups == 0) return false;
  if (i < s.size() && s[i] == decimal) i = SkipDigits(s, i + 1);
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) i = SkipDigits(s, i + 1 + SkipSign(s.substr(i + 1)));
  return i == s.size();
}

// The grouping character of a number grouped in threes, with either of ","
// and "." as its decimal separator; 0 when it is none.
char ThousandsSeparatorIn(std::string_view s, char separator) {
  const char other = OtherSeparatorOf(separator);
  for (const char decimal : {separator, other}) {
    const std::array<char, 4> groups = {decimal == separator ? other : separator, ' ', '\xA0', '\''};
    for (const char group : groups) {
      if (group != decimal && GroupedInThrees(s, group, decimal)) return group;
    }
  }
  return 0;
}

bool IsNonFiniteWord(std::string_view s) {
  const std::string_view word = s.substr(SkipSign(s));
  for (std::string_view w : {"INF", "INFINITY", "NAN"}) {
    if (word.size() == w.size() && StartsWithCapitals(word, w)) return true;
  }
  if (StartsWithCapitals(word, "NAN(") && word.back() == ')') return true;
  // The forms a Windows run-time library prints: 1.#INF, -1.#IND, 1.#QNAN.
  for (size_t hash = s.find('#'); hash != std::string_view::npos; hash = s.find('#', hash + 1)) {
    const std::string_view after = s.substr(hash + 1);
    for (std::string_view w : {"INF", "IND", "NAN", "QNAN", "SNAN"}) {
      if (StartsWithCapitals(after, w)) return true;
    }
  }
  return false;
}

bool IsHexadecimal(std::string_view s) {
  const std::string_view body = s.substr(SkipSign(s));
  for (std::string_view prefix : {"0X", "$", "&H"}) {
    if (body.size() > prefix.size() && StartsWithCapitals(body, prefix) && IsHexDigit(body[prefix.size()]))
      return true;
  }
  return false;
}

// Where a number starts after leading text that is no number, if the rest
// from there is a number; 0 when there is none.
size_t NumberAfterLeadingText(std::string_view s, char separator) {
  for (size_t i = 1; i < s.size(); ++i) {
    if (!IsDigit(s[i]) && s[i] != separator) continue;
    const size_t start = i > 0 && (s[i - 1] == '+' || s[i - 1] == '-') ? i - 1 : i;
    if (start > 0 && ParseRealNumber(ini_text::Trim(s.substr(start)), separator)) return start;
    return 0;
  }
  return 0;
}

std::string_view StripSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

Diagnosis DiagnoseNotANumber(std::string_view text, char separator) {
  // ParseRealNumber allows spaces at both ends, and only there.
  const std::string_view s = StripSpaces(text);
  if (s.empty()) return {NotANumberCause::NoNumber};
  if (IsNonFiniteWord(s)) return {NotANumberCause::NonFinite};
  if (IsHexadecimal(s)) return {NotANumberCause::Hexadecimal};
  const char other = OtherSeparatorOf(separator);
  if (ParseRealNumber(s, other)) return {NotANumberCause::OtherSeparator, other};
  if (const char group = ThousandsSeparatorIn(s, separator))
    return {NotANumberCause::ThousandsSeparator, group};
  if (s.find_first_of(" \t") != std::string_view::npos) {
    std::string joined;
    for (const char c : s) {
      if (c != ' ' && c != '\t') joined += c;
    }
    if (ParseRealNumber(joined, separator)) return {NotANumberCause::BlankInside};
  }

  const NumberForm form = ScanNumberForm(s, separator);
  if (!form.mantissa) {
    const size_t start = NumberAfterLeadingText(s, separator);
    if (start == 0) return {NotANumberCause::NoNumber};
    return {NotANumberCause::LeadingText, 0, ini_text::Trim(s.substr(0, start))};
  }
  if (form.end == s.size()) {
    // The form is whole, so its value is what fails.
    if (ExponentAbove4999(form.exponentDigits)) return {NotANumberCause::ExponentAbove4999};
    return {NotANumberCause::BeyondExtendedRange};
  }
  if (form.separator && s[form.end] == separator && !form.exponent)
    return {NotANumberCause::SecondSeparator, separator};
  return {NotANumberCause::TrailingText, 0, ini_text::Trim(s.substr(form.end))};
}

}  // namespace orv::check
