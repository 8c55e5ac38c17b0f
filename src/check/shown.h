#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::check {

// Where the first character of more than one byte starts in a text that is
// UTF-8 throughout; npos when the text holds no such character or is no
// UTF-8 (the program's character set, Windows-1252, reads every byte).
size_t FirstUtf8Sequence(std::string_view text);

// A UTF-8 text in Windows-1252, "?" for a character it lacks.
std::string Utf8ToWindows1252(std::string_view text);

// Texts of a file written in UTF-8 are shown by their UTF-8 characters, so
// that a "€" of the file is shown as "€", not as the three characters its
// bytes are in Windows-1252; a file's texts are otherwise shown as they
// stand. Set once for the file being checked.
void ShowFileTextAsUtf8(bool utf8);
bool FileTextIsUtf8();
std::string Shown(std::string_view fileText);

// The character of a file's text that starts at a byte: its code point and
// how many bytes it takes, read as UTF-8 when utf8 is set, else as
// Windows-1252. A byte that starts no character of either is taken alone,
// with the code point 0xFFFD.
struct FileCharacter {
  uint32_t codePoint = 0;
  size_t length = 1;
};
FileCharacter CharacterAt(std::string_view text, size_t at, bool utf8);

}  // namespace orv::check
