#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orv::testing {

// A fresh working directory for one run of the program.
class ExportRunTest : public ::testing::Test {
 protected:
  void Settings(const std::string& content) { WriteFile(dir_.File("A_Orvalek.orv"), content); }
  std::string Series(const std::string& name) const { return ReadFile(dir_.File(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }

  // Lets the user nobody work in the directory.
  void OpenToAll() { std::filesystem::permissions(dir_.path(), std::filesystem::perms::all); }

  RunResult Run(RunOptions options = {}) {
    options.directory = dir_.path().string();
    RunResult result = RunExport(options);
    EXPECT_EQ(result.out, "") << "standard output must stay empty";
    return result;
  }

  TempDir dir_;
};

// One series line, as the series files hold it.
inline std::string Line(int counter, const std::string& real) {
  return std::to_string(counter) + "   " + real + "\r\n";
}

}  // namespace orv::testing
