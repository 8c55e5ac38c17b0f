#include <string>
#include <string_view>
#include <vector>

#include "check/output.h"
#include "check/walk.h"
#include "export/export_run.h"
#include "failure/failure.h"
#include "failure/handler.h"
#include "platform/platform.h"
#include "series/io_check.h"
#include "settings/ini_file.h"

namespace {

constexpr int kSomeValuesMissing = 2;
constexpr int kUsageError = 64;
// The run-time library's code for a write that failed.
constexpr int32_t kWriteFault = 101;

const char* const kHelp =
    "Aufruf: orvcheck [--tsv]\n"
    "        orvcheck --help | --version\n"
    "\n"
    "Pr\xFC"
    "ft A_Orvalek.orv im aktuellen Verzeichnis so, wie orvexport die Datei liest:\n"
    "f\xFCr jeden Monat des Wegs, ob Summe und Sozialanteil gelesen werden und, wenn\n"
    "nicht, warum; wo der Weg endet und warum; welche Abschnitte er nicht erreicht.\n"
    "Schreibt keine Datei.\n"
    "\n"
    "  --tsv       eine Zeile je Monat und Schl\xFCssel, durch Tabulatoren getrennt:\n"
    "              monat, schluessel, status, text\n"
    "  --help      diese Hilfe\n"
    "  --version   die Version\n"
    "\n"
    "Exit-Status: 0, wenn jeder Wert gelesen wird; 2, wenn Werte fehlen; 1 nach\n"
    "einem Fehler, mit dem auch orvexport abbricht (Bericht auf der\n"
    "Standardfehlerausgabe); 64 bei falschem Aufruf.\n";

// Taken as main gets them; read only once failures can be reported, since
// even a list of them needs memory.
int g_argc = 0;
char** g_argv = nullptr;
int g_status = 0;

std::string Encoded(std::string_view text) {
  std::string encoded(text.size() * 3, '\0');
  encoded.resize(orv::platform::EncodeForConsole(text.data(), text.size(), encoded.data(), encoded.size()));
  return encoded;
}

// A reader that has gone away (orvcheck | head) has all it wants: that is
// no failure. Any other failed write is one.
void WriteStandardOutput(std::string_view text) {
  const std::string encoded = Encoded(text);
  if (orv::platform::WriteStandardOutput(encoded.data(), encoded.size()) != orv::platform::OutputResult::Failed) return;
  orv::Raise(orv::EInOutError(orv::IOErrorMessage(kWriteFault), kWriteFault));
}

struct Request {
  enum Kind { Check, Help, Version, Wrong } kind = Check;
  bool tsv = false;
  std::string_view wrong;  // the argument not understood
};

Request RequestOf(const std::vector<std::string_view>& arguments) {
  Request request;
  for (const std::string_view argument : arguments) {
    if (argument == "--help") return {Request::Help, false, {}};
    if (argument == "--version") return {Request::Version, false, {}};
    if (argument != "--tsv") return {Request::Wrong, false, argument};
    request.tsv = true;
  }
  return request;
}

void Check(bool tsv) {
  const char separator = orv::platform::DecimalSeparator();
  const std::string fileName = "A_Orvalek.orv";
  // Without a file the run reads an empty settings object and writes empty
  // series; a file that cannot be examined is the settings object's to report.
  const orv::platform::EntryKind entry = orv::platform::LookUpEntry(fileName).kind;
  if (entry == orv::platform::EntryKind::Missing || entry == orv::platform::EntryKind::Directory) {
    if (tsv)
      WriteStandardOutput(orv::check::FormatTsv({}));
    else if (entry == orv::platform::EntryKind::Directory)
      WriteStandardOutput(fileName + " ist ein Verzeichnis: orvexport schreibt leere Reihen\n");
    else
      WriteStandardOutput("Keine Datei " + fileName +
                          " im aktuellen Verzeichnis: orvexport schreibt leere Reihen\n");
    return;
  }
  const orv::TMemIniFile settings(fileName);
  const orv::check::WalkReport report = orv::check::WalkMonths(settings, separator);
  WriteStandardOutput(tsv ? orv::check::FormatTsv(report) : orv::check::FormatText(report, separator));
  // The run would end here, and so does the check, with the run's report.
  if (report.failure) std::rethrow_exception(report.failure);
  if (report.ValuesRead() != report.ValuesWalked()) g_status = kSomeValuesMissing;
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
      const std::string message = Encoded("orvcheck: unbekanntes Argument '" + std::string(request.wrong) +
                                          "'\nAufruf: orvcheck [--tsv] | --help | --version\n");
      orv::platform::WriteStandardError(message.data(), message.size());
      g_status = kUsageError;
      return;
    }
    case Request::Check:
      Check(request.tsv);
      return;
  }
}

}  // namespace

// Reads the settings file as orvexport does and reports on standard output
// what becomes of each value; writes no file.
int main(int argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  const int status = orv::CatchUnhandledFailure(Run, orv::ShutDown);
  return status != 0 ? status : g_status;
}
