/*
 * Tells which environment variable names the number locale and whether that locale is missing.
 * Both functions test a name by loading it for LC_NUMERIC and freeing it again, so the program's
 * current locale stays as it is.
 */
#include "platform/number_locale.h"

#include <locale.h>

#include <cerrno>

#include "platform/posix/user_locale.h"

namespace orv::platform {

NumberLocale DescribeNumberLocale() {
  NumberLocale described;
  const char* variable = nullptr;
  const std::string_view name = LocaleNameFor("LC_NUMERIC", &variable);
  if (variable == nullptr) return described;
  described.variable = variable;
  described.name = std::string(name);
  const locale_t locale =
      ::newlocale(LC_NUMERIC_MASK, described.name.c_str(), static_cast<locale_t>(nullptr));
  if (locale != static_cast<locale_t>(nullptr)) {
    ::freelocale(locale);
    return described;
  }
  // errno is read first, since the system calls in LocaleIsInstalled may overwrite it.
  described.missing = errno != ENOMEM && !LocaleIsInstalled(name);
  return described;
}

bool HasLocale(std::string_view name) {
  const std::string named(name);
  const locale_t locale = ::newlocale(LC_NUMERIC_MASK, named.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

}  // namespace orv::platform
