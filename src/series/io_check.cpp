/*
 * Gives the texts of I/O error codes and raises a thread's pending code as EInOutError.
 */
#include "series/io_check.h"

#include "failure/failure.h"

namespace orv {

thread_local int32_t PendingIOCode = 0;

std::string IOErrorMessage(int32_t code) {
  switch (code) {
    case 2:
      return "Datei nicht gefunden";
    case 3:
      return "Ung\xFCltiger Dateiname";
    case 4:
      // Split, since a hex escape takes in every hex digit after it, here both f's.
      return "Zu viele ge\xF6"
             "ffnete Dateien";
    case 5:
      return "Dateizugriff verweigert";
    case 100:
      return "Versuch hinter dem Dateiende zu lesen";
    case 101:
      return "Zu wenig Speicherplatz";
    case 106:
      return "Ung\xFCltige numerische Eingabe";
    default:
      return "E/A-Fehler " + std::to_string(code);
  }
}

void RaisePendingIO() {
  const int32_t code = PendingIOCode;
  // Cleared first, as Raise does not return.
  PendingIOCode = 0;
  Raise(EInOutError(IOErrorMessage(code), code));
}

}  // namespace orv
