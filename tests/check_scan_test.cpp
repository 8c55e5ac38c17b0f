#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/names.h"
#include "check/scan.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"

namespace orv::check {
namespace {

// A text of headers, entries, comments and blank lines with every kind of
// line end, long enough that its lines and sections cross many of the
// blocks by which the scan finds a place's line and section.
std::string RandomText(std::mt19937& rng) {
  const char* const ends[] = {"\n", "\r\n", "\r", "\n\r"};
  const char* const lines[] = {"[A]", "[b]",  " [ Monat202301 ] ", "Summe=1", "x", ";c", "", "  \t",
                               "[a",  "[B] x"};
  std::string text;
  const size_t count = rng() % 400;
  for (size_t i = 0; i < count; ++i) {
    text += lines[rng() % std::size(lines)];
    text += std::string(rng() % 3 == 0 ? rng() % 150 : 0, 'y');
    text += ends[rng() % std::size(ends)];
  }
  return text;
}

// Every line is numbered and every section found as the line splitter and
// a plain reading of the headers say, whichever block a place falls in.
TEST(ScanSettingsText, LinesAndSectionsAreFoundAsTheTextReads) {
  std::mt19937 rng(7);
  size_t checked = 0;
  for (int round = 0; round < 200; ++round) {
    const std::string text = RandomText(rng);
    const ScannedFile file = ScanSettingsText(text);
    std::vector<size_t> headers;  // where each header line's text starts
    ini_text::LineSplitter splitter(text);
    for (ini_text::NumberedLine raw; splitter.Next(raw);) {
      const std::string_view trimmed = ini_text::Trim(raw.text);
      if (trimmed.empty()) continue;
      const auto at = static_cast<size_t>(trimmed.data() - text.data());
      ASSERT_EQ(file.LineNumberAt(at), raw.number) << round;
      ASSERT_EQ(file.LineAt(at).Text(), trimmed) << round;
      if (ini_text::KindOf(trimmed) == ini_text::LineKind::Header) headers.push_back(at);
      const ScannedSection* section = file.SectionAt(at);
      ASSERT_EQ(section == nullptr, headers.empty()) << round;
      if (section != nullptr) {
        ASSERT_EQ(file.OffsetOf(*section), headers.back()) << round;
      }
      ++checked;
    }
    ASSERT_EQ(file.sections.size(), headers.size()) << round;
    for (size_t i = 0; i < headers.size(); ++i) {
      const ScannedSection& section = file.sections[i];
      const std::string_view name = file.NameOf(section);
      // It counts when no later header has its name; first is the first
      // header of its name.
      bool later = false;
      size_t first = i;
      for (size_t j = 0; j < headers.size(); ++j) {
        const bool same = SameName(file.NameOf(file.sections[j]), name);
        later |= same && j > i;
        if (same && j < first) first = j;
      }
      EXPECT_EQ(section.counts == 1, !later) << round << " " << name;
      EXPECT_EQ(section.first, first) << round << " " << name;
      if (!later) {
        EXPECT_EQ(file.Counting(name), &section) << round << " " << name;
      }
    }
  }
  EXPECT_GT(checked, 10000u);
}

}  // namespace
}  // namespace orv::check
