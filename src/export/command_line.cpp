/*
 * Decides from the arguments whether the program exports or only answers, and prints the answer.
 * The texts are kept in Windows-1252 with "\n" line ends; WriteText turns them into the system's
 * line ends and the console's character set before a single write to standard output.
 */
#include "export/command_line.h"

#include <string>
#include <string_view>

#include "failure/failure.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "series/io_check.h"

namespace orv {
namespace {

// The run-time library's code for a write that failed.
constexpr int32_t kWriteFault = 101;

// In Windows-1252, the program's character set.
const char* const kUsage =
    "Aufruf: orvexport\n"
    "        orvexport --help | --version\n"
    "\n"
    "Liest die Einstellungsdatei A_Orvalek.orv im aktuellen Ordner und schreibt\n"
    "die Reihen OrvA.dat (Summen) und OrvB.dat (Sozialanteile) in denselben\n"
    "Ordner. Es fragt nichts, und ein fehlerfreier Lauf gibt nichts aus.\n"
    "Andere Argumente beachtet es nicht.\n"
    "\n"
    "  --help      diese Hilfe (unter Windows auch /?)\n"
    "  --version   die Version\n"
    "\n"
    "R\xFC"
    "ckgabewert: 0, wenn beide Reihen vollst\xE4ndig sind; 1 nach einem\n"
    "Fehlerbericht auf der Standardfehlerausgabe.\n"
    "Welcher Wert fehlt und warum, zeigt orvcheck.\n";

const char* const kVersion = "orvexport " ORV_VERSION "\n";

void WriteText(std::string_view text) {
  const std::string_view lineEnd = platform::TextLineEnd();
  std::string ended;
  for (const char c : text) {
    if (c == '\n')
      ended += lineEnd;
    else
      ended += c;
  }
  // UTF-8 takes at most three bytes for a character of Windows-1252.
  std::string encoded(ended.size() * 3, '\0');
  // The buffer is sized for the worst case first, then cut to the length EncodeForConsole returns.
  encoded.resize(platform::EncodeForConsole(ended.data(), ended.size(), encoded.data(), encoded.size()));
  // Only Failed raises; a result of another kind passes silently.
  if (platform::WriteStandardOutput(encoded.data(), encoded.size()) == platform::OutputResult::Failed)
    Raise(EInOutError(IOErrorMessage(kWriteFault), kWriteFault));
}

}  // namespace

ExportRequest RequestOf(int argc, const char* const* argv) {
  // Starts at 1 to skip the program's name. The first match decides, so "--version --help" gives
  // Version.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || platform::IsSystemHelpSwitch(argument)) return ExportRequest::Usage;
    if (argument == "--version") return ExportRequest::Version;
  }
  return ExportRequest::Export;
}

void AnswerRequest(ExportRequest request) {
  // Any request but Version prints the usage, so Export must not be passed in.
  WriteText(request == ExportRequest::Version ? kVersion : kUsage);
}

}  // namespace orv
