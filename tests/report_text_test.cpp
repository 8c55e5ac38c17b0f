/*
 * Checks the failure report's text through one helper that formats into a local buffer: the full
 * stop after the message, the first line's form, and the cut at kReportLimit.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "failure/report.h"

namespace orv {
namespace {

std::string Format(std::string_view kind, std::string_view message) {
  char out[kReportLimit + 1];
  // The null third argument is what the first line shows as 00000000.
  const size_t length = FormatFailureReport(kind, message, nullptr, out);
  return std::string(out, length);
}

TEST(FormatFailureReport, FullStopRule) {
  const struct {
    const char* message;
    const char* line2;
  } cases[] = {
      {"Gleitkomma\xFC"
       "berlauf",
       "Gleitkomma\xFC"
       "berlauf."},
      {"Schon zu Ende.", "Schon zu Ende."},
      {"", ""},
      {"Achtung!", "Achtung!."},
      {"(Klammer)", "(Klammer)."},
  };
  for (const auto& c : cases) {
    const std::string report = Format("EOverflow", c.message);
    // Skips the first line and compares all the rest, so an empty message must leave just the line
    // end, without a full stop.
    EXPECT_EQ(report.substr(report.find("\r\n") + 2), std::string(c.line2) + "\r\n") << c.message;
  }
}

TEST(FormatFailureReport, FirstLineAndTheCut) {
  const std::string report = Format("EConvertError", "kurz");
  EXPECT_TRUE(std::regex_match(
      report, std::regex("Exception EConvertError in Modul [^ ]+ bei 00000000\\.\r\nkurz\\.\r\n")))
      << report;
  const std::string longReport = Format("EInOutError", std::string(2000, 'm'));
  EXPECT_EQ(longReport.size(), kReportLimit);
  // The cut takes the end of the text, so the closing full stop and line end are lost too.
  EXPECT_EQ(longReport.back(), 'm');
}

}  // namespace
}  // namespace orv
