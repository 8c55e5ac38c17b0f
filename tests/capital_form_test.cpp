#include "settings/capital_form.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/windows1252_characters.h"

namespace orv {
namespace {

using testing::ByteOf;
using testing::kLetterPairs;

// The capital of every byte, from the letter pairs of the code page.
struct Capitals {
  unsigned char of[256];
  Capitals() {
    for (int b = 0; b < 256; ++b) of[b] = static_cast<unsigned char>(b);
    for (const auto& pair : kLetterPairs) {
      const int small = ByteOf(pair.small), capital = ByteOf(pair.capital);
      if (small < 0 || capital < 0) {
        ADD_FAILURE() << "a letter outside the code page";
        continue;
      }
      of[small] = static_cast<unsigned char>(capital);
    }
  }
};

TEST(CapitalForm, EveryByteAgainstTheLetterPairsOfTheCodePage) {
  const Capitals expected;
  const CapitalForm& form = CapitalForm::Platform();
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    EXPECT_EQ(platform::UpperCase(c), expected.of[b]) << std::hex << b;
    EXPECT_EQ(form.Upper(static_cast<char>(c)), expected.of[b]) << std::hex << b;
  }
}

// A small letter and its capital are the same in names of every length the
// form compares and hashes differently: a byte at a time, by words, and by
// words that overlap.
TEST(CapitalForm, EachPairIsOneCapitalFormInNamesOfEveryLength) {
  const CapitalForm& form = CapitalForm::Platform();
  for (const auto& pair : kLetterPairs) {
    const char small = static_cast<char>(ByteOf(pair.small)),
               capital = static_cast<char>(ByteOf(pair.capital));
    for (const size_t length : {1, 7, 8, 9, 16, 17}) {
      const std::string a = "Monat" + std::string(length, small), b = "MONAT" + std::string(length, capital);
      EXPECT_TRUE(form.Same(a, b)) << std::hex << static_cast<int>(static_cast<unsigned char>(small)) << " "
                                   << length;
      EXPECT_EQ(form.Hash(a), form.Hash(b))
          << std::hex << static_cast<int>(static_cast<unsigned char>(small));
    }
  }
}

}  // namespace
}  // namespace orv
