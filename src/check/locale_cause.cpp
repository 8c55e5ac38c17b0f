#include "check/locale_cause.h"

#include "check/amount_reading.h"
#include "check/lint.h"
#include "settings/real_number.h"

namespace orv::check {
namespace {

std::string N(size_t n) { return std::to_string(n); }
std::string Quoted(char c) { return std::string("'") + c + "'"; }

// "Zeile 5", "Zeilen 5, 6 und 8", "Zeilen 5, 6, 8 und 9 weitere bis 38".
std::string LinesText(const std::vector<size_t>& lines) {
  if (lines.size() == 1) return "Zeile " + N(lines[0]);
  std::string text = "Zeilen ";
  const size_t shown = lines.size() <= 4 ? lines.size() - 1 : 3;
  for (size_t i = 0; i < shown; ++i) text += (i > 0 ? ", " : "") + N(lines[i]);
  if (lines.size() <= 4) return text + " und " + N(lines.back());
  return text + " und " + N(lines.size() - shown) + " weitere bis " + N(lines.back());
}

std::string Missing(const platform::NumberLocale& locale) {
  return locale.name + " aus " + locale.variable +
         " gibt es auf diesem System nicht (locale -a nennt die vorhandenen)";
}

}  // namespace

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
    look(month.key, "Summe", month.sum);
    if (month.share) look(month.key, "Sozialanteil", *month.share);
  }
  cause.likely = plain >= 2 && 2 * cause.lines.size() > cause.unread && readWithOwn < plain;
  return cause;
}

bool InLocaleGroup(const LocaleCause& cause, const ValueFinding& finding) {
  return cause.likely && finding.status == ValueStatus::NotANumber &&
         ParseRealNumber(finding.text, cause.fileSeparator).has_value();
}

std::string LocaleCauseMessage(const LocaleCause& cause, const platform::NumberLocale& locale, char separator,
                               bool germanLocaleInstalled) {
  const size_t group = cause.lines.size();
  std::string text = (group == cause.unread ? "alle " + N(group) : N(group) + " der " + N(cause.unread)) +
                     " Werte, die orvexport nicht als Zahl liest (" + LinesText(cause.lines) +
                     "), sind mit dem Dezimaltrennzeichen " + Quoted(cause.fileSeparator) +
                     " geschrieben, die Sprachumgebung des Laufs hat " + Quoted(separator);
  if (locale.missing) text += ", denn " + Missing(locale) + " und der Lauf nimmt die Sprachumgebung C";
  text +=
      ": wahrscheinlich ist nicht die Datei falsch, sondern die Sprachumgebung; \xE4ndern Sie die Werte "
      "nicht, ";
  if (locale.source == platform::NumberLocale::RegionSettings)
    return text + "sondern stellen Sie in den Regionseinstellungen von Windows das Dezimaltrennzeichen " +
           Quoted(cause.fileSeparator) + " ein";
  // LC_ALL, when set, overrides LC_NUMERIC.
  const std::string variable = locale.variable == "LC_ALL" ? "LC_ALL" : "LC_NUMERIC";
  const std::string wanted = cause.fileSeparator == ',' ? "de_DE.UTF-8" : "C";
  text += "sondern rufen Sie orvexport mit der Sprachumgebung der Datei auf: " + variable + "=" + wanted +
          " orvexport";
  if (wanted != "C" && !germanLocaleInstalled)
    text += " (" + wanted + " ist hier nicht installiert, locale -a nennt die vorhandenen)";
  return text;
}

std::string MissingLocaleMessage(const platform::NumberLocale& locale, char separator) {
  if (!locale.missing) return {};
  return "die Sprachumgebung " + Missing(locale) +
         ", orvexport liest Zahlen daher wie in der Sprachumgebung C mit dem Dezimaltrennzeichen " +
         Quoted(separator) + ": installieren Sie sie oder nennen Sie eine vorhandene";
}

}  // namespace orv::check
