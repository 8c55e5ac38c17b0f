// The rules of orvcheck, one row each.
//
// To add a rule:
//  1. write its check, a function (const RuleContext&, Emit&), in the file
//     of src/check/rules/ whose group it belongs to (or a new file, listed
//     in src/check/CMakeLists.txt), and declare it in rules/checks.h;
//  2. put its German text in src/check/catalog.h and catalog.cpp;
//  3. give it a row below: a new code, never one used before, in its group
//     (D the file, A sections and headers, S the start month, W values,
//     M the walk of the months, H hints for the whole file), its severity,
//     what its findings point at, a title, the check, and the codes its
//     findings make redundant;
//  4. add tests/data/rules/CODE.bad.orv, on which it makes a finding, and
//     CODE.good.orv, on which it makes none (an example too large for a
//     file is made by tests/rule_examples_test.cpp instead); the rule
//     examples test fails for a rule without both;
//  5. list it by code in man/orvcheck.1 and man/de/orvcheck.1 (RULES,
//     REGELN), which a test checks.
// A rule reads only the context's facts, never what another rule found:
// where a finding explains another one, the row of the rule that explains
// says so in its last column, by what the two findings are about.
#include "check/rules/table.h"

#include <array>

#include "check/rules/checks.h"

namespace orv::check {
namespace {

using S = Severity;
using U = Unit;
namespace r = rules;

constexpr auto kRules = std::to_array<Rule>({
    {"D001", S::Error, U::File, "Die Einstellungsdatei fehlt", r::FileMissing, "*"},
    {"D002", S::Error, U::File, "An der Stelle der Einstellungsdatei steht ein Verzeichnis",
     r::FileIsDirectory, "*"},
    {"D003", S::Error, U::File, "Eine Reihendatei l\xE4sst sich nicht anlegen", r::SeriesFileCannotBeCreated,
     ""},
    {"D010", S::Error, U::File, "Die Datei ist in UTF-16 gespeichert", r::Utf16, "*"},
    {"D011", S::Error, U::File, "Eine UTF-8-Signatur (BOM) macht den ersten Abschnittskopf unlesbar",
     r::BomBeforeHeader, "S001 M002 M003 M004 M005 M006"},
    {"D012", S::Note, U::File, "Die Datei beginnt mit einer UTF-8-Signatur (BOM)", r::BomHarmless, ""},
    {"D013", S::Note, U::File, "Die Datei ist in UTF-8 geschrieben", r::Utf8Text, ""},
    {"H001", S::Note, U::File, "Eine Ursache erkl\xE4rt die meisten nicht gelesenen Werte",
     r::OneCauseExplainsMost, ""},
    {"A001", S::Error, U::Line, "Einem Abschnittskopf fehlt ']'", r::HeaderWithoutBracket,
     "S001 M002 M003 M004 M005 M006"},
    {"A002", S::Error, U::Line, "Hinter dem Abschnittskopf steht Text", r::TextAfterBracket,
     "S001 M002 M003 M004 M005 M006"},
    {"A003", S::Warning, U::Line, "Zeilen vor dem ersten Abschnittskopf", r::BeforeFirstHeader, ""},
    {"A010", S::Warning, U::Section, "Ein sp\xE4terer Abschnitt gleichen Namens gilt", r::ShadowedSection,
     ""},
    {"A011", S::Note, U::Section, "Dieser Abschnitt gilt statt eines fr\xFCheren gleichen Namens",
     r::RepeatedSectionCounts, ""},
    {"A020", S::Warning, U::Section, "Ein Abschnitt hei\xDFt fast [Startdaten]", r::LikeStartBeside, ""},
    {"A021", S::Error, U::Section, "[Startdaten] fehlt, ein Abschnitt hei\xDFt fast so", r::LikeStartMissing,
     "S001"},
    {"A030", S::Error, U::Section, "Ein Monatsabschnitt falschen Namens mit Werten neben dem richtigen",
     r::NotMonthNameBeside, ""},
    {"A031", S::Error, U::Section, "Ein Monatsabschnitt hat keinen Namen der Form MonatJJJJMM",
     r::NotMonthName, "M002 M003 M004 M005 M006"},
    {"A032", S::Error, U::Section, "Ein Monatsabschnitt mit Werten liegt auf keinem Schritt des Wegs",
     r::NotOnTheWay, ""},
    {"A033", S::Error, U::Section, "Monatsabschnitte mit Werten vor dem Startmonat", r::BeforeStart, ""},
    {"A034", S::Warning, U::Section, "Ein Monatsabschnitt ohne Werte liegt auf keinem Schritt des Wegs",
     r::NotOnTheWayEmpty, ""},
    {"A035", S::Warning, U::Section, "Monatsabschnitte ohne Werte vor dem Startmonat", r::BeforeStartEmpty,
     ""},
    {"A036", S::Warning, U::Section, "Ein Monatsabschnitt falschen Namens ohne Werte neben dem richtigen",
     r::NotMonthNameBesideEmpty, ""},
    {"A037", S::Error, U::Section, "Ein Monatsabschnitt mit Werten nennt einen Monat, den es nicht gibt",
     r::NoSuchMonth, ""},
    {"A038", S::Warning, U::Section, "Ein Monatsabschnitt ohne Werte nennt einen Monat, den es nicht gibt",
     r::NoSuchMonthEmpty, ""},
    {"S001", S::Error, U::File, "Die Datei hat keinen Abschnitt [Startdaten]", r::NoStartSection,
     "M002 M003 M004 M005 M006"},
    {"S002", S::Error, U::Line, "Buchungsmonat ist leer", r::StartEmpty, "M002 M003 M004 M005 M006"},
    {"S003", S::Error, U::Line, "Buchungsmonat steht in einer Zeile ohne '='", r::StartBare,
     "M002 M003 M004 M005 M006"},
    {"S004", S::Error, U::Line, "Der Schl\xFCssel Buchungsmonat ist falsch geschrieben", r::StartMisspelt,
     "M002 M003 M004 M005 M006"},
    {"S005", S::Error, U::Section, "[Startdaten] hat keinen Schl\xFCssel Buchungsmonat", r::StartNoKey,
     "M002 M003 M004 M005 M006"},
    {"S006", S::Error, U::Line, "Buchungsmonat ist nicht JJJJMM, kein Monat wird exportiert",
     r::StartNotOfTheForm, "M002 M005"},
    {"S007", S::Warning, U::Line, "Buchungsmonat ist nicht JJJJMM, der Weg geht dennoch weiter",
     r::StartIrregularWalks, ""},
    {"W001", S::Error, U::Value, "Der Schl\xFCssel eines Werts ist falsch geschrieben", r::ValueMisspelt, ""},
    {"W002", S::Error, U::Section, "Einem Monat fehlt ein Wert", r::ValueNoKey, ""},
    {"W003", S::Error, U::Value, "Ein Wert steht in einer Zeile ohne '='", r::ValueBare, ""},
    {"W004", S::Error, U::Value, "Ein Wert ist leer", r::ValueEmpty, ""},
    {"W005", S::Error, U::Value, "Ein Wert ist f\xFCr orvexport keine Zahl", r::NotANumber, ""},
    {"W006", S::Error, U::Value, "Ein Wert ist zu gro\xDF f\xFCr eine 64-Bit-Gleitkommazahl", r::TooLarge,
     ""},
    {"W020", S::Error, U::File, "Die Sprachumgebung liest das Dezimaltrennzeichen der Datei nicht",
     r::LocaleIsTheCause, ""},
    {"W021", S::Warning, U::File, "Die genannte Sprachumgebung gibt es auf dem System nicht",
     r::MissingLocale, ""},
    {"W010", S::Warning, U::Value, "Ein Schl\xFCssel steht zweimal in seinem Abschnitt", r::KeyTwice, ""},
    {"W011", S::Note, U::Value, "Dieser Wert gilt statt eines fr\xFCheren gleichen Schl\xFCssels",
     r::ThisValueCounts, ""},
    {"W012", S::Warning, U::Line, "Eine Zeile ohne '=' in einem Monatsabschnitt", r::BareLine, ""},
    {"M001", S::Error, U::Section, "Ein leerer Abschnitt gilt statt eines gleichnamigen mit Eintr\xE4gen",
     r::EmptyOverrides, ""},
    {"M002", S::Error, U::Line, "F\xFCr den Startmonat gibt es keinen Abschnitt", r::StartMonthWithoutSection,
     ""},
    {"M003", S::Error, U::Section, "Der Abschnitt des Startmonats hat keine Eintr\xE4ge",
     r::StartSectionEmpty, ""},
    {"M004", S::Error, U::Section, "Ein Monatsabschnitt ohne Eintr\xE4ge beendet den Export",
     r::SectionEmptyEnds, ""},
    {"M005", S::Error, U::Line, "F\xFCr den Startmonat gibt es keinen Abschnitt, sp\xE4tere Monate fehlen",
     r::StartMonthWithoutSectionBefore, ""},
    {"M006", S::Error, U::Section,
     "L\xFC"
     "cke: ein Monat fehlt, die sp\xE4teren werden nicht exportiert",
     r::Gap, ""},
    {"M007", S::Error, U::Section, "Ein Monat l\xE4sst sich nicht weiterz\xE4hlen", r::CannotStep, ""},
    {"M008", S::Error, U::Section,
     "Der Weg kommt zu einem Monat zur\xFC"
     "ck",
     r::ComesBack, ""},
});

}  // namespace

std::span<const Rule> Rules() { return kRules; }

const Rule* RuleOf(std::string_view code) {
  for (const Rule& rule : kRules) {
    if (rule.code == code) return &rule;
  }
  return nullptr;
}

std::string_view ValueRuleCode(const ValueFinding& finding) {
  switch (finding.status) {
    case ValueStatus::Read:
      return {};
    case ValueStatus::Missing:
      return finding.similarKey.empty() ? "W002" : "W001";
    case ValueStatus::Bare:
      return "W003";
    case ValueStatus::Empty:
      return "W004";
    case ValueStatus::NotANumber:
      return "W005";
    case ValueStatus::TooLarge:
      break;
  }
  return "W006";
}

}  // namespace orv::check
