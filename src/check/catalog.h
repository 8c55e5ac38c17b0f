#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/amount_reading.h"
#include "check/locale_cause.h"
#include "check/rules/rule.h"
#include "platform/number_locale.h"

// Every German text of orvcheck's findings, apart from the rules that
// decide when a finding is made: the rules pass what they found, the
// catalog words it. Texts of the file are shown as Shown() shows them.
namespace orv::check::text {

std::string Quoted(std::string_view fileText);  // 'text'
std::string Section(std::string_view name);     // [name]
std::string Number(size_t n);                   // 903999, as lines are numbered
std::string Count(size_t n);                    // 903.999, as a count is written
std::string SeverityWord(Severity severity);    // Fehler, Warnung, Hinweis

// The file as a whole.
std::string FileMissing();
std::string FileIsDirectory();
std::string Utf16();
std::string BomBeforeHeader(std::string_view name);
std::string BomHarmless();
std::string Utf8Text(std::string_view sequence);

// catalog_files.cpp: what the run meets beside the file, a start month not
// written JJJJMM, a month that does not exist.
std::string FileMissingBeside(const std::vector<std::string>& lookAlikes, std::string_view fileName);
std::string SeriesFileCannotBeCreated(const SeriesFileProblem& problem);
std::string SeriesFileSummary(const SeriesFileProblem& problem);
std::string StartNotOfTheForm(std::string_view start, std::string_view meant);
// noSuchMonth: the month text of a start month in month 00 or 13 to 99.
std::string StartIrregularWalks(std::string_view start, const WalkReport& report,
                                std::string_view noSuchMonth, std::string_view meant);
std::string NoSuchMonth(std::string_view name, std::string_view month, std::string_view from,
                        std::string_view to);

// Where the export ends for want of a section, and what is lost after it;
// the context's facts decide whether it does.
std::string EndsForWantOf(const RuleContext& context);
// "; [Monat202305] und 2 weitere Monatsabschnitte danach erreicht er nicht".
std::string AfterEndNotReached(const RuleContext& context);
// "[Monat202305] und 2 weitere Monatsabschnitte danach exportiert er nicht".
std::string AfterEndNotExported(const RuleContext& context);

// Headers and sections.
// The section of a broken header's name that counts and stands before it:
// as a header, the broken one would count instead.
struct CountingBefore {
  std::string_view name;
  size_t line;
};
std::string HeaderWithoutBracket(std::string_view line, std::optional<std::string_view> countsTo,
                                 std::string_view ends, std::string_view name,
                                 std::optional<CountingBefore> before);
std::string TextAfterBracket(std::string_view rest, std::optional<std::string_view> countsTo,
                             std::string_view ends, std::optional<CountingBefore> before);
std::string BeforeFirstHeader(size_t count, size_t lastLine);
std::string ShadowedSection(std::string_view name, size_t countingLine);
std::string RepeatedSectionCounts(std::string_view name, size_t firstLine);
std::string LikeStartBeside(std::string_view name);
std::string LikeStartMissing(std::string_view name);
std::string NotMonthNameBeside(std::string_view name, std::string_view meant, size_t meantLine);
std::string NotMonthName(std::string_view name, std::string_view meant, std::string_view ends);
std::string NotOnTheWay(std::string_view name, std::string_view start);
std::string BeforeStart(std::string_view first, size_t count, std::string_view start,
                        std::string_view earliest);

// The start month.
std::string NoStartSection();
std::string StartEmpty();
std::string StartBare(std::string_view line, std::string_view value);
std::string StartMisspelt(std::string_view key, std::string_view value);
std::string StartNoKey();

// The values of the months.
std::string KeyTwice(std::string_view key, std::string_view section, size_t lastLine, std::string_view value);
std::string ThisValueCounts(std::string_view key, size_t firstLine);
std::string ValueMisspelt(std::string_view name, std::string_view key, std::string_view value);
std::string ValueNoKey(std::string_view section, std::string_view name, size_t earlierLine);
std::string ValueBare(std::string_view line, std::string_view name, std::string_view value);
std::string ValueEmpty(std::string_view name);
std::string NotANumber(std::string_view name, std::string_view value, std::string_view cause,
                       std::string_view advice);
std::string TooLarge(std::string_view name, std::string_view value, std::string_view afterEnd);
std::string BareLine(std::string_view line);

// What to write for a value that is no number: where its reading tells
// more than nothing (catalog_amounts.cpp), each character the amount
// leaves out or reads otherwise, with where it stands, and the amount, the
// two amounts, or that a character fits nowhere.
std::string AmountCause(std::string_view value, const AmountReading& reading, char separator);
std::string AmountAdvice(std::string_view value, const AmountReading& reading);
// A few words on what keeps a value from reading, where its first mark
// tells more than the kind of text around the number; empty where not.
std::string AmountCauseWords(const AmountReading& reading);
std::string OneDecimalSeparator(char separator);
std::string WriteDecimal();
std::string WriteSmaller();
std::string WriteWithSeparator(char separator);

// The locale as the likely cause of the values that do not read, with
// their lines and how to set it; a locale the environment names that the
// system does not have (catalog_amounts.cpp).
std::string LocaleIsTheCause(const LocaleCause& cause, const platform::NumberLocale& locale, char separator,
                             bool germanLocaleInstalled);
std::string MissingLocale(const platform::NumberLocale& locale, char separator);

// The fix mode (catalog_fix.cpp): each change as its finding, and what
// became of the file.
std::string FixedValue(std::string_view key, std::string_view old, std::string_view now);
std::string FixedBom();
std::string FixedHeader(std::string_view header, std::string_view rest);
std::string FixWritten(size_t changes, std::string_view backup);
std::string FixNothing();
// step: "write", "backup" or "replace", as the platform layer names it, or
// "changed": the file is not what was read.
std::string FixFailed(std::string_view file, std::string_view step, std::string_view systemText);

// Where and why the walk ends.
std::string EmptyOverrides(std::string_view name, size_t otherLine, std::string_view afterEnd);
std::string StartMonthWithoutSection(std::string_view key, std::string_view missing);
std::string StartSectionEmpty(std::string_view missing);
std::string SectionEmptyEnds(std::string_view missing, bool nothingExported, std::string_view following);
std::string StartMonthWithoutSectionBefore(std::string_view key, std::string_view missing,
                                           std::string_view following, std::string_view firstKey);
std::string Gap(std::string_view missing, std::string_view lastKey, std::string_view following);
std::string CannotStep(std::string_view key, std::string_view message, std::string_view afterEnd);
std::string ComesBack(std::string_view lastKey, std::string_view key, std::string_view message);

// A rule's findings beyond the first few, in one finding.
std::string AndMoreOfTheKind(std::string_view message, size_t more, Unit unit, size_t lastLine);
// The same for findings of kinds past those grouped apart: they differ, so
// the first cannot stand for them.
std::string AndMoreOfOtherKinds(std::string_view message, size_t more, Unit unit, size_t lastLine);

// The summary: how many months are exported, and what becomes of their values.
std::string SummaryLine(const WalkReport& report, char separator);

}  // namespace orv::check::text
