#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/amount_reading.h"

namespace orv::check {

// Why a value text is no number for the run and what to write instead, as
// far as its reading tells: the cause names each character the amount
// leaves out or reads otherwise, with where it stands; the advice gives
// the amount, both amounts where the text can mean two, or none where a
// character fits nowhere. None when the reading tells nothing.
struct AmountAdvice {
  std::string cause;   // "Minus hinter der Zahl"
  std::string advice;  // "schreiben Sie -573,17 statt 573,17-"
};
std::optional<AmountAdvice> AdviseAmount(std::string_view text, const AmountReading& reading, char separator);

}  // namespace orv::check
