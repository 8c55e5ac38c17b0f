#include "platform/posix/user_locale.h"

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orv::platform {
namespace {

// About what loading a locale or a converter asks for at once.
constexpr size_t kLoadSize = size_t{1} << 20;

constexpr const char* kLocaleDirectory = "/usr/lib/locale";

bool IsDirectory(std::string_view directory, std::string_view name) {
  char path[512];
  if (directory.size() + name.size() + 2 > sizeof path) return false;
  std::memcpy(path, directory.data(), directory.size());
  path[directory.size()] = '/';
  std::memcpy(path + directory.size() + 1, name.data(), name.size());
  path[directory.size() + 1 + name.size()] = '\0';
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the archive of compiled locales lists the name among its names,
// which it keeps as texts ended by a byte 0.
bool InArchive(std::string_view name) {
  const int fd = ::open("/usr/lib/locale/locale-archive", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  void* data = MAP_FAILED;
  if (::fstat(fd, &info) == 0 && info.st_size > 0)
    data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (data == MAP_FAILED) return false;
  char needle[258];
  bool found = false;
  if (name.size() + 2 <= sizeof needle) {
    needle[0] = '\0';
    std::memcpy(needle + 1, name.data(), name.size());
    needle[name.size() + 1] = '\0';
    found = ::memmem(data, static_cast<size_t>(info.st_size), needle, name.size() + 2) != nullptr;
  }
  ::munmap(data, static_cast<size_t>(info.st_size));
  return found;
}

}  // namespace

std::string_view LocaleNameFor(const char* category, const char** variableFound) {
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      if (variableFound != nullptr) *variableFound = variable;
      return value;
    }
  }
  if (variableFound != nullptr) *variableFound = nullptr;
  return "C";
}

// Asked of a locale only when loading it failed: the C library then
// remembers the failure, so a locale it could not load for want of memory
// stays unloadable for the whole run, and reads as not installed. Names
// that are aliases are not followed.
bool LocaleIsInstalled(std::string_view name) {
  if (name == "C" || name == "POSIX") return true;
  const NameParts p = SplitLocaleName(name);
  char filed[256];
  size_t n = 0;
  const auto append = [&](std::string_view part) {
    if (n + part.size() < sizeof filed) {
      std::memcpy(filed + n, part.data(), part.size());
      n += part.size();
    }
  };
  append(p.language);
  if (!p.territory.empty()) {
    append("_");
    append(p.territory);
  }
  if (p.normal[0] != '\0') {
    append(".");
    append(p.normal);
  }
  if (!p.modifier.empty()) {
    append("@");
    append(p.modifier);
  }
  for (const std::string_view candidate : {name, std::string_view(filed, n)}) {
    const char* paths = std::getenv("LOCPATH");
    if (paths != nullptr && paths[0] != '\0') {
      for (std::string_view rest = paths; !rest.empty();) {
        const size_t colon = rest.find(':');
        if (IsDirectory(rest.substr(0, colon), candidate)) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      }
      continue;
    }
    if (IsDirectory(kLocaleDirectory, candidate) || InArchive(candidate)) return true;
  }
  return false;
}

NameParts SplitLocaleName(std::string_view name) {
  NameParts p;
  const size_t at = name.find('@');
  if (at != std::string_view::npos) {
    p.modifier = name.substr(at + 1);
    name = name.substr(0, at);
  }
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    p.codeset = name.substr(dot + 1);
    name = name.substr(0, dot);
  }
  const size_t underscore = name.find('_');
  if (underscore != std::string_view::npos) {
    p.territory = name.substr(underscore + 1);
    name = name.substr(0, underscore);
  }
  p.language = name;
  size_t n = 0;
  bool digitsOnly = true;
  for (const char c : p.codeset) {
    const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z', digit = c >= '0' && c <= '9';
    if ((letter || digit) && n + 4 < sizeof p.normal)
      p.normal[n++] = letter ? static_cast<char>(c | 0x20) : c;
    digitsOnly = digitsOnly && !letter;
  }
  if (digitsOnly && n > 0) {  // "8859-1" is known as "iso88591"
    std::memmove(p.normal + 3, p.normal, n);
    std::memcpy(p.normal, "iso", 3);
  }
  return p;
}

// The C library reports a converter that it could not load for want of
// memory as one it does not have (EINVAL). A request for as much memory as
// such a load takes tells the two apart.
bool MemoryIsShort(int error) {
  if (error == ENOMEM) return true;
  void* probe = std::malloc(kLoadSize);
  if (probe == nullptr) return true;
  std::free(probe);
  return false;
}

// The C library reports a locale that it could not load for want of memory
// as one that is not there (ENOENT).
locale_t OpenUserLocale(int mask, const char* category, bool& memoryShort) {
  memoryShort = false;
  locale_t locale = ::newlocale(mask, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr))
    memoryShort = errno == ENOMEM || LocaleIsInstalled(LocaleNameFor(category));
  return locale;
}

}  // namespace orv::platform
