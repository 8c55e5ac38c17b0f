#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/scan.h"
#include "check/walk.h"
#include "platform/number_locale.h"

namespace orv::check {

enum class Severity { Error, Warning, Note };

// One finding at one line of the file (0: the file as a whole), in German:
// what is wrong and what to write instead.
struct Diagnostic {
  size_t line = 0;
  Severity severity = Severity::Error;
  std::string message;
};

// Every mistake in the file that changes what orvexport writes, sorted by
// line: the text's encoding, lines the settings object takes otherwise than
// meant, names close to those the run asks for, values it does not read,
// and where and why the walk of the report ends before the file does.
// The locale tells where the separator comes from; germanLocale whether
// the system has the German one that advice may name.
std::vector<Diagnostic> Diagnose(std::string_view text, const ScannedFile& file, const WalkReport& report,
                                 char separator, const platform::NumberLocale& locale = {},
                                 bool germanLocale = true);

// "DATEI:ZEILE: Fehler: ..." with its line end.
std::string FormatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic);

// One line: how many months are exported, and how many of their values are
// missing and why, or that every value reads.
std::string SummaryLine(const WalkReport& report);

// The line of a value of a month the report walked: its keyed line, the bare
// line or the similar key standing for it, or the header of its section.
size_t ValueLine(const ScannedFile& file, std::string_view monthKey, std::string_view key,
                 const ValueFinding& finding);

}  // namespace orv::check
