#include <gtest/gtest.h>

#include <string>

#include "settings/capital_form.h"
#include "settings/ini_file.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

// Monat118412 and Monat173505 share the 27 bits of the hash of their
// capital forms that the index keeps, so the index finds both under one
// hash and must tell them apart by name.
TEST(IniFileIndex, SectionsWhoseNamesShareAHashStayApart) {
  const CapitalForm& capitals = CapitalForm::Platform();
  ASSERT_EQ(capitals.Hash("Monat118412") >> 5, capitals.Hash("MONAT173505") >> 5);
  testing::TempDir dir;
  const struct {
    const char* content;
    bool firstHasEntries, secondHasEntries;
  } cases[] = {
      {"[Monat118412]\nSumme=1\n[Monat173505]\nSumme=2\n", true, true},
      {"[Monat173505]\nSumme=2\n[Monat118412]\nSumme=1\n", true, true},
      {"[Monat118412]\n[Monat173505]\nSumme=2\n", false, true},
      {"[Monat118412]\nSumme=1\n[monat173505]\n", true, false},
  };
  for (const auto& c : cases) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), c.content);
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    EXPECT_EQ(ini.HasSection("Monat118412"), c.firstHasEntries) << c.content;
    EXPECT_EQ(ini.HasSection("MONAT173505"), c.secondHasEntries) << c.content;
    EXPECT_EQ(ini.ReadText("monat118412", "Summe", "none"), c.firstHasEntries ? "1" : "none") << c.content;
    EXPECT_EQ(ini.ReadText("Monat173505", "Summe", "none"), c.secondHasEntries ? "2" : "none") << c.content;
    EXPECT_FALSE(ini.HasSection("Monat118413")) << c.content;
  }
}

}  // namespace
}  // namespace orv
