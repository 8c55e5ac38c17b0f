#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class ReplaceFileTest : public ::testing::Test {
 protected:
  std::string File() const { return dir_.File("A_Orvalek.orv"); }
  std::string Backup() const { return dir_.File("A_Orvalek.orv.bak"); }
  std::string Fresh() const { return dir_.File("A_Orvalek.orv.neu"); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

  TempDir dir_;
};

TEST_F(ReplaceFileTest, TheNewBytesTakeThePlaceAndTheOldAreKept) {
  WriteFile(File(), "[Startdaten]\r\nalt\r\n");
  WriteFile(Backup(), "eine fr\xFChere Sicherung");
  const platform::Replaced replaced =
      platform::ReplaceFileKeepingBackup(File(), Backup(), std::string("neu\0\xFF", 5));
  EXPECT_EQ(replaced.error, 0) << replaced.step;
  EXPECT_EQ(ReadFile(File()), std::string("neu\0\xFF", 5));
  EXPECT_EQ(ReadFile(Backup()), "[Startdaten]\r\nalt\r\n");
  EXPECT_FALSE(Exists(Fresh()));
}

// Whichever step fails, the file is as it was and no new file is left.
TEST_F(ReplaceFileTest, AFailedStepLosesNothing) {
  const struct {
    const char* name;
    bool userFileBeside;  // a file of the new file's name, which is the user's
    bool backupIsDirectory;
    const char* step;
  } cases[] = {
      {"a file of the new name is there", true, false, "write"},
      {"the backup cannot be written", false, true, "backup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(File(), "alt");
    std::filesystem::remove_all(Backup());
    std::filesystem::remove_all(Fresh());
    if (c.userFileBeside) WriteFile(Fresh(), "des Nutzers");
    if (c.backupIsDirectory) {
      std::filesystem::create_directory(Backup());
      WriteFile(Backup() + "/darin", "x");
    }
    const platform::Replaced replaced = platform::ReplaceFileKeepingBackup(File(), Backup(), "neu");
    EXPECT_NE(replaced.error, 0);
    EXPECT_STREQ(replaced.step, c.step);
    EXPECT_EQ(ReadFile(File()), "alt");
    EXPECT_EQ(c.userFileBeside ? ReadFile(Fresh()) : std::string(Exists(Fresh()) ? "left" : ""),
              c.userFileBeside ? "des Nutzers" : "");
  }
}

// A folder has no second name, and reads as no bytes; the new file cannot
// take its place, and is taken away again. Windows already refuses the
// folder its backup, other systems only the replacing.
TEST_F(ReplaceFileTest, AFolderOfTheNameStaysAndNoNewFileIsLeft) {
  std::filesystem::create_directory(File());
  WriteFile(File() + "/darin", "x");
  const platform::Replaced replaced = platform::ReplaceFileKeepingBackup(File(), Backup(), "neu");
  EXPECT_NE(replaced.error, 0);
  EXPECT_TRUE(std::string_view(replaced.step) == "replace" || std::string_view(replaced.step) == "backup")
      << replaced.step;
  EXPECT_EQ(ReadFile(File() + "/darin"), "x");
  EXPECT_FALSE(Exists(Fresh()));
}

TEST_F(ReplaceFileTest, AMissingFileIsNotMade) {
  const platform::Replaced replaced = platform::ReplaceFileKeepingBackup(File(), Backup(), "neu");
  EXPECT_NE(replaced.error, 0);
  EXPECT_FALSE(Exists(File()));
  EXPECT_FALSE(Exists(Backup()));
  EXPECT_FALSE(Exists(Fresh()));
}

}  // namespace
}  // namespace orv
