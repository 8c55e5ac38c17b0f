#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/console_text.h"
#include "check/lint.h"
#include "check/output.h"
#include "check/scan.h"
#include "check/surroundings.h"
#include "check/walk.h"
#include "export/export_run.h"
#include "failure/failure.h"
#include "failure/handler.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "series/io_check.h"
#include "settings/ini_file.h"

namespace {

constexpr int kSomeValuesMissing = 2;
constexpr int kUsageError = 64;
// The run-time library's code for a write that failed.
constexpr int32_t kWriteFault = 101;

const char* const kHelp =
    "Aufruf: orvcheck [--alle] [--tsv] [DATEI]\n"
    "        orvcheck --help | --version\n"
    "\n"
    "Pr\xFC"
    "ft die Einstellungsdatei DATEI (ohne DATEI: A_Orvalek.orv im aktuellen\n"
    "Verzeichnis) so, wie orvexport sie liest, und nennt jeden Fehler, der\n"
    "\xE4ndert, was orvexport schreibt, mit seiner Zeile:\n"
    "  DATEI:ZEILE: Fehler|Warnung|Hinweis: was falsch ist und was zu schreiben ist\n"
    "Danach eine Zeile, die zusammenfasst. Schreibt keine Datei.\n"
    "\n"
    "  --alle, --all  danach Monat f\xFCr Monat, was aus Summe und Sozialanteil wird\n"
    "  --tsv          eine Zeile je Monat und Schl\xFCssel, durch Tabulatoren getrennt:\n"
    "                 monat, schluessel, status, text, zeile\n"
    "  -h, --help     diese Hilfe\n"
    "  --version      die Version\n"
    "\n"
    "Exit-Status: 0, wenn jeder Wert gelesen und mindestens ein Monat exportiert\n"
    "wird und kein Fehler vorliegt; 2, wenn ein Wert fehlt, nichts exportiert\n"
    "wird, ein Fehler vorliegt oder die Datei fehlt; 1, wenn orvexport mit einem\n"
    "Fehlerbericht abbr\xE4"
    "che (Bericht auf der Standardfehlerausgabe);\n"
    "64 bei falschem Aufruf.\n";

const char* const kDefaultFile = "A_Orvalek.orv";

// Taken as main gets them; read only once failures can be reported, since
// even a list of them needs memory.
int g_argc = 0;
char** g_argv = nullptr;
int g_status = 0;

// The text with the system's line ends, in the console's character set.
std::string Encoded(std::string_view text) {
  const std::string_view lineEnd = orv::platform::TextLineEnd();
  std::string ended;
  ended.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n')
      ended += lineEnd;
    else
      ended += c;
  }
  ended = orv::check::ForConsole(ended, orv::platform::ConsoleShows);
  std::string encoded(ended.size() * 3, '\0');
  encoded.resize(orv::platform::EncodeForConsole(ended.data(), ended.size(), encoded.data(), encoded.size()));
  return encoded;
}

// A reader that has gone away (orvcheck | head) has all it wants: that is
// no failure. Any other failed write is one.
void WriteStandardOutput(std::string_view text) {
  const std::string encoded = Encoded(text);
  if (orv::platform::WriteStandardOutput(encoded.data(), encoded.size()) !=
      orv::platform::OutputResult::Failed)
    return;
  orv::Raise(orv::EInOutError(orv::IOErrorMessage(kWriteFault), kWriteFault));
}

// The run's own failure where it could not create a series file.
[[noreturn]] void RaiseSeriesFileFailure(const orv::check::SeriesFileProblem& problem) {
  orv::Raise(orv::EInOutError(orv::IOErrorMessage(problem.code), problem.code));
}

struct Request {
  enum Kind { Check, Help, Version, Wrong } kind = Check;
  bool tsv = false;
  bool all = false;
  std::string file = kDefaultFile;
  std::string_view wrong;  // the argument not understood
};

Request RequestOf(const std::vector<std::string_view>& arguments) {
  Request request;
  bool fileGiven = false;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h" || orv::platform::IsSystemHelpSwitch(argument)) {
      request.kind = Request::Help;
      return request;
    }
    if (argument == "--version") {
      request.kind = Request::Version;
      return request;
    }
    if (argument == "--tsv") {
      request.tsv = true;
    } else if (argument == "--alle" || argument == "--all") {
      request.all = true;
    } else if (argument.empty() || argument.front() == '-' || fileGiven) {
      request.kind = Request::Wrong;
      request.wrong = argument;
      return request;
    } else {
      request.file = std::string(argument);
      fileGiven = true;
    }
  }
  return request;
}

