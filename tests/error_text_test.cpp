#include <gtest/gtest.h>
#include <locale.h>
#include <string.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "support/locale_scope.h"

namespace orv {
namespace {

// The system's texts come in the user's language and keep its characters,
// in Windows-1252 whatever the locale's character set.
TEST(ErrorText, InTheUsersLanguage) {
  // "\xE9" "e": a hexadecimal escape would take the "e" in.
  const char* const kRefusedInFrench =
      "Permission non accord\xE9"
      "e";
  const struct {
    const char* locale;
    std::string language;  // LANGUAGE, the list of preferred languages
    int error;
    const char* text;
  } cases[] = {
      {"de_DE.UTF-8", "", ENXIO, "Kein passendes Ger\xE4t bzw. keine passende Adresse gefunden"},
      {"de_DE.ISO-8859-1", "", ENXIO, "Kein passendes Ger\xE4t bzw. keine passende Adresse gefunden"},
      {"de_DE.UTF-8", "", EACCES, "Keine Berechtigung"},
      {"C", "", ENXIO, "No such device or address"},
      {"C", "de", ENXIO, "No such device or address"},  // the plain locale has no language
      {"xx_NOWHERE", "", EACCES, "Permission denied"},
      {"de_DE.UTF-8", "xx:fr", EACCES, kRefusedInFrench},
      {"de_DE.UTF-8", "C:fr", EACCES, "Permission denied"},
      {"de_DE.UTF-8", "POSIX:fr", EACCES, "Permission denied"},
      {"de_DE.UTF-8", "::fr", EACCES, kRefusedInFrench},
      {"de_DE.UTF-8", "xx:yy", EACCES, "Permission denied"},  // no language listed has it
      {"de_DE.UTF-8", "fr_FR.utf8@euro", EACCES, kRefusedInFrench},
      // A name too long for a catalog's path is passed over.
      {"de_DE.UTF-8", std::string(600, 'x') + ":fr", EACCES, kRefusedInFrench},
      {"POSIX", "", ENXIO, "No such device or address"},
      // A catalog in ASCII is one in UTF-8; one that lacks the text is passed over.
      {"de_DE.UTF-8", "en_GB", ECANCELED, "Operation cancelled"},
      {"de_DE.UTF-8", "rw:fr", EACCES, kRefusedInFrench},
      {"de_DE.UTF-8", "", 4321, "Unbekannter Fehler 4321"},
      {"C", "", 4321, "Unknown error 4321"},
  };
  for (const auto& c : cases) {
    ::setenv("LANGUAGE", c.language.c_str(), 1);
    testing::LocaleScope scope(c.locale);
    EXPECT_EQ(platform::ErrorText(c.error), c.text)
        << c.locale << " " << c.language.substr(0, 40) << " " << c.error;
  }
  ::unsetenv("LANGUAGE");
}

// The C library's own texts for every error number it knows, in the
// locale's language, converted to Windows-1252.
TEST(ErrorText, AsTheCLibraryGivesThem) {
  for (const char* name : {"de_DE.UTF-8", "C"}) {
    testing::LocaleScope scope(name);
    const locale_t locale =
        ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    ASSERT_NE(locale, static_cast<locale_t>(nullptr)) << name;
    for (int error = 1; error < 134; ++error)
      EXPECT_EQ(platform::ErrorText(error), platform::FromSystemText(::strerror_l(error, locale)))
          << name << " " << error;
    ::freelocale(locale);
  }
}

}  // namespace
}  // namespace orv
