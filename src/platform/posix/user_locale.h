#pragma once

#include <locale.h>

#include <string>
#include <string_view>

namespace orv::platform {

// The user's locale for the categories of mask, as the environment names
// it; null when it cannot be had. memoryShort tells whether the reason was
// a want of memory rather than a locale that is not installed.
locale_t OpenUserLocale(int mask, bool& memoryShort);

// Whether a query of the system that failed with error failed for want of
// memory.
bool MemoryIsShort(int error);

// Converts a UTF-8 text to Windows-1252; a character the code page lacks,
// or a malformed byte, becomes "?".
std::string FromUtf8(std::string_view text);

// Notes the user's language for the system's messages; false when the
// system lacked the memory to tell it.
bool ReadMessagesLocale();

}  // namespace orv::platform
