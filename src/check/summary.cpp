// The line that sums up the check, in the catalog's words.
#include <algorithm>
#include <utility>
#include <vector>

#include "check/amount_reading.h"
#include "check/catalog.h"
#include "check/shown.h"
#include "settings/keys.h"

namespace orv::check::text {
namespace {

// A few words on why a value is missing.
std::string ReasonWords(const ValueFinding& finding, char separator) {
  switch (finding.status) {
    case ValueStatus::Missing:
      // similarKey holds something where a key much like the wanted one was found, so the reason
      // is the spelling.
      return finding.similarKey.empty() ? "Schl\xFCssel fehlt" : "Schl\xFCssel falsch geschrieben";
    case ValueStatus::Bare:
      return "ohne '='";
    case ValueStatus::Empty:
      return "leer";
    default:
      break;
  }
  // A minus behind the number or parentheses are a sign, not text; an
  // invisible character is named, as the value's own finding names it.
  if (finding.diagnosis.cause != NotANumberCause::BlankInside) {
    // Comes before the causes below, so that a more exact wording wins; empty words fall through
    // to them. A blank inside the number skips this step and keeps its own wording.
    const std::string words = AmountCauseWords(ReadAmount(finding.text, separator, FileTextIsUtf8()));
    if (!words.empty()) return words;
  }
  switch (finding.diagnosis.cause) {
    case NotANumberCause::OtherSeparator:
      return "Dezimaltrennzeichen '" + std::string(1, finding.diagnosis.mark) + "'";
    case NotANumberCause::ThousandsSeparator:
      return "Tausendertrennzeichen";
    case NotANumberCause::BlankInside:
      return "Leerraum in der Zahl";
    case NotANumberCause::LeadingText:
    case NotANumberCause::TrailingText:
      return "Text bei der Zahl";
    default:
      return "keine Zahl";
  }
}

}  // namespace

std::string SummaryLine(const WalkReport& report, char separator) {
  const size_t months = report.months.size();
  const bool overflow = report.end.kind == WalkEndKind::Overflow;
  std::string line;
  // Leaves before front() and back() are read, which need a month.
  if (months == 0) return "Kein Monat wird exportiert: orvexport schreibt leere Reihen\n";
  const std::string range = Shown(report.months.front().key) +
                            (months > 1 ? " bis " + Shown(report.months.back().key) : std::string());
  if (report.failure) {
    line = "orvexport bricht nach " + (months == 1 ? std::string("1 Monat") : Number(months) + " Monaten") +
           " (" + range + ") mit " + (overflow ? "EOverflow" : "EConvertError") + " ab";
  } else {
    line = Number(months) + (months == 1 ? " Monat wird" : " Monate werden") + " exportiert (" + range + ")";
  }
  // The value that overflowed ends the run and is neither read nor missing, so it is taken off.
  // With 5 values walked, an overflow and 3 read, 4 are left and 1 is missing.
  const size_t walked = report.ValuesWalked() - (overflow ? 1 : 0);
  const size_t missing = walked - report.ValuesRead();
  if (missing == 0)
    return line + (walked == 1 ? std::string(", der eine Wert wird gelesen\n")
                               : ", alle " + Number(walked) + " Werte werden gelesen\n");
  // A vector rather than a map keeps the reasons in the order they first turn up; the few
  // different wordings make the linear search cheap. Findings of "leer", "keine Zahl" and "leer"
  // end as 2 of "leer", then 1 of "keine Zahl".
  std::vector<std::pair<std::string, size_t>> reasons;
  auto count = [&](const ValueFinding& finding) {
    // TooLarge is left out here as the overflow is left out of the missing count above, so that
    // the numbers in the parentheses can add up to it.
    if (finding.status == ValueStatus::Read || finding.status == ValueStatus::TooLarge) return;
    const std::string words = ReasonWords(finding, separator);
    const auto found =
        std::find_if(reasons.begin(), reasons.end(), [&](const auto& r) { return r.first == words; });
    if (found == reasons.end())
      reasons.emplace_back(words, 1);
    else
      ++found->second;
  };
  // Only the values not read are looked up again.
  const auto unread = [](std::optional<ValueStatus> status) {
    // An empty status means there is no such value; the test also guards the dereference of Share
    // below.
    return status && *status != ValueStatus::Read && *status != ValueStatus::TooLarge;
  };
  for (size_t i = 0; i < months; ++i) {
    if (unread(report.months.SumStatus(i))) count(report.months.Sum(i));
    if (unread(report.months.ShareStatus(i))) count(*report.months.Share(i));
  }
  line += "; " + Number(missing) + " der " + Number(walked) +
          (missing == 1 ? " Werte fehlt" : " Werte fehlen") + " und geh" + (missing == 1 ? "t" : "en") +
          " als " + keys::MissingValueText() + " ein (";
  // The text is Windows-1252, where D7 is the multiplication sign. The blank after it also ends
  // the hex escape, which would otherwise take in a following hex digit.
  for (size_t i = 0; i < reasons.size(); ++i)
    line += (i > 0 ? ", " : "") + Number(reasons[i].second) + "\xD7 " + reasons[i].first;
  return line + ")\n";
}

}  // namespace orv::check::text
