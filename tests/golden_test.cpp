#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/program_folder.h"

namespace orv {
namespace {

using testing::ReadFile;

// The golden corpus: settings files of hard values with the bytes the native
// build wrote for them once (see golden/regenerate.sh). Every target must
// write the same bytes; the report's module offset alone may differ.
class GoldenCorpus : public testing::ProgramFolderTest {
 protected:
  static std::string MaskOffset(const std::string& report) {
    return std::regex_replace(report, std::regex(" bei [0-9A-F]{8}\\."), " bei XXXXXXXX.");
  }

  void Compare(const std::filesystem::path& golden) {
    const std::filesystem::path expected = golden / "expected";
    std::filesystem::copy_file(golden / "A_Orvalek.orv", dir_.File("A_Orvalek.orv"));
    std::string environment = ReadFile((golden / "environment").string());
    while (!environment.empty() && environment.back() == '\n') environment.pop_back();
    const testing::RunResult r = Export({.environment = {environment}});
    EXPECT_EQ(std::to_string(r.status) + "\n", ReadFile((expected / "status").string()));
    EXPECT_EQ(MaskOffset(r.err), ReadFile((expected / "report").string()));
    for (const char* name : {"OrvA.dat", "OrvB.dat"}) {
      const bool expectedExists = std::filesystem::exists(expected / name);
      ASSERT_EQ(Exists(name), expectedExists) << name;
      if (expectedExists) {
        EXPECT_EQ(Series(name), ReadFile((expected / name).string())) << name;
      }
    }
  }
};

TEST_F(GoldenCorpus, EveryCaseWritesTheRecordedBytes) {
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ORV_GOLDEN_DIR)) {
    if (!std::filesystem::exists(entry.path() / "A_Orvalek.orv")) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    Compare(entry.path());
    ++cases;
  }
  EXPECT_GE(cases, 6);
}

}  // namespace
}  // namespace orv
