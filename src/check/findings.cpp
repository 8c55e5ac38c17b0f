/*
 * Sorts one value text into empty, not a number, too large or read, and has a cause diagnosed only
 * once parsing has failed.
 */
#include "check/findings.h"

#include <optional>

#include "settings/real_number.h"

namespace orv::check {

ValueFinding ClassifyValueText(std::string_view text, char separator) {
  ValueFinding finding;
  // Only a view is kept, so the caller's text must outlive the finding.
  finding.text = text;
  if (text.empty()) {
    finding.status = ValueStatus::Empty;
    return finding;
  }
  const std::optional<Extended> value = ParseRealNumber(text, separator);
  if (!value) {
    finding.status = ValueStatus::NotANumber;
    finding.diagnosis = DiagnoseNotANumber(text, separator);
  } else {
    finding.status = value->ToDouble() ? ValueStatus::Read : ValueStatus::TooLarge;
  }
  return finding;
}

}  // namespace orv::check
