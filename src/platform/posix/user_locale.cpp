#include "platform/posix/user_locale.h"

#include <cerrno>
#include <cstdlib>

namespace orv::platform {
namespace {

// About what loading a locale or a converter asks for at once.
constexpr size_t kLoadSize = size_t{1} << 20;

}  // namespace

// glibc reports a locale or a converter that it could not load for want of
// memory as one that is not there (ENOENT, EINVAL). So a query that fails
// is asked once more, and if it fails again a request for as much memory
// as such a load takes tells a shortage from a locale that is not
// installed.
bool MemoryIsShort(int error) {
  if (error == ENOMEM) return true;
  void* probe = std::malloc(kLoadSize);
  if (probe == nullptr) return true;
  std::free(probe);
  return false;
}

locale_t OpenUserLocale(int mask, bool& memoryShort) {
  memoryShort = false;
  locale_t locale = ::newlocale(mask, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr) && errno != ENOMEM)
    locale = ::newlocale(mask, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) memoryShort = MemoryIsShort(errno);
  return locale;
}

}  // namespace orv::platform
