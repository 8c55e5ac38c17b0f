#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"Konto100001",
       "Konto\x11"
       "00001"},
      {"Monat200001.Stand",
       "Monat200001\x0E"
       "Stand"},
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

// The index keeps one entry a name, the last section's, taken over as the
// text is scanned: an earlier section of a name is hidden by a later one,
// empty or not, whether the two are near each other or far apart, and
// however many headers of few names the file holds.
TEST(IniFileIndex, OnlyTheLastSectionOfANameCountsAmongManyHeaders) {
  testing::TempDir dir;
  const auto repeat = [](const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
  };
  const struct {
    const char* what;
    std::string text;
    bool hasA, hasB;
    const char* a;
  } cases[] = {
      {"empty headers after a month", "[a]\nv=1\n" + repeat("[]\n", 100000) + "[b]\nv=2\n", true, true, "1"},
      {"a far later empty one hides it", "[a]\nv=1\n" + repeat("[]\n[b]\nv=2\n", 50000) + "[A]\n", false,
       true, "none"},
      {"a near later empty one hides it", "[b]\nv=2\n[a]\nv=1\n[a]\n; leer\n", false, true, "none"},
      {"the last of many counts", repeat("[a]\nv=1\n[b]\n", 40000) + "[a]\nv=3\n", true, false, "3"},
      {"a later one takes over an empty one", repeat("[a]\n", 70000) + "[a]\nv=4\n[b]\nv=2\n", true, true,
       "4"},
      {"two names in turn", repeat("[a]\n[b]\n", 60000) + "[b]\nv=2\n", false, true, "none"},
  };
  for (const auto& c : cases) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), c.text);
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    EXPECT_EQ(ini.HasSection("a"), c.hasA) << c.what;
    EXPECT_EQ(ini.HasSection("B"), c.hasB) << c.what;
    EXPECT_EQ(ini.ReadText("A", "V", "none"), c.a) << c.what;
    EXPECT_EQ(ini.ReadText("b", "v", "none"), c.hasB ? "2" : "none") << c.what;
  }
}

// A run's lookup of a section and its two asked keys reads as the lookups
// by name, whether the index holds every header in file order and so
// knows where a section ends, or one entry a name among many headers and
// the walk ends at the next header itself: lines that start with "[" but
// are no header, comments, white lines and keys of other case are lines of
// the section, and the last matching line counts. A section looked up with
// what Anticipate gave for its name, or told that its name holds no line
// end, reads as one looked up without. Asked
// for in file order, as a run asks, the section after the one selected
// last is the one asked for only where no later header of its name, in
// any capital form, follows, and where its header is the name alone in
// brackets: else the lookup by name gives another section, or the same.
TEST(IniFileIndex, TheRunsLookupsReadAsLookupsByName) {
  testing::TempDir dir;
  const std::string month =
      "[Monat200401]\r\nSumme=1\r\n[no header\r\n ; Summe=2\r\n\r\n  sozialanteil = 3 \r\n"
      "[x] y\r\nSUMME\t=4\r\nSumme\r\n\t[Monat200402] \r\nSumme=5\r\n;\r\n"
      "[Monat200403]\r\n; leer\r\n[Monat200404]\r\nSozialanteil==6\r\n[Monat200405]\r\nSumme=";
  const std::string inTurn[] = {
      // a later section of the name, near and far
      "[Startdaten]\nx=1\n[Monat200401]\nSumme=1\n[Monat200402]\nSumme=2\n[Monat200401]\nSumme=3\n",
      "[b]\nSumme=1\n[a]\nSumme=2\n[c]\nSumme=3\n[a]\nSumme=4\n[d]\nSumme=5\n",
      // repeated names, the later ones empty or not
      "[a]\nSumme=1\n[a]\nSumme=2\n[b]\nSumme=3\n[a]\nSumme=4\n[b]\n[b]\nSumme=6\n",
      "[b]\nSumme=1\n[a]\nSumme=2\n[c]\nSumme=3\n[a]\n; leer\n",
      // names that differ only in capital form
      "[b]\nSumme=1\n[a]\nSumme=2\n[A]\nSumme=3\n[c]\nSumme=4\n[MONAT200401]\nSumme=5\n"
      "[monat200401]\nSumme=6\n",
      // headers with white or other text after the name, or around it
      "[b]\nSumme=1\n[a] \nSumme=2\n[c]\t\r\nSumme=3\n[ d]\nSumme=4\n[e ]\nSumme=5\n[a]x\nSumme=6\n"
      "[f]\nSumme=7\n[c]\n[g ]\n[h]\nSumme=8\n",
      "[b]\r\nSumme=1\r\n[a]\r\nSumme=2\r\n[]\r\nSumme=3\r\n[a]\r\n",
      // names asked for that reach over a header's line end to the next
      "[x]\nSumme=1\n[a]\n[b]\nSumme=3\n[c]\r\n[d]\nSumme=4\n",
  };
  std::string manyHeaders;
  for (int i = 0; i < 100000; ++i) manyHeaders += "[h]\n";
  std::vector<std::string> texts = {month, manyHeaders + month, month + manyHeaders};
  for (const std::string& text : inTurn) {
    texts.push_back(text);
    texts.push_back(manyHeaders + text);
  }
  // The sections selected as the one after the one selected before.
  size_t inOrder = 0;
  for (const std::string& text : texts) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), text);
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    const TMemIniFile::AskedKeyRef sum = ini.AskFor("Summe");
    const TMemIniFile::AskedKeyRef share = ini.AskFor("Sozialanteil");
    std::vector<std::string> asked = {"Monat200401", "monat200402",     "Monat200403",
                                      "Monat200404", "MONAT200405",     "Monat200406",
                                      "h",           "Monat200402\xE4", ""};
    // Every header's name in file order, twice, and by name in between.
    if (text.size() < manyHeaders.size()) {
      for (int round = 0; round < 2; ++round) {
        for (const std::string_view name : ini.SectionNames()) asked.emplace_back(name);
      }
      for (const char* name : {"x", "a]\n[b", "b", "c]\r\n[d", "c", "c]\r"}) asked.emplace_back(name);
    }
    // Each name looked up as it is, as known to hold no line end where it
    // holds none, and with what Anticipate gave for it.
    for (const int pass : {0, 1, 2}) {
      for (size_t i = 0; i < asked.size(); ++i) {
        const std::string& section = asked[i];
        const TMemIniFile byName(dir.File("A_Orvalek.orv"));
        const bool has = byName.HasSection(section);
        if (i % 7 == 3) {
          EXPECT_EQ(ini.HasSection(section), has) << section;
        }
        const bool oneLine = section.find_first_of("\r\n") == std::string::npos;
        const bool selected = pass == 0 ? ini.SelectForAsked(section)
                              : pass == 1
                                  ? ini.SelectForAsked(section, {TMemIniFile::SectionHint::kNone, oneLine})
                                  : ini.SelectForAsked(section, ini.Anticipate(section));
        ASSERT_EQ(selected, has) << section << " " << text.size() << " " << pass;
        if (ini.SelectedFollowing()) ++inOrder;
        if (!has) continue;
        EXPECT_EQ(ini.ReadSelectedReal(sum, -1), byName.ReadReal(section, "Summe", -1)) << section << text;
        EXPECT_EQ(ini.ReadSelectedReal(share, -1), byName.ReadReal(section, "Sozialanteil", -1)) << section;
      }
    }
  }
  EXPECT_GT(inOrder, 20u);
}

