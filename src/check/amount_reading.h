#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::check {

// What an amount leaves out of a value text, or reads otherwise than the
// run does.
enum class MarkKind {
  OtherSeparator,    // "." for "," or the other way round, as the decimal separator
  Grouping,          // a thousands separator between groups of three digits
  EitherSeparator,   // "." or "," that may be the decimal or a thousands separator
  TrailingMinus,     // 573,17-: a negative amount, as accounting software writes a credit
  Parentheses,       // (4085,14): a negative amount, as accountants write it
  Currency,          // "€" or "EUR" before or after the number
  Text,              // letters before or after the number, such as a unit
  InvisibleOrQuote,  // a blank other than the space, or a quote, before or after the number
  Unexpected,        // a character that fits nowhere in an amount
};

struct Mark {
  MarkKind kind = MarkKind::Unexpected;
  size_t position = 0;        // of its first character in the text, counted in characters from 1
  size_t at = 0, size = 0;    // its bytes in the text
  uint32_t codePoint = 0;     // of its first character
  bool beforeNumber = false;  // for what stands around the number: on its left
};

// The amounts a value text that the run does not read can mean, each
// written so that the run reads it with the decimal separator in use.
// Every amount keeps the digits of the text, in order, and the sign the
// text expresses; an amount is given only where its reading is clear.
struct AmountReading {
  enum class Kind {
    Reads,       // the run reads the text as it stands
    One,         // one amount is meant
    Two,         // two readings give different amounts: the user chooses
    Unexpected,  // a character that fits nowhere: marks.back() names it
    None,        // nothing that this reading can tell
  } kind = Kind::None;
  std::vector<std::string> amounts;
  std::vector<Mark> marks;  // in the order of the text

  bool Has(MarkKind kind) const;
  // Whether the amount may be written into the file without asking: one
  // amount, and nothing left out but what the text's own form makes clear.
  bool Unambiguous() const;
};

// Reads the value text with the decimal separator in use; the text's bytes
// are UTF-8 when utf8 is set, else Windows-1252.
AmountReading ReadAmount(std::string_view text, char separator, bool utf8);

}  // namespace orv::check
