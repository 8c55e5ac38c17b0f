#include <windows.h>

#include "platform/platform.h"
#include "support/locale_scope.h"

namespace orv::testing {

// The program reads the locale of its thread, so the scope sets that one:
// German for a German locale name, US English for any other.
LocaleScope::LocaleScope(const std::string& name) : saved_(::GetThreadLocale()) {
  const LANGID language = name.rfind("de_DE", 0) == 0 ? MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)
                                                      : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  ::SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
  platform::ReadUserLocale();
}

LocaleScope::~LocaleScope() {
  ::SetThreadLocale(static_cast<LCID>(saved_));
  platform::ReadUserLocale();
}

}  // namespace orv::testing
