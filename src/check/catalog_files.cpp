// The texts of the findings on what the run meets beside the settings file
// and on month keys not written JJJJMM.
#include "check/catalog.h"
#include "check/shown.h"
#include "series/io_check.h"
#include "settings/keys.h"

namespace orv::check::text {
namespace {

std::string MonthSection(std::string_view key) { return Section(keys::MonthSectionName(key)); }

// The months of the walk, named shortly: the first, the second, the last.
std::string Visited(const WalkReport& report) {
  // The walk must have reached at least one month, since front() is read whatever the count. Two
  // months read "A, dann B", three "A, dann B bis C", and a longer walk names the same three
  // places.
  const size_t count = report.months.size();
  std::string visited = MonthSection(report.months.front().key);
  if (count >= 2) visited += ", dann " + MonthSection(report.months[1].key);
  if (count >= 3) visited += " bis " + MonthSection(report.months.back().key);
  return visited;
}

std::string WhereItStops(const WalkReport& report) {
  // Only the first two kinds name the section at which the walk ends; the others name the
  // exception that breaks the run off, and each kind without a case of its own counts as
  // EConvertError.
  switch (report.end.kind) {
    case WalkEndKind::NoSection:
    case WalkEndKind::SectionWithoutEntries:
      return "und endet vor " + MonthSection(report.end.key);
    case WalkEndKind::Overflow:
      return "und bricht dann mit EOverflow ab";
    default:
      return "und bricht dann mit EConvertError ab";
  }
}

// The series A file is made, empty, before the series B file fails.
std::string EmptiedBefore(const SeriesFileProblem& problem) {
  // The trailing "und " lets both callers put "bricht" straight after it. For a problem with
  // series A the text is empty, and their sentence closes up.
  return problem.seriesB ? "legt " + problem.seriesAPath + " leer an und " : std::string();
}

}  // namespace

// Expects at least one look-alike, as the sentence goes on to list them after "daneben".
std::string FileMissingBeside(const std::vector<std::string>& lookAlikes, std::string_view fileName) {
  std::string listed;
  // The test for the first name comes before the one for the last, so a single name gets no "und";
  // three read "'a', 'b' und 'c'".
  for (size_t i = 0; i < lookAlikes.size(); ++i)
    listed += (i == 0 ? "" : i + 1 == lookAlikes.size() ? " und " : ", ") + ("'" + lookAlikes[i] + "'");
  const bool one = lookAlikes.size() == 1;
  return "die Datei gibt es nicht, orvexport schreibt leere Reihen; daneben " +
         std::string(one ? "liegt " : "liegen ") + listed + ": benennen Sie " +
         (one ? "sie" : "die gemeinte") + " in " + std::string(fileName) + " um";
}

std::string SeriesFileCannotBeCreated(const SeriesFileProblem& problem) {
  std::string what, fix;
  // What stands at the path decides both the cause and the remedy. Missing means that nothing is
  // in the way, so the folder itself is to blame; the default covers an entry that exists and
  // cannot be overwritten.
  switch (problem.kind) {
    case platform::EntryKind::Directory:
      what = " ist ein Verzeichnis";
      fix = "benennen Sie das Verzeichnis um oder starten Sie orvexport in einem anderen Ordner";
      break;
    case platform::EntryKind::Missing:
      what = " l\xE4sst sich in seinem Ordner nicht anlegen";
      fix = "geben Sie sich das Recht, im Ordner zu schreiben, oder starten Sie orvexport in einem anderen";
      break;
    default:
      // The literal is split because a hex escape takes in every hex digit that follows, and the b
      // of "berschreiben" is one. The same holds for the e after \xDF below.
      what =
          " l\xE4sst sich nicht \xFC"
          "berschreiben (schreibgesch\xFCtzt oder von einem anderen Programm gesperrt)";
      fix =
          "heben Sie den Schreibschutz auf oder schlie\xDF"
          "en Sie das Programm, das die Datei offen h\xE4lt";
      break;
  }
  return problem.path + what + ", orvexport " + EmptiedBefore(problem) +
         "bricht beim Anlegen mit EInOutError ab (" + IOErrorMessage(problem.code) + "): " + fix;
}

// Ends its own line, unlike the finding above, because check_main.cpp writes it in place of
// SummaryLine.
std::string SeriesFileSummary(const SeriesFileProblem& problem) {
  return "orvexport " + EmptiedBefore(problem) + "bricht beim Anlegen von " + problem.path +
         " mit EInOutError ab und exportiert keinen Monat\n";
}

std::string StartNotOfTheForm(std::string_view start, std::string_view meant) {
  // An empty meant says that no month can be proposed; the advice then shows the form with an
  // example month.
  return std::string(keys::kStartMonth) + "=" + Shown(start) +
         " ist nicht von der Form JJJJMM, orvexport sucht " + MonthSection(start) +
         " und exportiert nichts: " +
         (meant.empty() ? "schreiben Sie den ersten Monat als JJJJMM, etwa " +
                              std::string(keys::kStartMonth) + "=202301"
                        : "schreiben Sie " + std::string(keys::kStartMonth) + "=" + std::string(meant));
}

std::string StartIrregularWalks(std::string_view start, const WalkReport& report,
                                std::string_view noSuchMonth, std::string_view meant) {
  // Here the irregular start does lead to sections, so the report must hold a month for Visited to
  // name. The two additions below are left out when their argument is empty.
  std::string message = std::string(keys::kStartMonth) + "=" + Shown(start) +
                        " ist nicht von der Form JJJJMM; orvexport exportiert damit " + Visited(report) +
                        " " + WhereItStops(report);
  if (!noSuchMonth.empty()) message += " (einen Monat " + std::string(noSuchMonth) + " gibt es nicht)";
  if (!meant.empty())
    message += ": ist " + std::string(keys::kStartMonth) + "=" + std::string(meant) + " gemeint?";
  return message;
}

std::string NoSuchMonth(std::string_view name, std::string_view month, std::string_view from,
                        std::string_view to) {
  // The months from and to are neighbours in the walk: for 202213 they would be 202212 and 202301,
  // which shows why the section between them is not reached.
  return Section(name) + " nennt einen Monat " + std::string(month) + ", den es nicht gibt: auf " +
         MonthSection(from) + " folgt " + MonthSection(to) +
         ", orvexport erreicht den Abschnitt nie: schreiben Sie den Monat mit 01 bis 12";
}

}  // namespace orv::check::text
