#include "check/shown.h"

#include <gtest/gtest.h>

#include <string>

#include "support/windows1252_characters.h"

namespace orv::check {
namespace {

using testing::kWindows1252High;
using testing::Utf8Of;

// A file written in UTF-8 shows each character of the code page as that
// character.
TEST(Shown, EachCharacterOfAUtf8File) {
  for (const auto& c : kWindows1252High) {
    const std::string utf8 = "Summe=" + Utf8Of(c.character);
    EXPECT_EQ(FirstUtf8Sequence(utf8), 6u) << std::hex << c.byte;
    EXPECT_EQ(Utf8ToWindows1252(utf8), "Summe=" + std::string(1, static_cast<char>(c.byte)))
        << std::hex << c.byte;
  }
  EXPECT_EQ(FirstUtf8Sequence("Summe=1"), std::string_view::npos);
  EXPECT_EQ(FirstUtf8Sequence("Summe=1 \x80"), std::string_view::npos);
}

}  // namespace
}  // namespace orv::check
