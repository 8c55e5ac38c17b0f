#pragma once

#include <cstdint>
#include <string>

namespace orv::check {

// A German name for a character that a reader may not see or may take for
// another, with its code point: "geschütztes Leerzeichen (U+00A0)",
// "typografisches Anführungszeichen „ (U+201E)", "Tabulator". In
// Windows-1252; the character itself is shown only where that code page
// has it and it can be seen.
std::string CharacterName(uint32_t codePoint);

// "U+00A0": the code point as it is written in the Unicode tables.
std::string CodePointText(uint32_t codePoint);

}  // namespace orv::check
