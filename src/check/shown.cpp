/*
 * Turns file text into the Windows-1252 text the program shows, and reads single characters from
 * it. Shown follows one shared flag, false until ShowFileTextAsUtf8 sets it, so the flag has to be
 * set before any text is shown; CharacterAt goes by its own argument.
 */
#include "check/shown.h"

#include <cstdint>

#include "base/windows1252.h"

namespace orv::check {
namespace {

bool g_utf8 = false;

}  // namespace

size_t FirstUtf8Sequence(std::string_view text) {
  size_t first = std::string_view::npos;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t length = base::Utf8SequenceAt(text, i, cp);
    // One malformed byte voids an earlier find as well.
    if (length == 0) return std::string_view::npos;
    if (length > 1 && first == std::string_view::npos) first = i;
    i += length;
  }
  return first;
}

std::string Utf8ToWindows1252(std::string_view text) { return base::Utf8ToWindows1252(text); }

void ShowFileTextAsUtf8(bool utf8) { g_utf8 = utf8; }
bool FileTextIsUtf8() { return g_utf8; }

std::string Shown(std::string_view fileText) {
  return g_utf8 ? Utf8ToWindows1252(fileText) : std::string(fileText);
}

FileCharacter CharacterAt(std::string_view text, size_t at, bool utf8) {
  if (utf8) {
    uint32_t cp = 0;
    const size_t length = base::Utf8SequenceAt(text, at, cp);
    if (length != 0) return {cp, length};
    return {0xFFFD, 1};
  }
  const uint32_t cp = base::Windows1252CodePoint(static_cast<unsigned char>(text[at]));
  // A code point 0 means no character, except for byte 0 itself.
  return {cp != 0 || text[at] == '\0' ? cp : 0xFFFDu, 1};
}

}  // namespace orv::check
