#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "failure/failure.h"

#include "settings/capital_form.h"
#include "settings/ini_file.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

// Monat108380 and Monat114636 share the 27 bits of the hash of their
// capital forms that the index keeps, so the index finds both under one
// hash and must tell them apart by name.
TEST(IniFileIndex, SectionsWhoseNamesShareAHashStayApart) {
  const CapitalForm& capitals = CapitalForm::Platform();
  ASSERT_EQ(capitals.Hash("Monat108380") >> 5, capitals.Hash("MONAT114636") >> 5);
  testing::TempDir dir;
  const struct {
    const char* content;
    bool firstHasEntries, secondHasEntries;
  } cases[] = {
      {"[Monat108380]\nSumme=1\n[Monat114636]\nSumme=2\n", true, true},
      {"[Monat114636]\nSumme=2\n[Monat108380]\nSumme=1\n", true, true},
      {"[Monat108380]\n[Monat114636]\nSumme=2\n", false, true},
      {"[Monat108380]\nSumme=1\n[monat114636]\n", true, false},
  };
  for (const auto& c : cases) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), c.content);
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    EXPECT_EQ(ini.HasSection("Monat108380"), c.firstHasEntries) << c.content;
    EXPECT_EQ(ini.HasSection("MONAT114636"), c.secondHasEntries) << c.content;
    EXPECT_EQ(ini.ReadText("monat108380", "Summe", "none"), c.firstHasEntries ? "1" : "none") << c.content;
    EXPECT_EQ(ini.ReadText("Monat114636", "Summe", "none"), c.secondHasEntries ? "2" : "none") << c.content;
    EXPECT_FALSE(ini.HasSection("Monat108381")) << c.content;
  }
}