// Sections asked for in file order with others between them, as a run's
// months among accounts, are looked for among the few entries after the
// one selected last before the hashed find: found so, they read as the
// lookups by name. A name is found there only as the last section of its
// name, is told from another of its hash by the name itself, and is not
// looked for past the few entries, nor in an index of one entry a name.
TEST(IniFileIndex, SectionsAFewOnReadAsLookupsByName) {
  testing::TempDir dir;
  std::string accounts;
  // Of the length of usual sections, so that the index holds every header.
  for (int i = 0; i < 200; ++i)
    accounts += "[k" + std::to_string(i) + "]\nSumme=" + std::to_string(i) +
                "\n; ein Konto wie jedes andere, ohne Monat\n";
  const auto names = [](int from, int to, int step) {
    std::vector<std::string> all;
    for (int i = from; i < to; i += step) all.push_back("K" + std::to_string(i));
    return all;
  };
  std::vector<std::string> strides = {"k0"};
  for (int step : {2, 3, 7, 31, 63, 64, 65, 66, 90}) {
    for (const std::string& name : names(0, 200, step)) strides.push_back(name);
  }
  std::string manyHeaders;
  for (int i = 0; i < 100000; ++i) manyHeaders += "[h]\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> asked;
    size_t farther;  // how many of the asked lie more than one and at most 64 on
  } cases[] = {
      {"every few", accounts, strides, 99 + 66 + 28 + 6 + 3 + 3},
      {"a name of the same hash first",
       "[a]\nSumme=1\n[b]\n[Monat108380]\nSumme=2\n[c]\n[MONAT114636]\nSumme=3\n",
       {"a", "monat114636", "a", "MONAT108380"},
       2},
      {"a name of the same hash as far on as the one before",
       "[a]\n[x]\n[b]\n[y]\n[Monat108380]\nSumme=2\n[z]\n[MONAT114636]\nSumme=3\n",
       {"a", "b", "monat114636", "a", "b", "Monat108380"},
       4},
      {"a later header of the name, near and far",
       "[a]\n[b]\n[x]\nSumme=1\n[c]\n[X]\nSumme=2\n[d]\n[y]\nSumme=3\n" + accounts + "[Y]\nSumme=4\n",
       {"a", "x", "a", "y", "a", "c", "a", "k5", "k150"},
       3},
      {"other capital forms and headers of more than the name",
       "[a]\n[b]\n[MoNaT1]\nSumme=1\n[c]\n[ z ]\nSumme=2\n[d]\n[w]x\nSumme=3\n[e]\n[v]\nSumme=4\n",
       {"a", "monat1", "Z", "V", "w"},
       3},
      {"not there", accounts, {"k10", "k0", "k12", "k9999", "k199", "k1", "k198", "k9998"}, 1},
      {"one entry a name", manyHeaders + accounts, names(0, 200, 9), 0},
  };
  for (const auto& c : cases) {
    testing::WriteFile(dir.File("A_Orvalek.orv"), c.text);
    const TMemIniFile ini(dir.File("A_Orvalek.orv"));
    const TMemIniFile::AskedKeyRef sum = ini.AskFor("Summe");
    size_t farther = 0;
    for (const std::string& section : c.asked) {
      // Looked up anew, by name alone.
      const TMemIniFile byName(dir.File("A_Orvalek.orv"));
      const bool has = byName.HasSection(section);
      ASSERT_EQ(ini.SelectForAsked(section), has) << c.what << " " << section;
      if (ini.SelectedFollowing()) ++farther;
      if (has) {
        EXPECT_EQ(ini.ReadSelectedReal(sum, -1), byName.ReadReal(section, "Summe", -1))
            << c.what << " " << section;
      }
    }
    EXPECT_EQ(farther, c.farther) << c.what;
  }
}

}  // namespace
}  // namespace orv
