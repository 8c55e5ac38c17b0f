#include "settings/section_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "settings/capital_form.h"
#include "support/random_count.h"

namespace orv {
namespace {

struct Header {
  size_t offset;
  std::string name;
  bool operator==(const Header&) const = default;
};

bool IsWhiteByte(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsWhiteByte(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhiteByte(s.back())) s.remove_suffix(1);
  return s;
}

// The headers of a text by the header rule, line by line, written apart
// from the index's scan: a line ends at CR or LF, and a trimmed line that
// starts with "[" and ends with "]" is a header named by the trimmed text
// between them.
std::vector<Header> HeadersLineByLine(std::string_view text) {
  std::vector<Header> headers;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = text.substr(start, end - start);
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      headers.push_back({start + static_cast<size_t>(trimmed.data() - line.data()),
                         std::string(Trimmed(trimmed.substr(1, trimmed.size() - 2)))});
    }
    start = end + 1;
  }
  return headers;
}

// The text in memory of exactly its size, so that a sanitized build sees a
// read past its end.
struct ExactText {
  explicit ExactText(std::string_view text) : bytes(new char[text.size()]), size(text.size()) {
    text.copy(bytes.get(), text.size());
  }
  std::unique_ptr<char[]> bytes;
  size_t size;
};

// What the index answers of every header of the text against the headers
// found line by line: the names in file order, and for each name the last
// header of its capital form, the name at its offset and, where the index
// knows it, where its section ends.
void ExpectIndexAnswersLineByLine(std::string_view text) {
  const ExactText exact(text);
  SectionIndex index;
  index.Build(exact.bytes.get(), exact.size);
  const std::vector<Header> expected = HeadersLineByLine(text);
  std::vector<std::string> names;
  for (const Header& header : expected) names.push_back(header.name);
  std::vector<std::string> indexed;
  for (const std::string_view name : index.NamesInFileOrder()) indexed.emplace_back(name);
  ASSERT_EQ(indexed, names) << ::testing::PrintToString(std::string(text));
  const CapitalForm& capitals = CapitalForm::Platform();
  for (size_t i = 0; i < expected.size(); ++i) {
    size_t last = i;
    for (size_t j = i + 1; j < expected.size(); ++j) {
      if (capitals.Same(expected[j].name, expected[i].name)) last = j;
    }
    const char* headerEnd = nullptr;
    const std::optional<size_t> entry = index.Find(expected[i].name, headerEnd);
    ASSERT_TRUE(entry.has_value()) << expected[i].name << " in "
                                   << ::testing::PrintToString(std::string(text));
    EXPECT_EQ(index.Offset(*entry), expected[last].offset) << expected[i].name;
    EXPECT_EQ(index.NameAt(index.Offset(*entry)), expected[last].name);
    const size_t end = index.EndOf(*entry);
    if (end != SIZE_MAX) {
      EXPECT_EQ(end, last + 1 < expected.size() ? expected[last + 1].offset : text.size())
          << expected[i].name;
    }
  }
  const char* headerEnd = nullptr;
  EXPECT_FALSE(index.Find("no such section", headerEnd).has_value());
}

