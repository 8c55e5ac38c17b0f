#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/catalog.h"
#include "check/console_text.h"
#include "check/fix.h"
#include "check/lint.h"
#include "check/output.h"
#include "check/rules/table.h"
#include "check/scan.h"
#include "check/surroundings.h"
#include "check/walk.h"
#include "export/export_run.h"
#include "failure/failure.h"
#include "failure/handler.h"
#include "failure/report.h"
#include "platform/number_locale.h"
#include "platform/platform.h"
#include "platform/replace_file.h"
#include "platform/terminal.h"
#include "series/io_check.h"
#include "settings/ini_file.h"

namespace {

constexpr int kSomeValuesMissing = 2;
constexpr int kUsageError = 64;
// The corrected file could not be written; the file is as it was.
constexpr int kNotWritten = 73;
// The run-time library's code for a write that failed.
constexpr int32_t kWriteFault = 101;

const char* const kHelp =
    "Aufruf: orvcheck [--alle] [--tsv] [DATEI]\n"
    "        orvcheck --korrigieren [--alle] [DATEI]\n"
    "        orvcheck --regeln | --help | --version\n"
    "\n"
    "Pr\xFC"
    "ft die Einstellungsdatei DATEI (ohne DATEI: A_Orvalek.orv im aktuellen\n"
    "Ordner) so, wie orvexport sie liest, und nennt jeden Fehler, der\n"
    "\xE4ndert, was orvexport schreibt, mit seiner Zeile:\n"
    "  DATEI:ZEILE: Fehler|Warnung|Hinweis REGEL: was falsch ist und was zu schreiben ist\n"
    "Danach eine Zeile, die zusammenfasst. Schreibt keine Datei, au\xDF"
    "er mit --korrigieren.\n"
    "\n"
    "  --korrigieren, --fix\n"
    "                 schreibt DATEI neu, mit nur den Korrekturen, die eindeutig\n"
    "                 sind (nennt jede), und beh\xE4lt die alte als DATEI.bak;\n"
    "                 pr\xFC"
    "ft dann die neue Datei\n"
    "  --alle, --all  danach Monat f\xFCr Monat, was aus Summe und Sozialanteil wird\n"
    "  --tsv          eine Zeile je Monat und Schl\xFCssel, durch Tabulatoren getrennt:\n"
    "                 monat, schluessel, status, text, zeile, regel\n"
    "  --regeln, --rules  jede Regel mit ihrem Code und Titel\n"
    "  -h, --help     diese Hilfe\n"
    "  --version      die Version\n"
    "\n"
    "R\xFC"
    "ckgabewert: 0, wenn jeder Wert gelesen und mindestens ein Monat\n"
    "exportiert wird und kein Fehler vorliegt; 2, wenn ein Wert fehlt, nichts\n"
    "exportiert wird, ein Fehler vorliegt oder die Datei fehlt; 1, wenn\n"
    "orvexport mit einem Fehlerbericht abbr\xE4"
    "che (Bericht auf der Standardfehlerausgabe);\n"
    "64 bei falschem Aufruf; 73, wenn --korrigieren nicht schreiben konnte\n"
    "(die Datei bleibt, wie sie war).\n";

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

// Standard output, written as it is made, a few pages at a time; what a
// failure interrupts is not written, so that output of less than a chunk
// is out whole or not at all.
class Output {
 public:
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  void operator()(std::string_view text) {
    pending_ += text;
    if (pending_.size() >= kChunk) Flush();
  }
  void Flush() {
    if (pending_.empty()) return;
    const std::string text = std::move(pending_);
    pending_.clear();
    WriteStandardOutput(text);
  }
  orv::check::Write Sink() {
    return [this](std::string_view text) { (*this)(text); };
  }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  std::string pending_;
};

struct Request {
  enum Kind { Check, Help, Version, RuleList, Wrong } kind = Check;
  bool tsv = false;
  bool all = false;
  bool fix = false;
  std::string file = kDefaultFile;
  std::string_view wrong;  // the argument not understood
  bool together = false;   // understood, but not with the others
};

Request RequestOf(const std::vector<std::string_view>& arguments) {
  Request request;
  bool fileGiven = false;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h" || orv::platform::IsSystemHelpSwitch(argument)) {
      request.kind = Request::Help;
      return request;
    }
    if (argument == "--regeln" || argument == "--rules") {
      request.kind = Request::RuleList;
      return request;
    }
    if (argument == "--version") {
      request.kind = Request::Version;
      return request;
    }
    if (argument == "--tsv" && !request.fix) {
      request.tsv = true;
    } else if (argument == "--alle" || argument == "--all") {
      request.all = true;
    } else if ((argument == "--korrigieren" || argument == "--fix") && !request.tsv) {
      request.fix = true;
    } else if (argument.empty() || argument.front() == '-' || fileGiven) {
      request.kind = Request::Wrong;
      request.wrong = argument;
      request.together = argument == "--tsv" || argument == "--korrigieren" || argument == "--fix";
      return request;
    } else {
      request.file = std::string(argument);
      fileGiven = true;
    }
  }
  return request;
}

