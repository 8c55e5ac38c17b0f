#include "base/windows1252.h"

#include <gtest/gtest.h>

#include <string>

#include "support/windows1252_characters.h"

namespace orv::base {
namespace {

using testing::CharacterOf;
using testing::kWindows1252High;
using testing::Utf8Of;

TEST(Windows1252, TheCodePointOfEveryByte) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(Windows1252CodePoint(static_cast<unsigned char>(b)),
              static_cast<uint32_t>(CharacterOf(static_cast<unsigned char>(b))))
        << std::hex << b;
  }
}

TEST(Windows1252, TheByteOfEveryCharacterAndAQuestionMarkElse) {
  for (int c = 0; c < 0x80; ++c) EXPECT_EQ(Windows1252Byte(c), static_cast<char>(c)) << c;
  for (const auto& c : kWindows1252High)
    EXPECT_EQ(Windows1252Byte(c.character), static_cast<char>(c.byte)) << std::hex << c.byte;
  // The C1 controls U+0080 to U+009F share their numbers with bytes of the
  // code page but are none of its characters.
  for (const uint32_t cp : {0x80u, 0x81u, 0x8Du, 0x9Cu, 0x9Fu, 0x100u, 0x153u + 1, 0x2018u - 1, 0x20ACu + 1,
                            0xFFFDu, 0x1F600u, 0x10FFFFu}) {
    EXPECT_EQ(Windows1252Byte(cp), '?') << std::hex << cp;
  }
}

TEST(Windows1252, EachCharacterReadFromItsUtf8) {
  std::string all, bytes;
  for (const auto& c : kWindows1252High) {
    const std::string utf8 = Utf8Of(c.character);
    uint32_t cp = 0;
    EXPECT_EQ(Utf8SequenceAt(utf8, 0, cp), utf8.size()) << std::hex << c.byte;
    EXPECT_EQ(cp, static_cast<uint32_t>(c.character)) << std::hex << c.byte;
    EXPECT_EQ(Utf8ToWindows1252(utf8), std::string(1, static_cast<char>(c.byte))) << std::hex << c.byte;
    all += utf8;
    bytes += static_cast<char>(c.byte);
  }
  EXPECT_EQ(Utf8ToWindows1252("ASCII " + all + " ASCII"), "ASCII " + bytes + " ASCII");
}

TEST(Windows1252, WhatIsNoUtf8IsAQuestionMarkForEachByte) {
  const struct {
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {"bad \xC3 byte \xFF", "bad ? byte ?"},
      {"\xE4\xB8\xAD", "?"},           // a character the code page lacks
      {"\xF0\x9F\x98\x80!", "?!"},     // four bytes, one character
      {"ab\xE2\x82", "ab??"},          // cut short by the end of the text
      {"\xE2\x41\x42\x43", "?ABC"},    // a lead byte without its continuation
      {"\x80\xC0\x80x", "???x"},       // continuation bytes alone, an overlong lead
      {"\xF0\x80\x80\x80x", "????x"},  // an overlong byte 0
      {"\xED\xA0\x80", "???"},         // a surrogate
      {"\xF4\x90\x80\x80", "????"},    // past U+10FFFF
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.ansi) << ::testing::PrintToString(c.utf8);
}

}  // namespace
}  // namespace orv::base
