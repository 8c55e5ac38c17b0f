#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/rules/table.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

const std::filesystem::path kExamples = ORV_SOURCE_DIR "/tests/data/rules";

// Examples too large to keep as files: made by the test.
const std::map<std::string, std::string> kMadeExamples = {
    {"M008.bad.orv", testing::WalkThatComesBack()},
};

bool Example(const std::string& name, std::string& text) {
  if (const auto made = kMadeExamples.find(name); made != kMadeExamples.end()) {
    text = made->second;
    return true;
  }
  std::ifstream in(kExamples / name, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// orvcheck's findings on an example, as the file A_Orvalek.orv of a fresh
// folder, under the German locale. A first line ";; ohne Datei" checks the
// folder without the file, ";; als Verzeichnis" with a folder of that name
// in its place, ";; OrvA.dat als Verzeichnis" with a folder in the place of
// the series A file, ";; Umgebung NAME=WERT" with that locale variable
// instead of the German one.
std::string FindingsOn(const std::string& text) {
  std::vector<std::string> environment = {"LC_ALL=de_DE.UTF-8"};
  if (const std::string_view lead = ";; Umgebung "; text.rfind(lead, 0) == 0)
    environment = {text.substr(lead.size(), text.find_first_of("\r\n") - lead.size())};
  testing::TempDir dir;
  if (text.rfind(";; OrvA.dat als Verzeichnis", 0) == 0)
    std::filesystem::create_directory(dir.File("OrvA.dat"));
  if (text.rfind(";; als Verzeichnis", 0) == 0)
    std::filesystem::create_directory(dir.File("A_Orvalek.orv"));
  else if (text.rfind(";; ohne Datei", 0) != 0)
    testing::WriteFile(dir.File("A_Orvalek.orv"), text);
  return testing::RunCheck({.directory = dir.path().string(), .environment = environment}).out;
}

bool HasFindingOf(const std::string& out, std::string_view code) {
  for (const char* severity : {"Fehler ", "Warnung ", "Hinweis "}) {
    if (out.find(severity + std::string(code) + ": ") != std::string::npos) return true;
  }
  return false;
}

// As linters do: every rule makes a finding on its bad example and none on
// its good one, and every rule has both.
TEST(RuleExamples, EveryRuleFindsItsBadExampleAndNotItsGoodOne) {
  std::set<std::string> used;
  for (const check::Rule& rule : check::Rules()) {
    const std::string code(rule.code);
    for (const bool bad : {true, false}) {
      const std::string name = code + (bad ? ".bad.orv" : ".good.orv");
      std::string text;
      if (!Example(name, text)) {
        ADD_FAILURE() << "rule " << code << " has no example " << (kExamples / name).string();
        continue;
      }
      used.insert(name);
      const std::string out = FindingsOn(text);
      EXPECT_EQ(HasFindingOf(out, code), bad) << name << ":\n" << out;
    }
  }
  // No example of a rule the table does not have.
  for (const auto& entry : std::filesystem::directory_iterator(kExamples))
    EXPECT_EQ(used.count(entry.path().filename().string()), 1u) << entry.path();
  EXPECT_EQ(used.size(), 2 * check::Rules().size());
}

// The codes are short, stable and each names one rule.
TEST(RuleExamples, CodesAreUniqueAndOfOneForm) {
  std::set<std::string_view> codes;
  for (const check::Rule& rule : check::Rules()) {
    EXPECT_TRUE(codes.insert(rule.code).second) << rule.code;
    ASSERT_EQ(rule.code.size(), 4u) << rule.code;
    EXPECT_NE(std::string_view("DHASWM").find(rule.code[0]), std::string_view::npos) << rule.code;
    EXPECT_FALSE(rule.title.empty()) << rule.code;
    EXPECT_EQ(check::RuleOf(rule.code), &rule);
    // What a rule makes redundant are codes of the table.
    std::string_view list = rule.makesRedundant;
    while (!list.empty() && list != "*") {
      const size_t blank = list.find(' ');
      EXPECT_NE(check::RuleOf(list.substr(0, blank)), nullptr) << rule.code << ": " << list;
      list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
    }
  }
}

// The manual pages, English and German, list every rule by its code.
TEST(RuleExamples, TheManualPagesListEveryRule) {
  for (const char* page : {"/man/orvcheck.1", "/man/de/orvcheck.1"}) {
    std::ifstream in(std::string(ORV_SOURCE_DIR) + page);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << page;
    for (const check::Rule& rule : check::Rules())
      EXPECT_NE(text.find("\n.B " + std::string(rule.code) + "\n"), std::string::npos)
          << page << ": " << rule.code;
  }
}

}  // namespace
}  // namespace orv