// Every rule with its code, severity and title, one a line.
std::string RuleList() {
  std::string out;
  for (const orv::check::Rule& rule : orv::check::Rules()) {
    std::string severity = orv::check::text::SeverityWord(rule.severity);
    severity.resize(8, ' ');
    out += std::string(rule.code) + "  " + severity + std::string(rule.title) + "\n";
  }
  return out;
}

orv::check::FileState StateOf(orv::platform::EntryKind entry) {
  switch (entry) {
    case orv::platform::EntryKind::Missing:
      return orv::check::FileState::Missing;
    case orv::platform::EntryKind::Directory:
      return orv::check::FileState::Directory;
    default:
      return orv::check::FileState::Present;
  }
}

// Writes the file anew with the changes that are unambiguous and names
// each; false when it could not, and the file is as it was.
bool Fix(const orv::check::CheckInput& input, const std::string& fileName, const std::string& shownName) {
  const orv::check::FixedText fixed = orv::check::FixSettingsText(orv::check::RuleContext(input));
  if (fixed.changes.empty()) {
    WriteStandardOutput(orv::check::text::FixNothing());
    return true;
  }
  // The settings object's text ends at the file's first byte 0; what
  // follows it is kept as it stands. A file that changed since it was read
  // is not written over.
  const orv::platform::FileText whole = orv::platform::ReadWholeFile(fileName);
  const std::string_view all =
      whole.error == 0 && whole.bytes ? std::string_view(whole.bytes.get(), whole.size) : std::string_view();
  orv::platform::Replaced replaced{whole.error, "write"};
  if (replaced.error == 0 && all.substr(0, input.text.size()) != input.text) replaced.step = "changed";
  const std::string backup = fileName + ".bak";
  if (replaced.error == 0 && std::string_view(replaced.step) != "changed") {
    const std::string bytes = fixed.text + std::string(all.substr(input.text.size()));
    replaced = orv::platform::ReplaceFileKeepingBackup(fileName, backup, bytes);
  }
  if (replaced.error != 0 || std::string_view(replaced.step) == "changed") {
    const std::string message = Encoded(
        orv::check::text::FixFailed(shownName, replaced.step, orv::platform::ErrorText(replaced.error)));
    orv::platform::WriteStandardError(message.data(), message.size());
    g_status = kNotWritten;
    return false;
  }
  std::string out;
  for (const orv::check::Finding& change : fixed.changes) out += orv::check::FormatFinding(shownName, change);
  WriteStandardOutput(
      out + orv::check::text::FixWritten(fixed.changes.size(), orv::platform::FromSystemText(backup)));
  return true;
}

// A failure of the run that the check meets as the run would is reported as
// the run would report it, under orvexport's name, after a line that says so.
[[noreturn]] void AsTheRunWould(std::exception_ptr failure) {
  // In CR LF, as the report's own lines are.
  const std::string lead = Encoded("orvcheck: so bricht orvexport mit dieser Datei ab:") + "\r\n";
  orv::platform::WriteStandardError(lead.data(), lead.size());
  orv::ReportInTheNameOf("orvexport");
  std::rethrow_exception(failure);
}

// The run's own failure where it could not create a series file.
[[noreturn]] void RaiseSeriesFileFailure(const orv::check::SeriesFileProblem& problem) {
  try {
    orv::Raise(orv::EInOutError(orv::IOErrorMessage(problem.code), problem.code));
  } catch (const orv::EInOutError&) {
    AsTheRunWould(std::current_exception());
  }
}

