// The system's error texts in the user's language, read from the C
// library's message catalog without its gettext: that one allocates as it
// goes and fails by crashing when memory is short, which is when a failure
// report may need a text. The catalog is mapped, not read, and searched in
// place, so a text costs no memory from the heap until it is copied out.

#include <fcntl.h>
#include <langinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/windows1252.h"
#include "platform/platform.h"
#include "platform/posix/user_locale.h"

namespace orv::platform {
namespace {

constexpr const char* kCatalogDirectory = "/usr/share/locale";
constexpr const char* kCatalogFile = "/LC_MESSAGES/libc.mo";

// The name of the locale of the user's messages; "C" when it names none or
// one that is not installed.
char g_messagesLocale[256] = "C";

// A catalog in the GNU message-object form, mapped read-only.
class Catalog {
 public:
  explicit Catalog(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 28) {
      void* at = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(at);
        size_ = static_cast<size_t>(info.st_size);
      }
    }
    ::close(fd);
    if (data_ == nullptr) return;
    const uint32_t magic = Word(0);
    swapped_ = magic == 0xDE120495u;
    if ((magic != 0x950412DEu && !swapped_) || (Word(4) >> 16) > 1) Unmap();
  }
  ~Catalog() { Unmap(); }
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // The translation of message, if the catalog has one in UTF-8.
  bool Find(std::string_view message, std::string_view& translation) const {
    if (data_ == nullptr) return false;
    std::string_view header;
    if (!Lookup("", header) || !ReadsAsUtf8(header)) return false;
    return Lookup(message, translation) && !translation.empty();
  }

 private:
  uint32_t Word(size_t at) const {
    if (at > size_ - 4) return 0;
    uint32_t w;
    std::memcpy(&w, data_ + at, 4);
    if (!swapped_) return w;
    return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
  }
  // The string of table entry i, checked to lie inside the file.
  bool Entry(uint32_t table, uint32_t i, std::string_view& text) const {
    const size_t at = size_t{table} + 8 * size_t{i};
    if (at > size_ - 8) return false;
    const size_t length = Word(at), offset = Word(at + 4);
    if (offset > size_ || length > size_ - offset) return false;
    text = std::string_view(reinterpret_cast<const char*>(data_ + offset), length);
    return true;
  }
  bool Lookup(std::string_view message, std::string_view& translation) const {
    const uint32_t count = Word(8), originals = Word(12), translations = Word(16);
    for (uint32_t i = 0; i < count; ++i) {
      std::string_view original;
      if (!Entry(originals, i, original)) return false;
      if (original == message) return Entry(translations, i, translation);
    }
    return false;
  }
  static char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
  // A catalog in ASCII, such as the British English one, is one in UTF-8.
  static bool ReadsAsUtf8(std::string_view header) {
    const size_t at = header.find("charset=");
    if (at == std::string_view::npos) return false;
    std::string_view name = header.substr(at + 8);
    name = name.substr(0, name.find('\n'));
    for (const std::string_view utf8 : {"UTF-8", "US-ASCII", "ASCII", "ANSI_X3.4-1968"}) {
      if (name.size() == utf8.size() &&
          std::equal(name.begin(), name.end(), utf8.begin(),
                     [](char a, char b) { return AsciiLower(a) == AsciiLower(b); }))
        return true;
    }
    return false;
  }
  void Unmap() {
    if (data_ != nullptr) ::munmap(const_cast<unsigned char*>(data_), size_);
    data_ = nullptr;
  }

  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool swapped_ = false;
};

class PathText {
 public:
  void Append(std::string_view part) {
    if (part.size() >= sizeof text_ - length_) {
      overflow_ = true;
      return;
    }
    std::memcpy(text_ + length_, part.data(), part.size());
    length_ += part.size();
    text_[length_] = '\0';
  }
  const char* Text() const { return overflow_ ? nullptr : text_; }

 private:
  char text_[512] = {};
  size_t length_ = 0;
  bool overflow_ = false;
};

// Looks for the message in the catalogs of one language, from the most
// particular form of its name to the language alone, in the C library's
// order, and gives its text in Windows-1252.
bool Translate(std::string_view language, std::string_view message, std::string& text) {
  enum { kNormal = 1, kCodeset = 2, kTerritory = 4, kModifier = 8 };
  const NameParts p = SplitLocaleName(language);
  const std::string_view normal(p.normal);
  int parts = 0;
  if (!p.territory.empty()) parts |= kTerritory;
  if (!p.codeset.empty()) parts |= kCodeset;
  if (!normal.empty() && normal != p.codeset) parts |= kNormal;
  if (!p.modifier.empty()) parts |= kModifier;
  for (int form = parts; form >= 0; --form) {
    if ((form & ~parts) != 0 || ((form & kCodeset) && (form & kNormal))) continue;
    PathText path;
    path.Append(kCatalogDirectory);
    path.Append("/");
    path.Append(p.language);
    if (form & kTerritory) {
      path.Append("_");
      path.Append(p.territory);
    }
    if (form & kCodeset) {
      path.Append(".");
      path.Append(p.codeset);
    }
    if (form & kNormal) {
      path.Append(".");
      path.Append(normal);
    }
    if (form & kModifier) {
      path.Append("@");
      path.Append(p.modifier);
    }
    path.Append(kCatalogFile);
    if (path.Text() == nullptr) continue;
    const Catalog catalog(path.Text());
    std::string_view translation;
    if (catalog.Find(message, translation)) {
      text = base::Utf8ToWindows1252(translation);
      return true;
    }
  }
  return false;
}

// The message in the first language of the user's that has it.
bool Translate(std::string_view message, std::string& text) {
  const std::string_view locale(g_messagesLocale);
  if (locale == "C" || locale == "POSIX") return false;
  const char* preferred = std::getenv("LANGUAGE");
  std::string_view languages = preferred != nullptr && preferred[0] != '\0' ? preferred : locale;
  while (!languages.empty()) {
    const size_t colon = languages.find(':');
    const std::string_view language = languages.substr(0, colon);
    languages = colon == std::string_view::npos ? std::string_view() : languages.substr(colon + 1);
    if (language == "C" || language == "POSIX") return false;
    if (!language.empty() && Translate(language, message, text)) return true;
  }
  return false;
}

}  // namespace

bool ReadMessagesLocale() {
  std::strcpy(g_messagesLocale, "C");
  bool memoryShort = false;
  locale_t messages = OpenUserLocale(LC_MESSAGES_MASK, "LC_MESSAGES", memoryShort);
  if (memoryShort) return false;
  if (messages != static_cast<locale_t>(nullptr)) {
    const char* name = ::nl_langinfo_l(_NL_LOCALE_NAME(LC_MESSAGES), messages);
    if (name != nullptr && std::strlen(name) < sizeof g_messagesLocale) std::strcpy(g_messagesLocale, name);
    ::freelocale(messages);
  }
  return true;
}

std::string ErrorText(SystemError error) {
  const char* english = ::strerrordesc_np(error);
  const std::string_view message = english != nullptr ? english : "Unknown error ";
  std::string text;
  if (!Translate(message, text)) text = message;
  if (english == nullptr) text += std::to_string(error);
  return text;
}

}  // namespace orv::platform
