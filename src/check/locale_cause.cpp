/*
 * Judges whether the values that are no number were merely written with the other decimal
 * separator. FindLocaleCause looks at the sum and, where there is one, the share of each walked
 * month, and weighs its counts once at the end. InLocaleGroup then repeats the same parse for a
 * single value, so it needs the finished cause.
 */
#include "check/locale_cause.h"

#include "check/amount_reading.h"
#include "check/lint.h"
#include "settings/keys.h"
#include "settings/real_number.h"

namespace orv::check {

LocaleCause FindLocaleCause(const WalkReport& report, const ScannedFile& file, char separator) {
  LocaleCause cause;
  cause.fileSeparator = OtherSeparatorOf(separator);
  size_t readWithOwn = 0, plain = 0;
  const auto look = [&](const std::string& month, std::string_view key, const ValueFinding& finding) {
    if (finding.status == ValueStatus::Read) {
      readWithOwn += finding.text.find(separator) != std::string_view::npos ? 1 : 0;
      return;
    }
    if (finding.status != ValueStatus::NotANumber) return;
    ++cause.unread;
    if (!ParseRealNumber(finding.text, cause.fileSeparator)) return;
    cause.lines.push_back(ValueLine(file, month, key, finding));
    // 4.085 may be 4085 as well: only a value that the other separator
    // alone explains tells of the locale.
    plain += ReadAmount(finding.text, separator, false).kind != AmountReading::Kind::Two ? 1 : 0;
  };
  for (const MonthFindings& month : report.months) {
    look(month.key, keys::kSum, month.sum);
    if (month.share) look(month.key, keys::kShare, *month.share);
  }
  // With 5 unread values, 3 of them reading the other way, 2 of those plain, and 1 read value
  // holding the own separator: 2 >= 2, 6 > 5 and 1 < 2, so likely.
  cause.likely = plain >= 2 && 2 * cause.lines.size() > cause.unread && readWithOwn < plain;
  return cause;
}

bool InLocaleGroup(const LocaleCause& cause, const ValueFinding& finding) {
  return cause.likely && finding.status == ValueStatus::NotANumber &&
         ParseRealNumber(finding.text, cause.fileSeparator).has_value();
}

}  // namespace orv::check
