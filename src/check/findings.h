#pragma once

#include <string_view>

namespace orv::check {

// What becomes of one value of a month, as the export run reads it.
enum class ValueStatus {
  Read,        // a number the run writes as it stands
  Missing,     // no keyed line of that key
  Bare,        // the key stands on a line without "="
  Empty,       // the key has an empty value
  NotANumber,  // the text is no number for the decimal separator in use
  TooLarge,    // a number beyond the range of a double: the run ends here
};

// Why a value text is no number, as far as its form tells.
enum class NotANumberCause {
  OtherSeparator,       // it reads with the other of "," and "."
  ThousandsSeparator,   // digits grouped in threes by a separator
  SecondSeparator,      // the decimal separator twice
  BlankInside,          // a number but for blanks inside it
  LeadingText,          // text before a number, such as a currency sign
  TrailingText,         // a number followed by text, such as a unit
  Hexadecimal,          // 0x1F, $1F, &H1F
  NonFinite,            // Inf, NaN and the 1.#INF forms
  ExponentAbove4999,    // an exponent whose value exceeds 4999
  BeyondExtendedRange,  // a valid form whose value exceeds the extended range
  NoNumber,             // nothing in it reads as a number
};

struct Diagnosis {
  Diagnosis(NotANumberCause c = NotANumberCause::NoNumber, char m = 0, std::string_view d = {})
      : cause(c), mark(m), detail(d) {}
  NotANumberCause cause;
  char mark;                // the separator in question, where there is one
  std::string_view detail;  // the text before or after the number
};

struct ValueFinding {
  ValueStatus status = ValueStatus::Missing;
  std::string_view text;        // the value text, or the bare line
  Diagnosis diagnosis;          // for NotANumber
  std::string_view similarKey;  // for Missing: a keyed line whose key is close
};

// The other of "," and "."; "," for any separator but ",".
inline char OtherSeparatorOf(char separator) { return separator == ',' ? '.' : ','; }

// What ReadReal makes of a value text that a keyed line holds: Read exactly
// when ParseRealNumber gives a value that narrows to a double, TooLarge when
// it gives one that does not.
ValueFinding ClassifyValueText(std::string_view text, char separator);

// Why ParseRealNumber gives no value for the text; only meaningful for texts
// for which it gives none.
Diagnosis DiagnoseNotANumber(std::string_view text, char separator);

}  // namespace orv::check
