#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "platform/replace_file.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The POSIX cases of replacing a file that only the system can make: a new
// file that cannot be written in full, and a backup that cannot be a second
// name of the file (a file system without hard links, or another one).

// A disk that fills while the new file is written, here by a limit on the
// size of files the process writes: the file, its earlier backup and the
// folder stay as they were, and the part of the new file written is gone.
TEST(ReplaceFilePosix, ANewFileThatCannotBeWrittenInFullLosesNothing) {
  TempDir dir;
  const std::string file = dir.File("A_Orvalek.orv"), backup = file + ".bak";
  WriteFile(file, "alt");
  WriteFile(backup, "eine fr\xFChere Sicherung");
  // Larger than the limit, so that the first write is cut short and the
  // next one fails.
  const std::string bytes(3 * 4096, 'n');

  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = 4096;
  void (*const oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const platform::Replaced replaced = platform::ReplaceFileKeepingBackup(file, backup, bytes);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(replaced.error, EFBIG);
  EXPECT_STREQ(replaced.step, "write");
  EXPECT_EQ(ReadFile(file), "alt");
  EXPECT_EQ(ReadFile(backup), "eine fr\xFChere Sicherung");
  EXPECT_FALSE(std::filesystem::exists(file + ".neu"));
}

// Where the backup cannot be a second name of the file, the old bytes are
// copied to it, with the file's own permissions, and the new ones take the
// file's place.
TEST(ReplaceFilePosix, ABackupOnAnotherFileSystemIsACopy) {
  TempDir dir;
  const std::filesystem::path other = "/dev/shm";
  struct stat here {
  }, there{};
  if (::stat(other.c_str(), &there) != 0 || ::stat(dir.path().c_str(), &here) != 0 ||
      here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at " << other;
  const std::string file = dir.File("A_Orvalek.orv");
  const std::string backup = (other / ("orvtest-" + dir.path().filename().string() + ".bak")).string();
  WriteFile(file, "[Startdaten]\r\nalt\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  WriteFile(backup, "eine fr\xFChere Sicherung");
  struct Removed {
    std::string path;
    ~Removed() { std::filesystem::remove(path); }
  } removed{backup};

  const platform::Replaced replaced = platform::ReplaceFileKeepingBackup(file, backup, "neu");
  EXPECT_EQ(replaced.error, 0) << replaced.step;
  EXPECT_EQ(ReadFile(file), "neu");
  EXPECT_EQ(ReadFile(backup), "[Startdaten]\r\nalt\r\n");
  struct stat copy {};
  ASSERT_EQ(::stat(backup.c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0640u);
  EXPECT_FALSE(std::filesystem::exists(file + ".neu"));
}

}  // namespace
}  // namespace orv