// Names of eight characters and more are hashed without bit 5 of each
// byte, so these pairs, of different capital forms, share every bit of
// their hash; only the names tell them apart.
TEST(IniFileIndex, NamesThatDifferOnlyInBitFiveStayApart) {
  const CapitalForm& capitals = CapitalForm::Platform();
  testing::TempDir dir;
  const struct {
    const char* first;
    const char* second;
  } cases[] = {
      {"Monat@20001", "Monat`20001"},
      {"Konto[00001", "Konto{00001"},
      {"Konto100001", "Konto\x11" "00001"},
      {"Monat200001.Stand", "Monat200001\x0E" "Stand"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(capitals.Hash(c.first), capitals.Hash(c.second)) << c.first;
    ASSERT_FALSE(capitals.Same(c.first, c.second)) << c.first;
    testing::WriteFile(dir.File("A_Orvalek.orv"),
                       std::string("[") + c.first + "]\nSumme=1\n[" + c.second + "]\nSumme=2\n");
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    EXPECT_EQ(ini.ReadText(c.first, "Summe", "none"), "1") << c.first;
    EXPECT_EQ(ini.ReadText(c.second, "Summe", "none"), "2") << c.first;
  }
}

// Sections far shorter than the index reckons with make it grow, and move,
// while it is filled: every section is still found, the last of a name
// counts, and the names keep their order.
TEST(IniFileIndex, ManyShortSectionsAreAllFound) {
  testing::TempDir dir;
  std::string text;
  constexpr int kSections = 200000;
  for (int i = 0; i < kSections; ++i) text += "[s" + std::to_string(i) + "]\nv=" + std::to_string(i) + "\n";
  text += "[s7]\nv=last\n";
  testing::WriteFile(dir.File("A_Orvalek.orv"), text);
  const TMemIniFile ini(dir.File("A_Orvalek.orv"));
  ASSERT_EQ(ini.SectionNames().size(), size_t{kSections} + 1);
  EXPECT_EQ(ini.SectionNames()[kSections - 1], "s" + std::to_string(kSections - 1));
  for (int i : {0, 1, 6, 8, 4095, 65536, 131071, kSections - 1})
    EXPECT_EQ(ini.ReadText("S" + std::to_string(i), "v", "none"), std::to_string(i)) << i;
  EXPECT_EQ(ini.ReadText("s7", "v", "none"), "last");
  EXPECT_EQ(ini.ReadText("s" + std::to_string(kSections), "v", "none"), "none");
}

// A text that arrives in pieces of random lengths, up to a cut where it
// stops early; an error at the end if asked for.
class PiecewiseText final : public platform::ArrivingBytes {
 public:
  PiecewiseText(const std::string& text, size_t longestPiece, unsigned seed, size_t cut = SIZE_MAX,
                platform::SystemError error = 0, size_t size = SIZE_MAX)
      : bytes_(platform::NewTextBytes(text.size() + 1)),
        size_(size == SIZE_MAX ? text.size() : size),
        cut_(std::min(cut, text.size())),
        longest_(longestPiece),
        rng_(seed),
        error_(error) {
    std::memcpy(bytes_.get(), text.data(), text.size());
  }
  const char* Bytes() const override { return bytes_.get(); }
  size_t Size() const override { return size_; }
  size_t Await(size_t have) override {
    EXPECT_GE(have, 0u);
    EXPECT_LE(have, arrived_) << "more taken than came";
    if (arrived_ < cut_) arrived_ = std::min(cut_, arrived_ + 1 + rng_() % longest_);
    return arrived_;
  }
  platform::FileText Finish() override {
    platform::FileText text;
    text.error = error_;
    if (error_ == 0) {
      text.size = arrived_;
      text.bytes = std::move(bytes_);
    }
    return text;
  }

 private:
  platform::TextBytes bytes_;
  size_t size_, cut_, longest_, arrived_ = 0;
  std::mt19937 rng_;
  platform::SystemError error_;
};

std::vector<std::string> Lines(const TMemIniFile& ini, const std::string& name) {
  std::vector<std::string> lines;
  ini.ReadSectionLines(name).ForEach([&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// Texts that arrive piece by piece are indexed as when they come whole,
// wherever the pieces end: in a header, between CR and LF, at a "[" or a
// byte 0. Sections that come more densely than the start promised make the
// slots be made anew, or wait for the end; the last of a name counts.
TEST(IniFileIndex, TextArrivingInPiecesIsIndexedAsAWhole) {
  std::mt19937 rng(12);
  const char* pieces[] = {"[S1]", " [s1] ", "[S2]\x0B", "[S1] ; Januar", "[", "[]", "[ S2 ]", "[S3",
                          ";[S1]", "k=v", "K = w", "x[S1]", "", "\t", "Summe=1,5", "k=[S3]", "[Monat200001]"};
  const char* ends[] = {"\r\n", "\n", "\r"};
  auto randomText = [&](size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::string(pieces[rng() % std::size(pieces)]) + ends[rng() % 3];
    return text;
  };
  std::string tiny;
  for (int i = 0; i < 20000; ++i) tiny += "[t" + std::to_string(i % 7000) + "]\nk=" + std::to_string(i) + "\n";
  std::string sparseThenDense = "; " + std::string(60000, '-') + "\n";
  for (int i = 0; i < 5000; ++i) sparseThenDense += "[Monat" + std::to_string(200000 + i) + "]\nSumme=" + std::to_string(i) + "\n";
  std::string lateZero = randomText(3000);
  lateZero.insert(lateZero.size() * 3 / 4, 1, '\0');
  const struct {
    const char* what;
    std::string text;
    size_t longestPiece;
  } cases[] = {
      {"random lines, short pieces", randomText(4000), 3},
      {"random lines, longer pieces", randomText(4000), 700},
      {"more sections than the reserve expects", tiny, 900},
      {"dense sections after a long comment", sparseThenDense, 4000},
      {"a byte 0 late in the text", lateZero, 50},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), c.text);
    const TMemIniFile whole(dir.File("A_Orvalek.orv"));
    std::vector<std::string> names;
    for (const std::string_view name : whole.SectionNames()) names.emplace_back(name);
    names.insert(names.end(), {"S4", "monat200001", "T6999", "t7000"});
    for (const unsigned seed : {1u, 2u, 3u}) {
      PiecewiseText text(c.text, c.longestPiece, seed);
      const TMemIniFile arrived(dir.File("A_Orvalek.orv"), text);
      ASSERT_EQ(arrived.SectionNames(), whole.SectionNames()) << c.what;
      for (const std::string& name : names) {
        ASSERT_EQ(arrived.HasSection(name), whole.HasSection(name)) << c.what << ": " << name;
        ASSERT_EQ(arrived.ReadText(name, "k", "D"), whole.ReadText(name, "k", "D")) << c.what << ": " << name;
        ASSERT_EQ(arrived.ReadText(name, "Summe", "D"), whole.ReadText(name, "Summe", "D")) << c.what << ": " << name;
        ASSERT_EQ(Lines(arrived, name), Lines(whole, name)) << c.what << ": " << name;
      }
    }
  }
}

// Bytes that stop before their end are a text of what came; an error at
// the end is a file that cannot be opened, even where what came would have
// failed otherwise.
TEST(IniFileIndex, BytesThatDoNotAllComeEndTheLoad) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  testing::TempDir dir;
  const std::string name = dir.File("A_Orvalek.orv");
  {
    PiecewiseText shrunk(text, 500, 1, text.size() / 2);
    const TMemIniFile ini(name, shrunk);
    EXPECT_EQ(ini.ReadText("s1", "k", "D"), "1");
    EXPECT_FALSE(ini.HasSection("s2999"));
  }
  PiecewiseText failed(text, 500, 1, text.size() / 2, 5);
  EXPECT_THROW(TMemIniFile(name, failed), EFOpenError);
  if constexpr (sizeof(size_t) >= 8) {
    // Beyond the index's reach, yet the error is what counts.
    const size_t huge = (size_t{1} << 36) + 1;
    PiecewiseText tooLarge(text, 500, 1, SIZE_MAX, 0, huge);
    EXPECT_THROW(TMemIniFile(name, tooLarge), std::bad_alloc);
    PiecewiseText tooLargeAndFailed(text, 500, 1, SIZE_MAX, 5, huge);
    EXPECT_THROW(TMemIniFile(name, tooLargeAndFailed), EFOpenError);
  }
}

}  // namespace
}  // namespace orv
