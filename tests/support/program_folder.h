#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orv::testing {

// A fresh folder in which the built programs run, as in a user's folder
// with the settings file and the series files beside it.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void Settings(const std::string& content) { WriteFile(dir_.File("A_Orvalek.orv"), content); }
  std::string Series(const std::string& name) const { return ReadFile(dir_.File(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }

  // Lets the user nobody work in the folder.
  void OpenToAll() { std::filesystem::permissions(dir_.path(), std::filesystem::perms::all); }

  RunResult Export(RunOptions options = {}) {
    options.directory = dir_.path().string();
    RunResult result = RunExport(options);
    EXPECT_EQ(result.out, "") << "orvexport's standard output must stay empty";
    return result;
  }
  RunResult Check(RunOptions options = {}) {
    options.directory = dir_.path().string();
    return RunCheck(options);
  }

  TempDir dir_;
};

}  // namespace orv::testing
