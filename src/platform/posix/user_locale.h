#pragma once

#include <locale.h>

#include <string_view>

namespace orv::platform {

// A locale or language name split as language_territory.codeset@modifier.
struct NameParts {
  std::string_view language, territory, codeset, modifier;
  char normal[32] = {};  // the codeset as the C library files it: "utf8", "iso88591"
};
NameParts SplitLocaleName(std::string_view name);

// The user's locale for one category (mask LC_NUMERIC_MASK, name
// "LC_NUMERIC"), as the environment names it; null when it cannot be had.
// memoryShort tells whether the reason was a want of memory rather than a
// locale that is not installed.
locale_t OpenUserLocale(int mask, const char* category, bool& memoryShort);

// The name the environment gives the locale of a category, read as the C
// library reads it, and the variable that gives it; "C" and no variable
// when none does.
std::string_view LocaleNameFor(const char* category, const char** variable = nullptr);

// Whether the system has the locale of that name (see the definition for
// what is not followed).
bool LocaleIsInstalled(std::string_view name);

// Whether a query of the system that failed with error failed for want of
// memory.
bool MemoryIsShort(int error);

// Notes the user's language for the system's messages; false when the
// system lacked the memory to tell it.
bool ReadMessagesLocale();

}  // namespace orv::platform
