#include <gtest/gtest.h>

#include <string>

#include "settings/ini_file.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

// Monat562789 and Monat779192 share the 32-bit FNV-1a hash of their capital
// forms (0x9E1768CB), so the section index finds both under one hash and
// must tell them apart by name.
TEST(IniFileIndex, SectionsWhoseNamesShareAHashStayApart) {
  testing::TempDir dir;
  const struct {
    const char* content;
    bool firstHasEntries, secondHasEntries;
  } cases[] = {
      {"[Monat562789]\nSumme=1\n[Monat779192]\nSumme=2\n", true, true},
      {"[Monat779192]\nSumme=2\n[Monat562789]\nSumme=1\n", true, true},
      {"[Monat562789]\n[Monat779192]\nSumme=2\n", false, true},
      {"[Monat562789]\nSumme=1\n[monat779192]\n", true, false},
  };
  for (const auto& c : cases) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), c.content);
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    EXPECT_EQ(ini.HasSection("Monat562789"), c.firstHasEntries) << c.content;
    EXPECT_EQ(ini.HasSection("MONAT779192"), c.secondHasEntries) << c.content;
    EXPECT_EQ(ini.ReadText("monat562789", "Summe", "none"), c.firstHasEntries ? "1" : "none") << c.content;
    EXPECT_EQ(ini.ReadText("Monat779192", "Summe", "none"), c.secondHasEntries ? "2" : "none") << c.content;
    EXPECT_FALSE(ini.HasSection("Monat562790")) << c.content;
  }
}

}  // namespace
}  // namespace orv
