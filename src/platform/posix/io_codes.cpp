#include "platform/posix/io_codes.h"

#include <cerrno>

namespace orv::platform {

// How errno values become the program's input/output codes.
//
//   errno                                  code  message
//   ENOENT                                 2     "Datei nicht gefunden"
//   ENAMETOOLONG, ENOTDIR, ELOOP           3     "Ungültiger Dateiname"
//   EMFILE, ENFILE                         4     "Zu viele geöffnete Dateien"
//   EACCES, EPERM, EROFS, EISDIR           5     "Dateizugriff verweigert"
//   any other value e                      e     "E/A-Fehler e", e.g. ENOSPC: 28
//
// Exception: an errno whose number is itself one of the codes with a message
// of their own (ESRCH 3, EINTR 4, EIO 5, ENETDOWN 100, ENETUNREACH 101,
// ENOBUFS 105, EISCONN 106) would read as that message, so it is passed on as
// 1000 + e instead: a failed disk gives "E/A-Fehler 1005", not "access
// denied". EINTR never gets here; interrupted calls are repeated.
int32_t IoCodeFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    default:
      break;
  }
  switch (error) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 100:
    case 101:
    case 105:
    case 106:
      return 1000 + error;
    default:
      return error;
  }
}

}  // namespace orv::platform
