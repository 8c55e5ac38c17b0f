/*
 * Fills the table of capital forms once per process and does the slower work the header's inline
 * paths leave over: hashing other texts and mapping words byte by byte.
 */
#include "settings/capital_form.h"

#include <cstring>

#include "platform/platform.h"

namespace orv {

CapitalForm::CapitalForm() {
  for (int c = 0; c < 256; ++c) {
    upper_[c] = platform::UpperCase(static_cast<unsigned char>(c));
    // One deviation below 128 turns off the word-at-a-time shortcuts for good, as they alter only
    // a to z.
    if (c < 128 && upper_[c] != (c >= 'a' && c <= 'z' ? c - 32 : c)) plainAscii_ = false;
  }
}

// Hash for every text, the plain names Hash takes itself among them.
uint32_t CapitalForm::HashOutOfLine(std::string_view text) const {
  const size_t n = text.size();
  uint64_t h;
  if (n >= 8 && n <= 16) {
    // Must equal what Hash computes inline; at 9 characters the two words share seven bytes.
    h = TwoWords(base::AsLittle(HashWord(text.data())), base::AsLittle(HashWord(text.data() + n - 8)), n);
  } else if (n < 8) {
    uint64_t word = 0;
    for (size_t i = 0; i < n; ++i) word |= uint64_t{upper_[static_cast<unsigned char>(text[i])]} << (8 * i);
    h = Mix(0x9E3779B97F4A7C15u ^ n, word);
  } else {
    h = 0x9E3779B97F4A7C15u ^ n;
    // Stops before the last word: 17 characters give words at 0 and 8, then one at 9.
    for (size_t i = 0; i + 8 < n; i += 8) h = Mix(h, base::AsLittle(HashWord(text.data() + i)));
    h = Mix(h, base::AsLittle(HashWord(text.data() + n - 8)));
  }
  return Final(h);
}

uint64_t CapitalForm::WordByTable(const char* p) const {
  unsigned char bytes[8];
  for (size_t i = 0; i < 8; ++i) bytes[i] = upper_[static_cast<unsigned char>(p[i])];
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Built on first use, after start-up has read the user's settings.
const CapitalForm& CapitalForm::Platform() {
  static const CapitalForm form;
  return form;
}

}  // namespace orv
