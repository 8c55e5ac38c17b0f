// What to write for a value text that is no number.
#include "check/catalog.h"
#include "check/output.h"
#include "check/rules/checks.h"
#include "check/shown.h"

namespace orv::check::rules {
namespace {

// Where the amount's reading tells nothing: what the form of the text asks.
std::string WhatTheFormAsks(const Diagnosis& diagnosis, char separator) {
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

}  // namespace

ValueAdvice AdviseValue(const RuleContext& context, std::string_view value, const Diagnosis& diagnosis) {
  // Where the locale is the likely cause, the file's own separator is the
  // one its amounts are meant with.
  const LocaleCause& locale = context.Locale();
  const char separator = locale.likely ? locale.fileSeparator : context.separator;
  const AmountReading reading = ReadAmount(value, separator, FileTextIsUtf8());
  if (reading.kind == AmountReading::Kind::Reads || reading.kind == AmountReading::Kind::None)
    return {CausePhrase(diagnosis, context.separator), WhatTheFormAsks(diagnosis, context.separator)};
  return {text::AmountCause(value, reading, separator), text::AmountAdvice(value, reading)};
}

}  // namespace orv::check::rules