void Check(const Request& request) {
  orv::check::CheckInput input;
  input.separator = orv::platform::DecimalSeparator();
  input.listingAll = request.all;
  input.locale = orv::platform::DescribeNumberLocale();
  input.germanLocale = orv::platform::HasLocale("de_DE.UTF-8");
  const std::string& fileName = request.file;
  const std::string shownName = orv::platform::FromSystemText(fileName);
  input.path = fileName;
  input.shownName = shownName;
  // Without a file the run reads an empty settings object and writes empty
  // series; a file that cannot be examined is the settings object's to report.
  input.state = StateOf(orv::platform::LookUpEntry(fileName).kind);
  // The run creates the series files before its first month, so a file it
  // cannot create ends it before any of them, with the run's report.
  const std::optional<orv::check::SeriesFileProblem> series = orv::check::SeriesFileProblemBeside(fileName);
  if (series) input.series = &*series;
  const std::string summaryOfFailure = series ? orv::check::text::SeriesFileSummary(*series) : std::string();
  const orv::check::ScannedFile none;
  const orv::check::WalkReport nothing;
  Output out;
  if (input.state != orv::check::FileState::Present) {
    g_status = kSomeValuesMissing;
    if (request.tsv) {
      orv::check::WriteTsv(nothing, none, out.Sink());
      out.Flush();
      if (series) RaiseSeriesFileFailure(*series);
      return;
    }
    if (input.state == orv::check::FileState::Missing)
      input.lookAlikes = orv::check::LookAlikesBeside(fileName, input.fileName);
    input.file = &none;
    input.report = &nothing;
    for (const orv::check::Finding& finding : orv::check::Diagnose(input))
      out(orv::check::FormatFinding(shownName, finding));
    out(series ? summaryOfFailure : orv::check::SummaryLine(nothing, input.separator));
    out.Flush();
    if (series) RaiseSeriesFileFailure(*series);
    return;
  }
  // The settings object reads the file as the run's does, and fails where
  // it would.
  std::unique_ptr<const orv::TMemIniFile> loaded;
  try {
    loaded = std::make_unique<const orv::TMemIniFile>(fileName);
  } catch (const orv::EOutOfMemory&) {
    throw;
  } catch (const orv::Exception&) {
    AsTheRunWould(std::current_exception());
  }
  const orv::TMemIniFile& settings = *loaded;
  // The settings object's own text, numbered by lines: it keeps no line
  // numbers.
  input.text = settings.Text();
  const orv::check::ScannedFile file = orv::check::ScanSettingsText(input.text, &settings.Sections());
  const orv::check::WalkReport report = orv::check::WalkMonths(settings, file, input.separator);
  input.file = &file;
  input.report = &report;
  // With --tsv or --korrigieren no finding is written here.
  const bool error = orv::check::WriteFindings(input, shownName,
                                               request.tsv || request.fix ? orv::check::Write() : out.Sink());
  if (request.fix) {
    if (!Fix(input, fileName, shownName)) return;
    // What is left to do, on the file as it is now.
    Request again = request;
    again.fix = false;
    return Check(again);
  }
  if (request.tsv) {
    orv::check::WriteTsv(report, file, out.Sink());
  } else {
    if (request.all) orv::check::WriteText(report, file, input.separator, out.Sink());
    out(series ? summaryOfFailure : orv::check::SummaryLine(report, input.separator));
  }
  out.Flush();
  if (series) RaiseSeriesFileFailure(*series);
  // The run would end here, and so does the check, with the run's report.
  if (report.failure) AsTheRunWould(report.failure);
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
    case Request::RuleList:
      WriteStandardOutput(RuleList());
      return;
    case Request::Wrong: {
      const std::string wrong = orv::platform::FromSystemText(request.wrong);
      const std::string message =
          Encoded("orvcheck: " +
                  (request.together ? std::string("--korrigieren und --tsv gehen nicht zusammen")
                                    : "unbekanntes Argument '" + wrong + "'") +
                  "\nAufruf: orvcheck [--korrigieren] [--alle] [--tsv] [DATEI] | --help | --version\n");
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
// what becomes of each value; writes no file but the corrected settings
// file and its backup, when asked to.
int main(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  const int status = orv::CatchUnhandledFailure(Run, ShutDownAfterAPause);
  return status != 0 ? status : g_status;
}
