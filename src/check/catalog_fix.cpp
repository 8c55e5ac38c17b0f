// The texts of orvcheck --korrigieren.
#include <string>

#include "check/catalog.h"
#include "check/shown.h"

namespace orv::check::text {

std::string FixedValue(std::string_view key, std::string_view old, std::string_view now) {
  return "ge\xE4ndert: " + std::string(key) + "=" + Shown(old) + " ist jetzt " + std::string(key) + "=" +
         Shown(now);
}

std::string FixedBom() { return "ge\xE4ndert: die UTF-8-Signatur (BOM) am Anfang der Datei ist entfernt"; }

std::string FixedHeader(std::string_view header, std::string_view rest) {
  return "ge\xE4ndert: " + Quoted(rest) + " hinter " + Shown(header) + " steht jetzt in einer eigenen Zeile";
}

// The text ends its own line because Fix in check_main.cpp appends it to the formatted findings,
// one for each change counted here.
std::string FixWritten(size_t changes, std::string_view backup) {
  return (changes == 1 ? std::string("1 \xC4nderung") : Number(changes) + " \xC4nderungen") +
         " geschrieben; die Datei, wie sie war, liegt als " + std::string(backup) + " daneben\n";
}

// Written when the list of changes is empty; Fix then still returns true, and the file is checked
// again as usual.
std::string FixNothing() {
  return "Nichts ge\xE4ndert: keine Korrektur ist eindeutig, die Datei bleibt, wie sie ist\n";
}

std::string FixFailed(std::string_view file, std::string_view step, std::string_view systemText) {
  std::string what;
  // A changed file is no system error, so this case returns without systemText. It asks for a new
  // check because the corrections were worked out from the text read earlier.
  if (step == "changed")
    return "orvcheck: " + std::string(file) +
           " bleibt, wie sie war: sie hat sich ge\xE4ndert, w\xE4hrend orvcheck sie las; pr\xFC"
           "fen Sie sie erneut\n";
  // The step says how far the replacement got. Any name other than "write" and "backup" is taken
  // as the last step, putting the new file in place.
  if (step == "write")
    what = "die neue Datei " + std::string(file) + ".neu l\xE4sst sich nicht schreiben";
  else if (step == "backup")
    what = "die Sicherung " + std::string(file) + ".bak l\xE4sst sich nicht anlegen";
  else
    what = "die neue Datei l\xE4sst sich nicht an ihre Stelle setzen";
  return "orvcheck: " + std::string(file) + " bleibt, wie sie war: " + what + " (" + std::string(systemText) +
         ")\n";
}

}  // namespace orv::check::text
