/*
 * Words the German findings on a start month that is not of the form JJJJMM, and on sections named
 * after a month that does not exist. StartMonthFinding asks StartMeant for a replacement and then
 * splits on the walk report: an error where the walk visited no month, otherwise a warning put
 * together from Visited and WhereItStops. The report has to come from a walk of the same file, as
 * both go into one message.
 */
#include "check/start_findings.h"

#include "check/names.h"
#include "check/shown.h"
#include "check/start_month.h"

namespace orv::check {
namespace {

std::string Sec(std::string_view name) { return "[" + Shown(name) + "]"; }

const ScannedLine* StartLine(const ScannedFile& file) {
  const ScannedSection* start = file.Counting("Startdaten");
  return start == nullptr ? nullptr : file.KeyedLine(*start, "Buchungsmonat");
}

// The months of the walk, named shortly: the first, the second, the last.
std::string Visited(const WalkReport& report) {
  // Needs at least one month, which StartMonthFinding makes sure of. The months 202311, 202312 and
  // 202401 give "[Monat202311], dann [Monat202312] bis [Monat202401]"; from the fourth on, those
  // between are left out.
  const size_t count = report.months.size();
  std::string text = Sec("Monat" + report.months.front().key);
  if (count >= 2) text += ", dann " + Sec("Monat" + report.months[1].key);
  if (count >= 3) text += " bis " + Sec("Monat" + report.months.back().key);
  return text;
}

std::string WhereItStops(const WalkReport& report) {
  switch (report.end.kind) {
    case WalkEndKind::NoSection:
    case WalkEndKind::SectionWithoutEntries:
      return "und endet vor " + Sec("Monat" + report.end.key);
    case WalkEndKind::Overflow:
      return "und bricht dann mit EOverflow ab";
    // Every other end is worded as a conversion error, so a new WalkEndKind that is none needs a
    // case of its own.
    default:
      return "und bricht dann mit EConvertError ab";
  }
}

}  // namespace

bool HoldsValues(const ScannedFile& file, const ScannedSection& section) {
  for (const size_t i : section.entries) {
    if (file.lines[i].kind == ScannedLine::Keyed) return true;
  }
  return false;
}

std::optional<std::string> StartMeant(const ScannedFile& file, const WalkReport& report) {
  if (!report.start) return std::nullopt;
  return StartMonthMeant(*report.start, [&](std::string_view key) {
    const ScannedSection* section = file.Counting("Monat" + std::string(key));
    return section != nullptr && !section->entries.empty();
  });
}

std::optional<Diagnostic> StartMonthFinding(const ScannedFile& file, const WalkReport& report) {
  const ScannedLine* line = StartLine(file);
  if (line == nullptr || line->value.empty() || IsRegularMonthKey(line->value)) return std::nullopt;
  const std::string written = "Buchungsmonat=" + Shown(line->value);
  const std::optional<std::string> meant = StartMeant(file, report);
  // With no month visited there is no walk to describe, and front() in Visited would have nothing
  // to read.
  if (report.months.empty()) {
    Diagnostic finding{line->number, Severity::Error,
                       written + " ist nicht von der Form JJJJMM, orvexport sucht " +
                           Sec("Monat" + std::string(line->value)) + " und exportiert nichts: "};
    finding.message +=
        meant ? "schreiben Sie Buchungsmonat=" + *meant
              : std::string("schreiben Sie den ersten Monat als JJJJMM, etwa Buchungsmonat=202301");
    return finding;
  }
  // A start month that cannot be stepped at all is named where the walk ends.
  if (report.months.size() == 1 && report.end.kind == WalkEndKind::KeyCannotBeStepped) return std::nullopt;
  Diagnostic finding{line->number, Severity::Warning,
                     written + " ist nicht von der Form JJJJMM; orvexport exportiert damit " +
                         Visited(report) + " " + WhereItStops(report)};
  // A start of 202413 adds that there is no month 13.
  if (const std::optional<MonthPassedBy> passed = MonthThatDoesNotExist(line->value))
    finding.message += " (einen Monat " + std::to_string(passed->month) + " gibt es nicht)";
  // Where the walk already begins at the month meant, the question would only repeat it.
  if (meant && *meant != report.months.front().key)
    finding.message += ": ist Buchungsmonat=" + *meant + " gemeint?";
  return finding;
}

std::string NoSuchMonthText(std::string_view sectionName) {
  if (sectionName.size() < 5 || !SameName(sectionName.substr(0, 5), "Monat")) return {};
  // "Monat202413" leaves 202413, which gives month 13, from 202412 and to 202501. A bare "Monat"
  // leaves an empty key, which is no six digits and so gives an empty text.
  const std::optional<MonthPassedBy> passed = MonthThatDoesNotExist(sectionName.substr(5));
  if (!passed) return {};
  return Sec(sectionName) + " nennt einen Monat " + std::to_string(passed->month) +
         ", den es nicht gibt: auf " + Sec("Monat" + passed->from) + " folgt " + Sec("Monat" + passed->to) +
         ", orvexport erreicht den Abschnitt nie: schreiben Sie den Monat mit 01 bis 12";
}

}  // namespace orv::check
