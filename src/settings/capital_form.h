#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/byte_order.h"
#include "base/word_bytes.h"

namespace orv {

// The capital form of texts: every character through the platform's
// upper-case mapping, the length kept. Built once; names are hashed and
// compared eight characters at a time.
class CapitalForm {
 public:
  static const CapitalForm& Platform();

  // Whether the capital forms of a and b are equal.
  bool Same(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    const size_t n = a.size();
    if (n < 8) {
      for (size_t i = 0; i < n; ++i) {
        if (upper_[static_cast<unsigned char>(a[i])] != upper_[static_cast<unsigned char>(b[i])])
          return false;
      }
      return true;
    }
    // By words, the last one ending with the text and so overlapping the
    // one before.
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (Word(a.data() + i) != Word(b.data() + i)) return false;
    }
    return Word(a.data() + n - 8) == Word(b.data() + n - 8);
  }

  // The capital form of a text of up to 16 characters as two words and the
  // masks that keep its bytes, to tell a word at a time whether a text
  // starts with it.
  struct Prefix {
    uint64_t words[2] = {0, 0};
    uint64_t masks[2] = {0, 0};
    size_t size = 0;
  };
  static constexpr size_t kPrefixMax = 16;
  Prefix PrefixOf(std::string_view text) const {
    Prefix prefix;
    prefix.size = text.size() < kPrefixMax ? text.size() : kPrefixMax;
    unsigned char bytes[kPrefixMax] = {}, masks[kPrefixMax] = {};
    for (size_t i = 0; i < prefix.size; ++i) {
      bytes[i] = upper_[static_cast<unsigned char>(text[i])];
      masks[i] = 0xFF;
    }
    std::memcpy(prefix.words, bytes, sizeof prefix.words);
    std::memcpy(prefix.masks, masks, sizeof prefix.masks);
    return prefix;
  }
  // Whether the capital form of the 16 characters from p starts with the
  // prefix.
  bool StartsWith(const char* p, const Prefix& prefix) const {
    if ((Word(p) & prefix.masks[0]) != prefix.words[0]) return false;
    return prefix.size <= 8 || (Word(p + 8) & prefix.masks[1]) == prefix.words[1];
  }
  // The capital form of one character.
  unsigned char Upper(char c) const { return upper_[static_cast<unsigned char>(c)]; }
  // The capital form of the eight characters from p as one word, to be
  // compared with a prefix's words under its masks.
  uint64_t WordAt(const char* p) const { return Word(p); }

  // A hash of the capital form: texts of the same capital form hash alike.
  // Names of 8 to 16 characters, the usual ones, are two words, multiplied
  // apart and then mixed. Words are taken in one byte order, so that names
  // hash alike, and the index probes alike, on every processor; from 8
  // characters on, they are hashed without bit 5 of each byte (HashWord).
  uint32_t Hash(std::string_view text) const {
    const size_t n = text.size();
    // Names of plain characters are hashed here, the others out of line,
    // so that the hash's callers keep their registers.
    if (n >= 8 && n <= 16 && plainAscii_) [[likely]] {
      const uint64_t first = base::LoadLittle(text.data(), 8),
                     last = base::LoadLittle(text.data() + n - 8, 8);
      if (((first | last) & base::kByteTops) == 0) [[likely]]
        return Final(TwoWords(first & ~kBitFive, last & ~kBitFive, n));
    }
    return HashOutOfLine(text);
  }

 private:
  CapitalForm();

  static constexpr uint64_t kBitFive = base::EveryByte(0x20);

  // The hash of any text, as Hash.
  uint32_t HashOutOfLine(std::string_view text) const;
  // Two words of a text of 8 to 16 characters, in the order LoadLittle
  // gives, multiplied apart and mixed with the length.
  static uint64_t TwoWords(uint64_t first, uint64_t last, size_t n) {
    return (first * 0x9E3779B97F4A7C15u) ^ (last * 0xFF51AFD7ED558CCDu) ^ n;
  }
  static uint32_t Final(uint64_t h) {
    h ^= h >> 32;
    return static_cast<uint32_t>((h * 0xC4CEB9FE1A85EC53u) >> 32);
  }

  static uint64_t Mix(uint64_t h, uint64_t word) {
    h = (h ^ word) * 0xFF51AFD7ED558CCDu;
    return h ^ (h >> 29);
  }

  // The capital form of the eight characters at p as one word, in the
  // processor's byte order. Characters below 128 go all at once when the
  // mapping changes only a to z among them: a small letter loses 0x20, its
  // flag moved down two bits.
  uint64_t Word(const char* p) const {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (plainAscii_ && (word & base::kByteTops) == 0) [[likely]]
      return word - (base::SmallLetters(word) >> 2);
    return WordByTable(p);
  }
  // As Word, every character through the mapping, out of line.
  uint64_t WordByTable(const char* p) const;

  // The capital form of the eight characters at p without bit 5 of each
  // byte, for hashing: texts of one capital form still hash alike, and
  // characters below 128, where the mapping changes only a to z, need no
  // mapping, as it changes those by that bit alone.
  uint64_t HashWord(const char* p) const {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (plainAscii_ && (word & base::kByteTops) == 0) return word & ~kBitFive;
    return Word(p) & ~kBitFive;
  }

  unsigned char upper_[256];
  bool plainAscii_ = true;
};

}  // namespace orv
