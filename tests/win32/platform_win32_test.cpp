/*
 * Checks the Win32 side of the platform functions against real files, code pages and the running
 * executable. The file tests each work in their own TempDir, and OtherHandle plays a second
 * program whose access and share mode decide whether the platform's own open succeeds. Where such
 * a hold must last, its Error() is asserted before the platform call, since without the hold the
 * result would prove nothing. Expected codes are the plain Win32 numbers, with 0 for success.
 * Checks that depend on the machine's code page ask for it first and are left out where it does
 * not fit.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/beside.h"
#include "platform/platform.h"
#include "support/locale_scope.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Another program's hold on a file, through its own handle.
class OtherHandle {
 public:
  OtherHandle(const std::string& path, DWORD access, DWORD share)
      : handle_(::CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr)),
        error_(handle_ == INVALID_HANDLE_VALUE ? ::GetLastError() : 0) {}
  ~OtherHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  OtherHandle(const OtherHandle&) = delete;
  OtherHandle& operator=(const OtherHandle&) = delete;
  DWORD Error() const { return error_; }

 private:
  // Declared before error_ on purpose: members are initialised in this order, and error_ tests the
  // handle and reads GetLastError directly after the open.
  HANDLE handle_;
  DWORD error_;
};

TEST(Win32Files, EntriesAreToldApart) {
  TempDir dir;
  WriteFile(dir.File("file"), "x");
  ::CreateDirectoryA(dir.File("directory").c_str(), nullptr);
  const struct {
    std::string name;
    platform::EntryKind kind;
  } cases[] = {
      {dir.File("file"), platform::EntryKind::File},
      {dir.File("directory"), platform::EntryKind::Directory},
      {dir.File("missing"), platform::EntryKind::Missing},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::LookUpEntry(c.name).kind, c.kind) << c.name;
}

TEST(Win32Files, TheSettingsFileIsReadWholeUnlessAnotherProgramWritesIt) {
  TempDir dir;
  const std::string path = dir.File("A_Orvalek.orv");
  // 14 + 70000 + 2 = 70016 bytes, more than 64 KB, so a read that stops at a 16-bit size would
  // lose the end.
  const std::string content = "[Startdaten]\r\n" + std::string(70000, ';') + "\r\n";
  WriteFile(path, content);
  {
    // This handle has read access and shares only reading, so the platform's open passes only if
    // it asks for no write access and lets others read.
    const OtherHandle reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_EQ(reader.Error(), 0u);
    const platform::FileText text = platform::ReadWholeFile(path);
    ASSERT_EQ(text.error, 0);
    EXPECT_EQ(std::string(text.bytes.get(), text.size), content);
  }
  {
    // The writer shares both reading and writing, so the refusal below comes from the share mode
    // ReadWholeFile asks for, not from this handle.
    const OtherHandle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_EQ(writer.Error(), 0u);
    const platform::FileText text = platform::ReadWholeFile(path);
    EXPECT_EQ(text.error, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(text.bytes, nullptr);
  }
  EXPECT_EQ(platform::ReadWholeFile(dir.File("missing")).error, ERROR_FILE_NOT_FOUND);
  WriteFile(dir.File("empty"), "");
  // An empty file is no error: code 0 with size 0. What bytes holds is left open here.
  const platform::FileText empty = platform::ReadWholeFile(dir.File("empty"));
  EXPECT_EQ(empty.error, 0);
  EXPECT_EQ(empty.size, 0u);
}

TEST(Win32Files, ASeriesFileMayBeReadButNotWrittenWhileItIsOpen) {
  TempDir dir;
  const std::string path = dir.File("OrvA.dat");
  platform::WriteHandle handle;
  ASSERT_EQ(platform::CreateForWriting(path, handle), 0);
  // Windows checks sharing both ways, so the reader has to allow writing because the series handle
  // already has write access. Each OtherHandle here is a temporary that closes at the end of its
  // statement and cannot disturb the next check.
  EXPECT_EQ(OtherHandle(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).Error(), 0u);
  // Full sharing is offered, so only the share mode of the series handle can refuse this second
  // writer.
  EXPECT_EQ(OtherHandle(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).Error(),
            static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // A reader that does not let others write cannot share with the writer.
  EXPECT_EQ(OtherHandle(path, GENERIC_READ, FILE_SHARE_READ).Error(),
            static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(platform::WriteBlock(handle, "abc", 3), 0);
  EXPECT_EQ(platform::CloseWriteHandle(handle), 0);
  EXPECT_EQ(testing::ReadFile(path), "abc");
}

TEST(Win32Files, CreatingGivesTheSystemsOwnCodes) {
  TempDir dir;
  const std::string path = dir.File("OrvA.dat");
  WriteFile(path, "held");
  ::CreateDirectoryA(dir.File("directory").c_str(), nullptr);
  const OtherHandle spreadsheet(path, GENERIC_READ | GENERIC_WRITE, 0);
  ASSERT_EQ(spreadsheet.Error(), 0u);
  const struct {
    std::string name;
    int32_t code;
  } cases[] = {
      {path, ERROR_SHARING_VIOLATION},                        // held without sharing: 32
      {dir.File("directory"), ERROR_ACCESS_DENIED},           // 5
      {dir.File("missing\\OrvA.dat"), ERROR_PATH_NOT_FOUND},  // 3
  };
  for (const auto& c : cases) {
    // A new handle for each case, so that no state passes from one failed create to the next.
    platform::WriteHandle handle;
    EXPECT_EQ(platform::CreateForWriting(c.name, handle), c.code) << c.name;
  }
}

TEST(Win32Files, TheFullPathAndTheSystemsText) {
  char directory[MAX_PATH];
  // On success the length leaves out the terminating zero, so it can serve as the string's size.
  const DWORD length = ::GetCurrentDirectoryA(sizeof directory, directory);
  ASSERT_GT(length, 0u);
  std::string expected(directory, length);
  if (expected.back() != '\\') expected += '\\';
  EXPECT_EQ(platform::FullPathName("A_Orvalek.orv"), expected + "A_Orvalek.orv");
  // The wording is the system's; there is one for every error the open can give.
  for (const platform::SystemError error :
       {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION})
    EXPECT_FALSE(platform::ErrorText(error).empty()) << error;
}

TEST(Win32Characters, TheAnsiCodePagesOwnCapitals) {
  for (int c = 'a'; c <= 'z'; ++c) EXPECT_EQ(platform::UpperCase(static_cast<unsigned char>(c)), c - 32);
  // '[' and '_' lie shortly after 'Z', where a range test that is too wide would change them.
  for (const unsigned char c : {'0', '9', ' ', '[', '_', 'A', 'Z'}) EXPECT_EQ(platform::UpperCase(c), c);
  // Bytes from 0x80 up mean other characters in other code pages. In 1252 subtracting 0x20 is
  // right for 0xE4, giving 0xC4, but would turn 0xFF into 0xDF, so the capitals there need more
  // than that rule.
  if (::GetACP() == 1252) {
    EXPECT_EQ(platform::UpperCase(0xE4), 0xC4);  // ä
    EXPECT_EQ(platform::UpperCase(0xFF), 0x9F);  // ÿ
    EXPECT_EQ(platform::UpperCase(0xDF), 0xDF);  // ß has no capital of one byte
  }
}

TEST(Win32Characters, TheReportInTheOemCodePage) {
  // The literal is split after \xFC and \xF6 because a hex escape takes in every hex digit that
  // follows, and the next letters, b and f, are hex digits.
  const std::string ansi =
      "'x1' ist kein g\xFCltiger Integerwert. Gleitkomma\xFC"
      "berlauf ge\xF6"
      "ffnet";
  char out[128];
  const size_t length = platform::EncodeForConsole(ansi.data(), ansi.size(), out, sizeof out);
  const UINT oem = ::GetOEMCP();
  // Code pages 437 and 850 agree on the two letters used: 0x81 for ü and 0x94 for ö. Others may
  // place them elsewhere, so the expected bytes hold for these two only.
  if (oem != 437 && oem != 850) GTEST_SKIP() << "OEM code page " << oem;
  EXPECT_EQ(std::string(out, length),
            "'x1' ist kein g\x81ltiger Integerwert. Gleitkomma\x81"
            "berlauf ge\x94"
            "ffnet");
  // With room for 4 bytes the text is cut and the count returned is what was written, not what was
  // needed.
  EXPECT_EQ(platform::EncodeForConsole(ansi.data(), ansi.size(), out, 4), 4u);
}

TEST(Win32Characters, TheDecimalSymbolOfTheThreadsLocale) {
  {
    const testing::LocaleScope german("de_DE.UTF-8");
    EXPECT_EQ(platform::DecimalSeparator(), ',');
  }
  const testing::LocaleScope plain("C");
  EXPECT_EQ(platform::DecimalSeparator(), '.');
}

// Its address lies inside the executable's image, which gives ModuleOffset a place that must be
// found.
void AFunctionOfTheExecutable() {}

TEST(Win32Module, NameAndOffsetInTheExecutable) {
  platform::PrepareModuleInfo();
  EXPECT_STREQ(platform::ModuleName(), "orvtests.exe");
  uintptr_t offset = 0;
  ASSERT_TRUE(platform::ModuleOffset(reinterpret_cast<const void*>(&AFunctionOfTheExecutable), offset));
  // The module handle of the executable is its load address, so base plus offset must lead back to
  // the function wherever the image was loaded.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(::GetModuleHandleA(nullptr)) + offset,
            reinterpret_cast<uintptr_t>(&AFunctionOfTheExecutable));
  // 100 characters are too long to be kept inside the string object, so data() points to the heap,
  // outside the image.
  const std::string onTheHeap = std::string(100, 'h');
  EXPECT_FALSE(platform::ModuleOffset(onTheHeap.data(), offset));
  EXPECT_FALSE(platform::ModuleOffset(nullptr, offset));
}

// The probe of a series file gives the code the run's create would give,
// and leaves the file as it was.
TEST(Win32Files, AProbeOfASeriesFileTouchesNothing) {
  TempDir dir;
  const std::string kept = dir.File("kept.dat");
  WriteFile(kept, "old");
  ::CreateDirectoryA(dir.File("folder.dat").c_str(), nullptr);
  EXPECT_EQ(platform::ProbeForWriting(kept), 0);
  EXPECT_EQ(testing::ReadFile(kept), "old");
  EXPECT_EQ(platform::ProbeForWriting(dir.File("missing.dat")), 0);
  // The probe above answered 0 for a name that does not exist; it must not leave a new file
  // behind.
  EXPECT_EQ(platform::LookUpEntry(dir.File("missing.dat")).kind, platform::EntryKind::Missing);
  EXPECT_EQ(platform::ProbeForWriting(dir.File("folder.dat")), ERROR_ACCESS_DENIED);
  EXPECT_EQ(platform::ProbeForWriting(dir.File("nowhere\\missing.dat")), ERROR_PATH_NOT_FOUND);
  {
    const OtherHandle writer(kept, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_EQ(writer.Error(), 0u);
    platform::WriteHandle handle;
    // The real create runs first and its code becomes the expected value of the probe. The
    // writer's hold makes it fail, and the last check of the test shows that "old" survived the
    // attempt.
    const int32_t created = platform::CreateForWriting(kept, handle);
    EXPECT_EQ(platform::ProbeForWriting(kept), created);
    EXPECT_EQ(created, ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(testing::ReadFile(kept), "old");
}

TEST(Win32Files, TheNamesBesideAFile) {
  TempDir dir;
  WriteFile(dir.File("A_Orvalek.orv.txt"), "x");
  WriteFile(dir.File("OrvA.dat"), "x");
  std::vector<std::string> names = platform::NamesBeside(dir.File("A_Orvalek.orv"));
  // The system promises no order for directory entries, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A_Orvalek.orv.txt", "OrvA.dat"}));
  EXPECT_EQ(platform::PathBeside("C:\\buch\\A_Orvalek.orv", "OrvA.dat"), "C:\\buch\\OrvA.dat");
  EXPECT_EQ(platform::PathBeside("buch/A_Orvalek.orv", "OrvA.dat"), "buch/OrvA.dat");
  EXPECT_EQ(platform::PathBeside("A_Orvalek.orv", "OrvA.dat"), "OrvA.dat");
  // "C:name" is relative to the current directory of drive C, so the colon ends the folder part
  // and no backslash may be added.
  EXPECT_EQ(platform::PathBeside("C:A_Orvalek.orv", "OrvA.dat"), "C:OrvA.dat");
}

}  // namespace
}  // namespace orv