void Check(const Request& request) {
  const char separator = orv::platform::DecimalSeparator();
  const std::string& fileName = request.file;
  const std::string shownName = orv::platform::FromSystemText(fileName);
  // Without a file the run reads an empty settings object and writes empty
  // series; a file that cannot be examined is the settings object's to report.
  const orv::platform::EntryKind entry = orv::platform::LookUpEntry(fileName).kind;
  // The run creates the series files before its first month, so a file it
  // cannot create ends it before any of them, with the run's report.
  const std::optional<orv::check::SeriesFileProblem> series = orv::check::SeriesFileProblemBeside(fileName);
  if (entry == orv::platform::EntryKind::Missing || entry == orv::platform::EntryKind::Directory) {
    g_status = kSomeValuesMissing;
    if (request.tsv) {
      WriteStandardOutput(orv::check::FormatTsv({}, {}));
      if (series) RaiseSeriesFileFailure(*series);
      return;
    }
    orv::check::Diagnostic missing;
    missing.message = orv::check::MissingFileMessage(fileName, entry);
    std::string out = orv::check::FormatDiagnostic(shownName, missing);
    if (series) {
      out += orv::check::SeriesFileFinding(*series) + orv::check::SeriesFileSummary(*series);
    } else {
      out += orv::check::SummaryLine({});
    }
    WriteStandardOutput(out);
    if (series) RaiseSeriesFileFailure(*series);
    return;
  }
  const orv::TMemIniFile settings(fileName);
  // The same bytes once more, numbered by lines; the settings object keeps
  // no line numbers.
  const orv::platform::FileText bytes = orv::platform::ReadWholeFile(fileName);
  const std::string_view text =
      bytes.error == 0 && bytes.bytes ? std::string_view(bytes.bytes.get(), bytes.size) : std::string_view();
  const orv::check::ScannedFile file = orv::check::ScanSettingsText(text);
  const orv::check::WalkReport report = orv::check::WalkMonths(settings, separator);
  const std::vector<orv::check::Diagnostic> diagnostics = orv::check::Diagnose(text, file, report, separator);
  if (request.tsv) {
    WriteStandardOutput(orv::check::FormatTsv(report, file));
    if (series) RaiseSeriesFileFailure(*series);
  } else {
    std::string out;
    // One cause behind most values not read, such as the decimal separator
    // of the locale, is said first, for the whole file; the listing of
    // --alle ends with it instead.
    const std::string hint = request.all ? std::string() : orv::check::FormatHint(report, separator);
    if (!hint.empty()) {
      const std::string_view lead = "Hinweis: ";
      orv::check::Diagnostic note;
      note.severity = orv::check::Severity::Note;
      note.message = hint.substr(lead.size(), hint.size() - lead.size() - 1);
      out += orv::check::FormatDiagnostic(shownName, note);
    }
    for (const orv::check::Diagnostic& diagnostic : diagnostics)
      out += orv::check::FormatDiagnostic(shownName, diagnostic);
    if (series) out += orv::check::SeriesFileFinding(*series);
    if (request.all) out += orv::check::FormatText(report, separator);
    out += series ? orv::check::SeriesFileSummary(*series) : orv::check::SummaryLine(report);
    WriteStandardOutput(out);
    if (series) RaiseSeriesFileFailure(*series);
  }
  // The run would end here, and so does the check, with the run's report.
  if (report.failure) std::rethrow_exception(report.failure);
  const bool error = std::any_of(diagnostics.begin(), diagnostics.end(), [](const orv::check::Diagnostic& d) {
    return d.severity == orv::check::Severity::Error;
  });
  if (report.months.empty() || report.ValuesRead() != report.ValuesWalked() || error)
    g_status = kSomeValuesMissing;
}

void Run() {
  orv::StartUp();
  const Request request = RequestOf(std::vector<std::string_view>(g_argv + 1, g_argv + g_argc));
  switch (request.kind) {
    case Request::Help:
      WriteStandardOutput(kHelp);
      return;
    case Request::Version:
      WriteStandardOutput("orvcheck " ORV_VERSION "\n");
      return;
    case Request::Wrong: {
      const std::string message =
          Encoded("orvcheck: unbekanntes Argument '" + orv::platform::FromSystemText(request.wrong) +
                  "'\nAufruf: orvcheck [--alle] [--tsv] [DATEI] | --help | --version\n");
      orv::platform::WriteStandardError(message.data(), message.size());
      g_status = kUsageError;
      return;
    }
    case Request::Check:
      Check(request);
      return;
  }
}

// A window of its own closes as the program ends, before anyone has read
// it: it waits for the Enter key first, on a clean end as after a report.
void ShutDownAfterAPause() {
  if (orv::platform::ConsoleClosesAtEnd()) {
    try {
      const std::string line = Encoded("Weiter mit der Eingabetaste \x85\n");
      (void)orv::platform::WriteStandardOutput(line.data(), line.size());
      orv::platform::WaitForEnter();
    } catch (...) {
      // Out of memory for the line: the window closes as before.
    }
  }
  orv::ShutDown();
}

}  // namespace

// Reads the settings file as orvexport does and reports on standard output
// what becomes of each value; writes no file.
int main(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  const int status = orv::CatchUnhandledFailure(Run, ShutDownAfterAPause);
  return status != 0 ? status : g_status;
}
