// What to write for a value text that is no number.
#include <algorithm>
#include <optional>

#include "check/catalog.h"
#include "check/rules/checks.h"
#include "settings/ini_text.h"
#include "settings/real_number.h"

namespace orv::check::rules {
namespace {

constexpr size_t npos = std::string_view::npos;

std::string Without(std::string_view text, std::string_view drop) {
  std::string kept;
  for (const char c : text) {
    if (drop.find(c) == npos) kept += c;
  }
  return kept;
}

std::string Replaced(std::string_view text, char from, char to) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

bool Reads(std::string_view text, char separator) { return ParseRealNumber(text, separator).has_value(); }

}  // namespace

std::optional<std::string> NumberMeant(std::string_view text, const Diagnosis& diagnosis, char separator) {
  std::string meant;
  switch (diagnosis.cause) {
    case NotANumberCause::OtherSeparator:
      meant = Replaced(text, diagnosis.mark, separator);
      break;
    case NotANumberCause::ThousandsSeparator:
      meant = Without(text, std::string(1, diagnosis.mark));
      if (!Reads(meant, separator)) meant = Replaced(meant, OtherSeparatorOf(separator), separator);
      break;
    case NotANumberCause::BlankInside:
      meant = Without(text, " \t");
      break;
    case NotANumberCause::LeadingText:
    case NotANumberCause::TrailingText: {
      const size_t at = text.find(diagnosis.detail);
      if (at == npos) return std::nullopt;
      std::string rest(text);
      rest.erase(at, diagnosis.detail.size());
      meant = std::string(ini_text::Trim(rest));
      break;
    }
    default:
      return std::nullopt;
  }
  if (!Reads(meant, separator)) return std::nullopt;
  return meant;
}

std::string WhatToWrite(std::string_view text, const Diagnosis& diagnosis, char separator) {
  if (const std::optional<std::string> meant = NumberMeant(text, diagnosis, separator))
    return text::WriteInstead(*meant, text);
  switch (diagnosis.cause) {
    case NotANumberCause::SecondSeparator:
      return text::OneDecimalSeparator(separator);
    case NotANumberCause::Hexadecimal:
      return text::WriteDecimal();
    case NotANumberCause::ExponentAbove4999:
    case NotANumberCause::BeyondExtendedRange:
      return text::WriteSmaller();
    default:
      return text::WriteWithSeparator(separator);
  }
}

}  // namespace orv::check::rules