TEST(SectionIndex, HeadersAsTheHeaderRuleTellsThem) {
  const struct {
    const char* text;
    std::vector<Header> headers;
  } cases[] = {
      {"[Monat200001]\r\nSumme=1\r\n", {{0, "Monat200001"}}},
      {"[Monat200001]\nSumme=1\n[Konto0000001]\rv=2", {{0, "Monat200001"}, {22, "Konto0000001"}}},
      // Text after "]", a "[" inside a line, a comment: no header.
      {"[a] x\r\nx[b]\r\n;[c]\r\n", {}},
      // White before "[" and after "]", white around and inside the name.
      {" \t[a]\r\n[b] \t\r\n[ c ]\r\n[d\te]\r\n", {{2, "a"}, {7, "b"}, {14, "c"}, {21, "d\te"}}},
      // Brackets inside the name; the name between the first "[" and the
      // last "]".
      {"[a]b]\r\n[[c]]\r\n[d[e]\n", {{0, "a]b"}, {7, "[c]"}, {14, "d[e"}}},
      // An empty name, and no name at all.
      {"[]\r\n[\r\n]\r\n[ ]", {{0, ""}, {10, ""}}},
      // Names around the 16 bytes after the "[" that a plain header is
      // read from, and headers at the end of a text without a final line
      // end.
      {"[abcdefghijklmn]\r\n[abcdefghijklmno]\r\n[abcdefghijklmnop]\r\n[x]",
       {{0, "abcdefghijklmn"}, {18, "abcdefghijklmno"}, {37, "abcdefghijklmnop"}, {57, "x"}}},
      {"[abcdefghijklmno]", {{0, "abcdefghijklmno"}}},
      {"[abcdefghijklmn]\r", {{0, "abcdefghijklmn"}}},
      {"[abcdefghijklmno]\r", {{0, "abcdefghijklmno"}}},
      {"[abcdefghijklmn]\r\n", {{0, "abcdefghijklmn"}}},
      // A byte below the blank other than a line end right after "]".
      {"[abc]\t\r\n[abc]\f\n[abc]\x01", {{0, "abc"}, {8, "abc"}, {15, "abc"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeadersLineByLine(c.text), c.headers) << ::testing::PrintToString(c.text);
    ExpectIndexAnswersLineByLine(c.text);
  }
}

// The header cases of the table above, and the lines that are no header,
// at every place of two steps of the search that looks at 64 bytes at once,
// after a line and before the lines of a section: a case across the end
// of a step, its "[" the last byte of one or its white before the "[" in
// the step before, is told as anywhere else.
TEST(SectionIndex, HeadersAtEveryPlaceOfTheSearchSteps) {
  const char* const cases[] = {
      "[Monat200001]\r\n",
      "[a] x\r\nx[b]\r\n;[c]\r\n",
      " \t[a]\r\n",
      "[ c ]\r\n",
      "[d\te]\r\n",
      "[a]b]\r\n[[c]]\r\n",
      "[d[e]\n",
      "[]\r\n[\r\n]\r\n",
      "[abcdefghijklmno]\r",
      "[abcdefghijklmnop]\n",
      "[abc]\t\r\n[abc]\f\n",
      "\r[x]\n\r[y]\r",
  };
  size_t headers = 0;
  for (const char* const c : cases) {
    for (size_t place = 0; place < 130; ++place) {
      std::string text = place == 0 ? "" : std::string(place - 1, 'x') + "\n";
      text += c;
      text += "Summe=1234,56\r\nSozialanteil=123,45\r\n" + std::string(60, 'y') + "\r\n[z]";
      headers += HeadersLineByLine(text).size();
      ExpectIndexAnswersLineByLine(text);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // The reference finds headers in most cases: the index is checked on them.
  EXPECT_GT(headers, 130 * std::size(cases) * 2);
}

// Random texts of header-like lines and others, every line end CR, LF or
// CRLF, white before and after, "[" and "]" inside lines, the text ending
// with or without a line end: the index answers as the headers found line
// by line. Short texts of many headers make it dense, longer lines leave
// it in file order.
TEST(SectionIndex, RandomTextsAnswerAsLineByLine) {
  std::mt19937_64 random(20261226);
  const auto pick = [&](std::initializer_list<std::string_view> choices) {
    return std::string(choices.begin()[random() % choices.size()]);
  };
  const auto name = [&] {
    std::string n;
    const size_t length = static_cast<size_t>(random() % 19);
    for (size_t i = 0; i < length; ++i)
      n += pick({"a", "B", "m", "0", "7", "_", " ", "\t", "[", "]", "\xE4", "\x01", "=", ";"});
    return n;
  };
  int dense = 0, inOrder = 0;
  for (int round = 0; round < testing::RandomCount(4000); ++round) {
    std::string text;
    const bool longLines = random() % 2 == 0;
    const int lines = static_cast<int>(random() % (longLines ? 60 : 300));
    for (int line = 0; line < lines; ++line) {
      text += pick({"", "", " ", "\t", "x"});
      switch (random() % 6) {
        case 0:
        case 1:
        case 2:
          text += "[" + name() + "]";
          break;
        case 3:
          text += "[" + name() + pick({"] x", "]]", "", "]\t"});
          break;
        case 4:
          text += name() + "[" + name() + "]";
          break;
        default:
          text += "Summe=" + name();
      }
      text += pick({"", " ", "\t", "\f"});
      if (longLines) text += "\r\nSozialanteil=12345,67" + name() + "\r\nSumme=1234,56" + name();
      if (line + 1 < lines || random() % 2 == 0) text += pick({"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"});
    }
    ExpectIndexAnswersLineByLine(text);
    if (::testing::Test::HasFatalFailure()) return;
    SectionIndex index;
    index.Build(text.data(), text.size());
    const std::vector<std::string_view> names = index.NamesInFileOrder();
    if (!names.empty()) {
      const char* headerEnd = nullptr;
      const std::optional<size_t> entry = index.Find(names.front(), headerEnd);
      ++(index.EndOf(*entry) == SIZE_MAX ? dense : inOrder);
    }
  }
  // Both ways of indexing were reached.
  EXPECT_GT(dense, testing::RandomCount(4000) / 20);
  EXPECT_GT(inOrder, testing::RandomCount(4000) / 20);
}

// Slots on either side of the count from which they start on a large page
// and fill whole ones: zero when made, and when made again after being
// written, and every one of them there to be written.
TEST(ZeroedSlots, AreZeroWhenMadeOnEitherSideOfALargePage) {
  const size_t large = platform::kLargePage / sizeof(uint32_t);
  for (const size_t count : {size_t{1}, large - 1, large, large + 1, 3 * large + 5}) {
    ZeroedSlots slots;
    for (int round = 0; round < 2; ++round) {
      slots.Assign(count);
      ASSERT_EQ(slots.size(), count);
      size_t nonzero = 0;
      for (size_t i = 0; i < count; ++i) nonzero += slots[i] != 0;
      ASSERT_EQ(nonzero, 0u) << count << ", round " << round;
      for (size_t i = 0; i < count; ++i) slots[i] = static_cast<uint32_t>(i + 1);
      ASSERT_EQ(slots[count - 1], count);
    }
  }
}

// A text of many sections of the usual length, its slots beyond the size
// below which they are not asked for ahead: every section is found where
// it starts and ends, a repeated name at its last header.
TEST(SectionIndex, ManyUsualSectionsAreFoundInFileOrder) {
  constexpr int kSections = 150000;
  std::string text;
  std::vector<size_t> offsets;
  for (int i = 0; i < kSections; ++i) {
    offsets.push_back(text.size());
    text += "[Konto" + std::to_string(1000000 + i) + "]\r\nSumme=1234,56\r\nSozialanteil=123,45\r\n\r\n";
  }
  offsets.push_back(text.size());
  text += "[konto1000007]\r\nSumme=1\r\n";
  SectionIndex index;
  index.Build(text.data(), text.size());
  for (const int i : {0, 1, 8, 4095, 65536, 131071, kSections - 1}) {
    const char* headerEnd = nullptr;
    const std::optional<size_t> entry = index.Find("KONTO" + std::to_string(1000000 + i), headerEnd);
    ASSERT_TRUE(entry.has_value()) << i;
    EXPECT_EQ(index.Offset(*entry), offsets[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(index.EndOf(*entry), offsets[static_cast<size_t>(i) + 1]) << i;
  }
  const char* headerEnd = nullptr;
  const std::optional<size_t> repeated = index.Find("Konto1000007", headerEnd);
  ASSERT_TRUE(repeated.has_value());
  EXPECT_EQ(index.Offset(*repeated), offsets[kSections]);
  EXPECT_EQ(index.EndOf(*repeated), text.size());
  EXPECT_FALSE(index.Find("Konto" + std::to_string(1000000 + kSections), headerEnd).has_value());
}

// Names of one hash, each repeated in turn with the others, many times over
// the batches in which entries that meet a slot of their tag are placed:
// every name is found at its last header, and only that header's entry is
// taken as the next section in file order.
TEST(SectionIndex, NamesOfOneHashRepeatedAreFoundAtTheirLast) {
  SectionIndex hashes;
  std::unordered_map<uint32_t, std::string> byHash;
  std::vector<std::string> names;
  for (int i = 0; names.size() < 200; ++i) {
    const std::string name = "Konto" + std::to_string(i);
    const auto [at, added] = byHash.emplace(hashes.HashFor(name), name);
    if (!added) {
      names.push_back(at->second);
      names.push_back(name);
    }
  }
  std::mt19937_64 random(7);
  std::string text;
  std::vector<std::string> inFileOrder;
  for (int round = 0; round < 4; ++round) {
    std::shuffle(names.begin(), names.end(), random);
    for (const std::string& name : names) {
      text += "[" + name + "]\r\nSumme=1234,56\r\nSozialanteil=123,45\r\n\r\n";
      inFileOrder.push_back(name);
    }
  }
  ExpectIndexAnswersLineByLine(text);
  SectionIndex index;
  index.Build(text.data(), text.size());
  for (size_t i = 1; i < inFileOrder.size(); ++i) {
    const bool last = std::find(inFileOrder.begin() + static_cast<ptrdiff_t>(i) + 1, inFileOrder.end(),
                                inFileOrder[i]) == inFileOrder.end();
    const char* headerEnd = nullptr;
    EXPECT_EQ(index.FindFollowing(i - 1, inFileOrder[i], true, headerEnd).has_value(), last)
        << inFileOrder[i] << " at " << i;
  }
}

}  // namespace
}  // namespace orv
