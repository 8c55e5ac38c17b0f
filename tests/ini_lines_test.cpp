#include "settings/ini_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_file.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

struct Numbered {
  std::string text;
  size_t number;
  bool operator==(const Numbered&) const = default;
};

std::vector<Numbered> Split(std::string_view text) {
  std::vector<Numbered> lines;
  ini_text::LineSplitter splitter(text);
  for (ini_text::NumberedLine line; splitter.Next(line);)
    lines.push_back({std::string(line.text), line.number});
  return lines;
}

TEST(LineSplitter, LineEndsAndTheFirstByteZero) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    std::vector<Numbered> lines;
  } cases[] = {
      {"", {}},
      {"a", {{"a", 1}}},
      {"a\r\nb\r\n", {{"a", 1}, {"b", 2}}},
      {"a\nb\rc\r\nd", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}},
      // LF CR is two ends, with an empty line between them.
      {"a\n\rb", {{"a", 1}, {"", 2}, {"b", 3}}},
      {"a\r\r\nb", {{"a", 1}, {"", 2}, {"b", 3}}},
      {"\r\n", {{"", 1}}},
      {"\n\n", {{"", 1}, {"", 2}}},
      // The text ends at its first byte 0; the bytes before it on its line
      // are a line.
      {"a\r\nb\0c\r\nd"s, {{"a", 1}, {"b", 2}}},
      {"\0a"s, {}},
      {"a\r\n\0"s, {{"a", 1}}},
      // Nothing else is special: a tab, a form feed and a byte-order mark
      // belong to their line.
      {"\xEF\xBB\xBF[x]\t\f\r\ny", {{"\xEF\xBB\xBF[x]\t\f", 1}, {"y", 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.lines) << ::testing::PrintToString(c.text);
}

// A line without the white bytes (every byte up to the blank) at its ends,
// written apart from the scanner's own trimming.
std::string Stripped(const std::string& line) {
  std::string white;
  for (int c = 0; c <= ' '; ++c) white += static_cast<char>(c);
  const size_t first = line.find_first_not_of(white);
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(white) - first + 1);
}

// The splitter finds the headers the settings object finds, in the same
// order, and the entry lines it gives for the last section: on random texts
// of line ends, bytes 0, brackets, comments and white bytes.
TEST(LineSplitter, SeesTheLinesTheSettingsObjectSees) {
  const std::vector<std::string> pieces = {"\r", "\n", "\r\n", "\n\r", std::string(1, '\0'),
                                           "[",  "]",  "[a]",  "[B]",  "[ a ]",
                                           ";",  "=",  "k=v",  "x",    " ",
                                           "\t", "\f", "\x85", "[a] ;"};
  std::mt19937 rng(2101);
  testing::TempDir dir;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int n = static_cast<int>(rng() % 24); n > 0; --n) text += pieces[rng() % pieces.size()];
    testing::WriteFile(dir.File("t.orv"), text);
    const TMemIniFile settings(dir.File("t.orv"));
    std::vector<std::string> headers, entries;
    std::string last;
    for (const Numbered& line : Split(text)) {
      const std::string stripped = Stripped(line.text);
      if (stripped.empty() || stripped[0] == ';') continue;
      if (stripped.size() >= 2 && stripped.front() == '[' && stripped.back() == ']') {
        last = Stripped(stripped.substr(1, stripped.size() - 2));
        headers.push_back(last);
        entries.clear();
      } else if (!headers.empty()) {
        entries.push_back(stripped);
      }
    }
    std::vector<std::string> names;
    for (const std::string_view name : settings.SectionNames()) names.emplace_back(name);
    ASSERT_EQ(names, headers) << ::testing::PrintToString(text);
    if (headers.empty()) continue;
    // The settings object's lines of the last section of that name, which
    // is the last header's when no other header has its name.
    if (std::count(headers.begin(), headers.end(), last) != 1) continue;
    std::vector<std::string> lines;
    settings.ReadSectionLines(last).ForEach([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, entries) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace orv
