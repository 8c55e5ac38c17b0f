/*
 * Runs orvcheck on whole settings files and compares the findings, the summary line and the exit
 * status. A table takes one mistake at a time and expects the exact output; further tests cover
 * the listing of all, files given by name and the grouping of many similar findings. The last test
 * builds random files and holds the rows of --tsv against the lines orvexport writes to its two
 * series. The tests put a text in place, run the programs on it and split the output with Lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_folder.h"
#include "support/random_count.h"
#include "support/run_program.h"
#include "support/settings_text.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

using testing::Month;
using testing::RunOptions;
using testing::RunResult;
using testing::Start;

// Makes "," the decimal separator and the output UTF-8, which both the expected advice and the
// umlauts in it depend on.
const std::vector<std::string> kGerman = {"LC_ALL=de_DE.UTF-8"};

// Cuts the text at each end given. A final end opens no further line, so "a\nb\n" gives two lines
// and an empty text gives none, while an empty line in the middle is kept. The series files and
// the failure reports are split at "\r\n", the check's own output at "\n".
std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n") {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t next = text.find(end, at);
    // Text without a final line end still counts as a line. The step below then goes past the size
    // and ends the loop.
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next + end.size();
  }
  return lines;
}

// A text of ASCII characters in UTF-16, the low byte first.
std::string Utf16(const std::string& ascii) {
  std::string wide;
  // The braces build a string of exactly two characters. Appending "\0" as a C string would add
  // nothing, as it ends at once. "[" becomes the bytes 5B 00.
  for (const char c : ascii) wide += std::string{c, '\0'};
  return wide;
}

std::string Utf16BigEndian(const std::string& ascii) {
  std::string wide;
  // The same pairs turned round, so "[" becomes 00 5B; the caller puts the matching byte order
  // mark in front.
  for (const char c : ascii) wide += std::string{'\0', c};
  return wide;
}

using CheckLinesTest = testing::ProgramFolderTest;

// One small file for each mistake that changes what orvexport writes: the
// findings at their lines and the summary, exactly, and the status. Under a
// German locale, so that "," is the decimal separator and the output UTF-8.
TEST_F(CheckLinesTest, EachMistakeAtItsLine) {
  const struct {
    // Printed with each failed expectation, since the loop's line is the same for all cases.
    const char* name;
    // The walk starts at Buchungsmonat and goes month by month until a section is absent or has no
    // entries. In Gap the months 202301, 202302, 202304 and 202305 are written: the walk ends at
    // 202303, so two months with four values are exported. In NotOnTheWay the step from 200312xyz
    // leads to 200401, which leaves [Monat200312] unreached.
    std::string settings;
    // The findings in order of their lines, then the summary as the last one. The summary counts
    // values within the exported months alone: in TooLarge the run ends at 1E400, so one value is
    // read and month 202302 is not counted at all.
    std::vector<std::string> lines;
    // 2 as soon as a Fehler is among the findings and 0 where there are only Warnung and Hinweis,
    // as in KeyTwice. 1 stands for a run that ends with an exception, here EOverflow and
    // EConvertError, and takes precedence over 2.
    int status;
  } cases[] = {
      {"BomBeforeStartdaten",
       "\xEF\xBB\xBF[Startdaten]\r\nBuchungsmonat=202301\r\n" +
           Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:1: Fehler D011: vor [Startdaten] steht eine UTF-8-Signatur (BOM), mit ihr ist die "
           "Zeile "
           "für orvexport kein Abschnittskopf: speichern Sie die Datei ohne Signatur (als ANSI oder als "
           "UTF-8 ohne BOM)",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"BomBeforeAComment",
       "\xEF\xBB\xBF; Buchungen\r\n" + Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:1: Hinweis D012: die Datei beginnt mit einer UTF-8-Signatur (BOM); hier schadet "
           "sie "
           "nicht, vor einem Abschnittskopf machte sie ihn unlesbar: speichern Sie die Datei besser ohne "
           "Signatur",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       0},
      {"Utf16",
       "\xFF\xFE" + Utf16("[Startdaten]\r\n"),
       {
           "A_Orvalek.orv:1: Fehler D010: die Datei ist in UTF-16 gespeichert, davon liest orvexport nichts: "
           "speichern Sie sie als ANSI (Windows-1252)",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      // Saved as "Unicode big endian": the high byte first.
      {"Utf16BigEndian",
       "\xFE\xFF" + Utf16BigEndian(Start("202301") + Month("202301", "Summe=1\r\n")),
       {
           "A_Orvalek.orv:1: Fehler D010: die Datei ist in UTF-16 gespeichert, davon liest orvexport nichts: "
           "speichern Sie sie als ANSI (Windows-1252)",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"HeaderWithAComment",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Monat202302] ; Februar\r\nSumme=3\r\nSozialanteil=4\r\n" +
           Month("202303", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:6: Fehler A002: hinter ']' steht '; Februar', damit ist die Zeile für orvexport "
           "kein "
           "Abschnittskopf und ihre Einträge zählen zu [Monat202301]; der Export endet daher nach 202301, "
           "[Monat202303] danach fehlt in den Reihen: der Abschnittskopf muss allein in seiner Zeile stehen, "
           "setzen Sie '; Februar' in eine eigene Zeile",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"HeaderWithoutItsBracket",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Monat202302\r\nSumme=3\r\nSozialanteil=4\r\n",
       {
           "A_Orvalek.orv:6: Fehler A001: dem Abschnittskopf '[Monat202302' fehlt ']', für orvexport ist die "
           "Zeile keiner und ihre Einträge zählen zu [Monat202301]; der Export endet daher nach 202301: "
           "schreiben Sie [Monat202302]",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"StartdatenMisspelt",
       "[Startdatn]\r\nBuchungsmonat=202301\r\n" + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:1: Fehler A021: [Startdatn] ist nicht [Startdaten], der Abschnitt mit dem "
           "Startmonat; "
           "ohne ihn exportiert orvexport nichts: schreiben Sie [Startdaten]",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"StartdatenWithABlank",
       "[Start daten]\r\nBuchungsmonat=202301\r\n" + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:1: Fehler A021: [Start daten] ist nicht [Startdaten], der Abschnitt mit dem "
           "Startmonat; "
           "ohne ihn exportiert orvexport nichts: schreiben Sie [Startdaten]",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"MonthWithABlank",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Monat 202302]\r\nSumme=1\r\nSozialanteil=2\r\n" +
           Month("202303", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:6: Fehler A031: [Monat 202302] ist kein Name der Form MonatJJJJMM, orvexport "
           "erreicht "
           "den Abschnitt nie; der Export endet daher nach 202301, [Monat202303] danach fehlt in den Reihen: "
           "schreiben Sie [Monat202302]",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"MonthPrefixSwapped",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Mnoat202302]\r\nSumme=1\r\nSozialanteil=2\r\n",
       {
           "A_Orvalek.orv:6: Fehler A031: [Mnoat202302] ist kein Name der Form MonatJJJJMM, orvexport "
           "erreicht "
           "den Abschnitt nie; der Export endet daher nach 202301: schreiben Sie [Monat202302]",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"MonthMisspeltBesideItsRightName",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           "[Mnoat202301]\r\nSumme=3\r\nSozialanteil=4\r\n",
       {
           "A_Orvalek.orv:6: Fehler A030: [Mnoat202301] ist kein Name der Form MonatJJJJMM, orvexport liest "
           "den "
           "Abschnitt nicht; [Monat202301] steht in Zeile 3: führen Sie die Abschnitte zusammen",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"MonthOfFiveDigits",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("20232", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:6: Fehler A031: [Monat20232] ist kein Name der Form MonatJJJJMM, orvexport "
           "erreicht den "
           "Abschnitt nie: schreiben Sie Jahr und Monat mit sechs Ziffern",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"BuchungsmonatMisspelt",
       "[Startdaten]\r\nBuchungsmonta=202301\r\n" + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Fehler S004: der Schlüssel heißt Buchungsmonat, nicht 'Buchungsmonta', "
           "orvexport "
           "liest den Startmonat nicht: schreiben Sie Buchungsmonat=202301",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"BuchungsmonatWithoutEquals",
       "[Startdaten]\r\nBuchungsmonat 202301\r\n" + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Fehler S003: 'Buchungsmonat 202301' hat kein '=', orvexport liest den "
           "Startmonat "
           "nicht: schreiben Sie Buchungsmonat=202301",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"SummeLetterLeftOut",
       Start("202301") + Month("202301", "Sume=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W001: der Schlüssel heißt Summe, nicht 'Sume', orvexport liest den Wert "
           "nicht: schreiben Sie Summe=1",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× Schlüssel "
           "falsch geschrieben)",
       },
       2},
      {"SozialanteilLetterAdded",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteile=2\r\n"),
       {
           "A_Orvalek.orv:5: Fehler W001: der Schlüssel heißt Sozialanteil, nicht 'Sozialanteile', orvexport "
           "liest den Wert nicht: schreiben Sie Sozialanteil=2",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× Schlüssel "
           "falsch geschrieben)",
       },
       2},
      {"SozialanteilLettersSwapped",
       Start("202301") + Month("202301", "Summe=1\r\nSozailanteil=2\r\n"),
       {
           "A_Orvalek.orv:5: Fehler W001: der Schlüssel heißt Sozialanteil, nicht 'Sozailanteil', orvexport "
           "liest "
           "den Wert nicht: schreiben Sie Sozialanteil=2",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× Schlüssel "
           "falsch geschrieben)",
       },
       2},
      {"SozialanteilMissing",
       Start("202301") + Month("202301", "Summe=1\r\n"),
       {
           "A_Orvalek.orv:3: Fehler W002: [Monat202301] hat keinen Schlüssel Sozialanteil, der Monat geht "
           "mit "
           "-2147483648 in die Reihe ein: tragen Sie Sozialanteil=... ein",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× Schlüssel "
           "fehlt)",
       },
       2},
      {"SectionTwice",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202301", "Summe=5\r\nSozialanteil=6\r\n"),
       {
           "A_Orvalek.orv:3: Warnung A010: [Monat202301] steht noch einmal in Zeile 6; nur der letzte "
           "Abschnitt "
           "eines Namens gilt, die Einträge hier liest orvexport nicht: führen Sie die Abschnitte zusammen",
           "A_Orvalek.orv:6: Hinweis A011: hier steht [Monat202301] noch einmal (zuerst in Zeile 3); dieser "
           "Abschnitt gilt",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       0},
      {"SectionTwiceLaterEmpty",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=1\r\nSozialanteil=2\r\n") + Month("202302", "; leer\r\n"),
       {
           "A_Orvalek.orv:6: Warnung A010: [Monat202302] steht noch einmal in Zeile 9; nur der letzte "
           "Abschnitt "
           "eines Namens gilt, die Einträge hier liest orvexport nicht: führen Sie die Abschnitte zusammen",
           "A_Orvalek.orv:9: Fehler M001: [Monat202302] hat keine Einträge und gilt statt des Abschnitts in "
           "Zeile "
           "6, der Export endet davor: führen Sie die Abschnitte zusammen",
           "A_Orvalek.orv:9: Hinweis A011: hier steht [Monat202302] noch einmal (zuerst in Zeile 6); dieser "
           "Abschnitt gilt",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"KeyTwice",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\nSumme=3\r\n"),
       {
           "A_Orvalek.orv:4: Warnung W010: Summe steht in [Monat202301] noch einmal in Zeile 6; nur der "
           "letzte "
           "Wert gilt, diesen ('1') liest orvexport nicht: löschen Sie eine der Zeilen",
           "A_Orvalek.orv:6: Hinweis W011: dieser Wert von Summe gilt (Summe steht schon in Zeile 4)",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       0},
      {"ValueWithoutEquals",
       Start("202301") + Month("202301", "Summe 2893,12\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W003: 'Summe 2893,12' hat kein '=', orvexport liest den Wert nicht: "
           "schreiben "
           "Sie Summe=2893,12",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× ohne '=')",
       },
       2},
      // The bare line of either value is that value's one finding, never
      // also a line without "=" that is read as nothing.
      {"ShareWithoutEquals",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil: 722,60\r\n"),
       {
           "A_Orvalek.orv:5: Fehler W003: 'Sozialanteil: 722,60' hat kein '=', orvexport liest den Wert "
           "nicht: schreiben Sie Sozialanteil=722,60",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× ohne '=')",
       },
       2},
      {"NoteWithoutEquals",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\nbezahlt\r\n"),
       {
           "A_Orvalek.orv:6: Warnung W012: 'bezahlt' hat kein '=', orvexport liest die Zeile nicht: "
           "schreiben Sie "
           "Schlüssel=Wert, oder ';' davor für einen Kommentar",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       0},
      {"LinesBeforeTheFirstHeader",
       "Buchungsmonat=202301\r\n" + Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:1: Warnung A003: die Zeile steht vor dem ersten Abschnittskopf, orvexport liest "
           "sie "
           "nicht: setzen Sie sie unter den Abschnitt, zu dem sie gehört",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       0},
      {"OtherDecimalSeparator",
       Start("202301") + Month("202301", "Summe=3130.47\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=3130.47 ist für orvexport keine Zahl (Dezimaltrennzeichen "
           "'.' "
           "statt ','): schreiben Sie 3130,47 statt 3130.47",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× "
           "Dezimaltrennzeichen '.')",
       },
       2},
      {"ThousandsSeparator",
       Start("202301") + Month("202301", "Summe=1.234,56\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=1.234,56 ist für orvexport keine Zahl (Tausendertrennzeichen "
           "'.'): schreiben Sie 1234,56 statt 1.234,56",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× "
           "Tausendertrennzeichen)",
       },
       2},
      {"CurrencySign",
       Start("202301") + Month("202301", "Summe=12,50 \x80\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=12,50 € ist für orvexport keine Zahl (Währungszeichen '€'): "
           "schreiben Sie 12,50 statt 12,50 €",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× "
           "Währungsangabe bei der Zahl)",
       },
       2},
      {"CurrencyWord",
       Start("202301") + Month("202301", "Summe=EUR 12\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=EUR 12 ist für orvexport keine Zahl (Währungsangabe 'EUR'): "
           "schreiben Sie 12 statt EUR 12",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× "
           "Währungsangabe bei der Zahl)",
       },
       2},
      {"Unit",
       Start("202301") + Month("202301", "Summe=3,5 kg\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=3,5 kg ist für orvexport keine Zahl (Text nach der Zahl: "
           "'kg'): "
           "schreiben Sie 3,5 statt 3,5 kg",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× Text bei "
           "der Zahl)",
       },
       2},
      {"BlankInside",
       Start("202301") + Month("202301", "Summe=- 12,50\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=- 12,50 ist für orvexport keine Zahl (Leerzeichen an Stelle "
           "2): "
           "schreiben Sie -12,50 statt - 12,50 (ohne das Zeichen)",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× Leerraum "
           "in der Zahl)",
       },
       2},
      {"SecondSeparator",
       Start("202301") + Month("202301", "Summe=1,2,3\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=1,2,3 ist für orvexport keine Zahl (zweites "
           "Dezimaltrennzeichen): "
           "eine Zahl hat hö"
           "chstens ein Dezimaltrennzeichen ','",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× keine "
           "Zahl)",
       },
       2},
      {"EmptyValue",
       Start("202301") + Month("202301", "Summe=\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W004: Summe ist leer, der Monat geht mit -2147483648 in die Reihe ein: "
           "tragen "
           "Sie einen Wert ein",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× leer)",
       },
       2},
      {"TooLarge",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=1E400\r\n") +
           Month("202302", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:5: Fehler W006: Sozialanteil=1E400 ist zu groß für eine 64-Bit-Gleitkommazahl, "
           "orvexport bricht hier mit EOverflow ab; [Monat202302] danach erreicht er nicht: schreiben Sie "
           "einen kleineren Wert",
           "orvexport bricht nach 1 Monat (202301) mit EOverflow ab, der eine Wert wird gelesen",
       },
       1},
      {"StartCannotBeStepped",
       Start("2023AB") + Month("2023AB", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Fehler M007: Monat 2023AB lässt sich nicht weiterzählen, orvexport bricht nach "
           "ihm "
           "mit EConvertError ab ('AB' ist kein gültiger Integerwert): schreiben Sie den Monat als JJJJMM, "
           "etwa 202301",
           "orvexport bricht nach 1 Monat (2023AB) mit EConvertError ab, alle 2 Werte werden gelesen",
       },
       1},
      {"Gap",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202304", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202305", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:9: Fehler M006: Lü"
           "cke: es gibt keinen Abschnitt [Monat202303], der Export endet nach 202302; [Monat202304] und 1 "
           "weiterer Monatsabschnitt danach exportiert er nicht: ergänzen Sie [Monat202303]",
           "2 Monate werden exportiert (202301 bis 202302), alle 4 Werte werden gelesen",
       },
       2},
      {"NoSectionForTheStart",
       Start("202401") + Month("202402", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Fehler M005: für den Startmonat 202401 gibt es keinen Abschnitt [Monat202401], "
           "orvexport exportiert nichts; [Monat202402] danach exportiert er nicht: ergänzen Sie "
           "[Monat202401] oder setzen Sie Buchungsmonat=202402",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"NoMonthAtAll",
       Start("202301"),
       {
           "A_Orvalek.orv:2: Fehler M002: für den Startmonat 202301 gibt es keinen Abschnitt [Monat202301], "
           "orvexport exportiert nichts: ergänzen Sie [Monat202301]",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"StartMonthWithoutEntries",
       Start("202301") + Month("202301", "; offen\r\n"),
       {
           "A_Orvalek.orv:3: Fehler M003: [Monat202301] hat keine Einträge, orvexport exportiert nichts: "
           "tragen "
           "Sie Summe= und Sozialanteil= ein",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"EmptyFile",
       "",
       {
           "A_Orvalek.orv:1: Fehler S001: die Datei hat keinen Abschnitt [Startdaten], orvexport sucht daher "
           "[Monat] und exportiert nichts: tragen Sie [Startdaten] mit Buchungsmonat=JJJJMM ein",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"MonthsBeforeTheStart",
       Start("202303") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202302", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("202303", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:3: Fehler A033: [Monat202301] und 1 weiterer Monatsabschnitt liegen vor dem "
           "Startmonat "
           "202303, orvexport exportiert sie nicht: ist Buchungsmonat=202301 gemeint?",
           "1 Monat wird exportiert (202303), alle 2 Werte werden gelesen",
       },
       2},
      {"NotOnTheWay",
       Start("200312xyz") + Month("200312xyz", "Summe=1\r\nSozialanteil=2\r\n") +
           Month("200312", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Warnung S007: Buchungsmonat=200312xyz ist nicht von der Form JJJJMM; orvexport "
           "exportiert damit [Monat200312xyz] und endet vor [Monat200401]: ist Buchungsmonat=200312 gemeint?",
           "A_Orvalek.orv:6: Fehler A032: [Monat200312] liegt auf keinem Schritt des Wegs ab dem Startmonat "
           "200312xyz, orvexport exportiert den Abschnitt nicht",
           "1 Monat wird exportiert (200312xyz), alle 2 Werte werden gelesen",
       },
       2},
      {"SectionWithoutEntries",
       Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n") + Month("202302", "; offen\r\n") +
           Month("202303", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:6: Fehler M004: [Monat202302] hat keine Einträge, der Export endet davor; "
           "[Monat202303] "
           "danach exportiert er nicht: tragen Sie Summe= und Sozialanteil= ein",
           "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
       },
       2},
      {"Utf8Text",
       Start("202301") + Month("202301", "Summe=12,50 \xE2\x82\xAC\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:4: Fehler W005: Summe=12,50 € ist für orvexport keine Zahl (Währungszeichen '€'): "
           "schreiben Sie 12,50 statt 12,50 €",
           "A_Orvalek.orv:4: Hinweis D013: die Datei ist in UTF-8 geschrieben, orvexport liest jedes Byte "
           "als ein "
           "Zeichen (Windows-1252): '€' ist für es '\xC3\xA2\xE2\x80\x9A\xC2\xAC'; speichern Sie die Datei "
           "als ANSI (Windows-1252), wenn Namen solche Zeichen enthalten",
           "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 ein (1× "
           "Währungsangabe bei der Zahl)",
       },
       2},
      {"NoStartdaten",
       Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:1: Fehler S001: die Datei hat keinen Abschnitt [Startdaten], orvexport sucht daher "
           "[Monat] und exportiert nichts: tragen Sie [Startdaten] mit Buchungsmonat=JJJJMM ein",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"EmptyBuchungsmonat",
       Start("") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Fehler S002: Buchungsmonat ist leer, orvexport sucht daher [Monat] und "
           "exportiert "
           "nichts: tragen Sie den ersten Monat ein, etwa Buchungsmonat=202301",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
      {"StartdatenWithoutBuchungsmonat",
       "[Startdaten]\r\nMonat=202301\r\n" + Month("202301", "Summe=1\r\nSozialanteil=2\r\n"),
       {
           "A_Orvalek.orv:2: Fehler S004: der Schlüssel heißt Buchungsmonat, nicht 'Monat', orvexport liest "
           "den "
           "Startmonat nicht: schreiben Sie Buchungsmonat=202301",
           "Kein Monat wird exportiert: orvexport schreibt leere Reihen",
       },
       2},
  };
  for (const auto& c : cases) {
    // Replaces the text of the case before, so the cases can share one folder.
    Settings(c.settings);
    const RunResult r = Check({.environment = kGerman});
    // The whole list is compared, so a second finding for the same mistake fails the test just as
    // a lost one does.
    EXPECT_EQ(Lines(r.out), c.lines) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    // The run's own report follows where orvexport would end with one, said
    // to be orvexport's.
    EXPECT_EQ(r.err.rfind("orvcheck: so bricht orvexport mit dieser Datei ab:\r\nException ", 0) == 0,
              c.status == 1)
        << c.name << ": " << r.err;
  }
}

// A file given by name is read in place of A_Orvalek.orv and named as given.
// The listing of all (--alle) names every finding the short one names, the
// same way where a rule finds each only once, with the same summary and
// status: also where one finding makes every other redundant.
TEST_F(CheckLinesTest, TheListingOfAllHoldsEveryFindingOfTheShortOne) {
  // UTF-16 and a BOM before [Startdaten] are mistakes that leave nothing of the file to be read,
  // so the one finding has to suppress those that would follow from it. The other two texts show
  // the ordinary case with several findings and the case with none.
  const struct {
    const char* name;
    std::string settings;
  } cases[] = {
      {"Utf16", "\xFF\xFE" + Utf16(Start("202301") + Month("202301", "Summe=1\r\n"))},
      {"Utf16BigEndian", "\xFE\xFF" + Utf16BigEndian(Start("202301") + Month("202301", "Summe=1\r\n"))},
      {"BomBeforeStartdaten",
       "\xEF\xBB\xBF" + Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n")},
      {"TwoMistakes", Start("202301") + Month("202301", "Summe=573,17-\r\nSozialanteil=2\r\n") +
                          "[Monat202302] ; Februar\r\nSumme=3\r\nSozialanteil=4\r\n"},
      {"NoMistake", Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n")},
  };
  // Keeps the lines that begin with the file name and a colon. That drops what the long listing
  // adds for each month, and the summary, which is compared separately.
  const auto findings = [](const std::string& out) {
    std::vector<std::string> lines = Lines(out);
    std::erase_if(lines, [](const std::string& line) { return line.rfind("A_Orvalek.orv:", 0) != 0; });
    return lines;
  };
  for (const auto& c : cases) {
    Settings(c.settings);
    const RunResult shortly = Check({.environment = kGerman});
    const RunResult all = Check({.environment = kGerman, .arguments = {"--alle"}});
    // No rule has more than three findings in these files, so nothing is grouped and the lines
    // must be the same in both listings.
    EXPECT_EQ(findings(all.out), findings(shortly.out)) << c.name << "\n" << all.out;
    // Guards the comparison above, which two empty lists would also pass: NoMistake must have no
    // finding and each of the others at least one.
    EXPECT_EQ(std::string_view(c.name) == "NoMistake", findings(shortly.out).empty()) << c.name;
    // The last line is the summary in both listings, however much --alle puts between it and the
    // findings.
    EXPECT_EQ(Lines(all.out).back(), Lines(shortly.out).back()) << c.name;
    EXPECT_EQ(all.status, shortly.status) << c.name;
  }
}

TEST_F(CheckLinesTest, AFileGivenByName) {
  std::filesystem::create_directory(dir_.File("buch"));
  // Sozialanteil is left out on purpose: a finding is needed to see under which name the file is
  // reported.
  testing::WriteFile(dir_.File("buch/2023.orv"), Start("202301") + Month("202301", "Summe=1\r\n"));
  const RunResult r = Check({.environment = kGerman, .arguments = {"buch/2023.orv"}});
  EXPECT_EQ(r.status, 2);
  // The name in front of the line number is the argument as given, with its folder, not the bare
  // file name.
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{
                "buch/2023.orv:3: Fehler W002: [Monat202301] hat keinen Schlüssel Sozialanteil, der "
                "Monat geht mit -2147483648 in die Reihe ein: tragen Sie Sozialanteil=... ein",
                "1 Monat wird exportiert (202301); 1 der 2 Werte fehlt und geht als -2147483648 "
                "ein (1× Schlüssel fehlt)"}));
  // Names a file that does not exist, so the same rule D001 applies as for an absent
  // A_Orvalek.orv, under the name given.
  const RunResult none = Check({.environment = kGerman, .arguments = {"fehlt.orv"}});
  // An absent file is an error in the settings and no failure of the run, which would still write
  // empty series.
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(
      Lines(none.out).front(),
      "fehlt.orv: Fehler D001: die Datei gibt es nicht, orvexport schreibt leere Reihen: legen Sie sie im "
      "aktuellen Ordner an");
}

// Beyond three findings of one rule, the first stands for them all, with
// their count in German digits and the last line; --alle lists each.
TEST_F(CheckLinesTest, ARulesManyFindingsInOne) {
  std::string settings = Start("200001");
  for (int i = 0; i < 1500; ++i) {
    // Six digits and the terminating zero need seven characters.
    char key[8];
    // i / 12 counts the years and i % 12 + 1 the month from 1 to 12: i = 1499 gives 2000 + 124 and
    // 12.
    std::snprintf(key, sizeof key, "%04d%02d", 2000 + i / 12, i % 12 + 1);
    settings += Month(key, "Summe=1,5 kg\r\nSozialanteil=2\r\n");
  }
  Settings(settings);
  const RunResult r = Check({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  // The first finding stands for 1500, so 1499 others are counted, written "1.499" with the German
  // thousands separator. The summary writes its counts without one. The line H001 comes first
  // because one cause explains every value not read.
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          "A_Orvalek.orv: Hinweis H001: alle 1500 nicht gelesenen Werte haben hinter der Zahl den Text "
          "'kg'; hinter der Zahl darf nichts stehen",
          "A_Orvalek.orv:4: Fehler W005: Summe=1,5 kg ist für orvexport keine Zahl (Text nach der Zahl: "
          "'kg'): schreiben Sie 1,5 statt 1,5 kg … und 1.499 weitere Werte dieser Art, zuletzt in Zeile "
          "4501",
          "1500 Monate werden exportiert (200001 bis 212412); 1500 der 3000 Werte fehlen und gehen als "
          "-2147483648 ein (1500× Text bei der Zahl)",
      }));
  const RunResult all = Check({.environment = kGerman, .arguments = {"--alle"}});
  const std::vector<std::string> lines = Lines(all.out);
  // Counted by the rule's mark in the line, as the long listing also has lines that are no
  // findings.
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& line) { return line.find(": Fehler W005: ") != std::string::npos; }),
            1500);
  // Grouping concerns the findings alone, so the totals have to be the same in both listings.
  EXPECT_EQ(lines.back(), Lines(r.out).back());
}

// A value of another cause is not one "of this kind": its own advice is
// told, never hidden behind the first value's.
TEST_F(CheckLinesTest, FindingsOfOneRuleGroupOnlyWithTheirKind) {
  std::string settings = Start("200001");
  // Five values of one kind, more than the three that are still listed singly, so they are
  // grouped.
  for (const char* key : {"200001", "200002", "200003", "200004", "200005"})
    settings += Month(key, "Summe=1,5 kg\r\nSozialanteil=2\r\n");
  settings += Month("200006", "Summe=573,17-\r\nSozialanteil=2\r\n");
  Settings(settings);
  const RunResult r = Check({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          "A_Orvalek.orv: Hinweis H001: 5 der 6 nicht gelesenen Werte haben hinter der Zahl den Text 'kg'; "
          "hinter der Zahl darf nichts stehen",
          "A_Orvalek.orv:4: Fehler W005: Summe=1,5 kg ist für orvexport keine Zahl (Text nach der Zahl: "
          "'kg'): schreiben Sie 1,5 statt 1,5 kg … und 4 weitere Werte dieser Art, zuletzt in Zeile 16",
          "A_Orvalek.orv:19: Fehler W005: Summe=573,17- ist für orvexport keine Zahl (Minus hinter der "
          "Zahl): schreiben Sie -573,17 statt 573,17-",
          "6 Monate werden exportiert (200001 bis 200006); 6 der 12 Werte fehlen und gehen als "
          "-2147483648 ein (5× Text bei der Zahl, 1× Minus hinter der Zahl)",
      }));
}

// A broken header whose name counts before it gets advice of its own: the
// plain advice of the first broken header never stands for it.
TEST_F(CheckLinesTest, ABrokenHeaderThatWouldTakeOverIsNotGroupedWithTheOthers) {
  std::string settings = Start("202301") + Month("202301", "Summe=1\r\nSozialanteil=2\r\n");
  for (const char* name : {"Notiz1", "Notiz2", "Notiz3", "Notiz4"})
    settings += "[" + std::string(name) + "] ; x\r\n";
  Settings(settings + "[Startdaten] ; alt\r\nBuchungsmonat=202302\r\n");
  const RunResult r = Check({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          "A_Orvalek.orv:6: Fehler A002: hinter ']' steht '; x', damit ist die Zeile für orvexport kein "
          "Abschnittskopf und ihre Einträge zählen zu [Monat202301]: der Abschnittskopf muss allein in "
          "seiner Zeile stehen, setzen Sie '; x' in eine eigene Zeile … und 3 weitere Zeilen dieser Art, "
          "zuletzt in Zeile 9",
          "A_Orvalek.orv:10: Fehler A002: hinter ']' steht '; alt', damit ist die Zeile für orvexport kein "
          "Abschnittskopf und ihre Einträge zählen zu [Monat202301]; als Abschnittskopf würde dieser "
          "Abschnitt statt [Startdaten] in Zeile 1 gelten, nur der letzte Abschnitt eines Namens gilt: "
          "entscheiden Sie, welcher der beiden gelten soll, bevor Sie '; alt' in eine eigene Zeile setzen",
          "1 Monat wird exportiert (202301), alle 2 Werte werden gelesen",
      }));
}

// Past a dozen kinds the rest are counted together, and said to differ.
TEST_F(CheckLinesTest, KindsPastADozenAreCountedAsOthers) {
  std::string settings = Start("200001");
  // Twenty months, each with another letter behind the number, so each value is a kind of its own.
  for (int i = 0; i < 20; ++i) {
    char key[8], values[64];
    std::snprintf(key, sizeof key, "2000%02d", i % 12 + 1);
    // The first twelve months are those of 2000. From i = 12 the key is written again for 2001: i
    // - 11 gives 01 for 12 and 08 for 19.
    if (i >= 12) std::snprintf(key, sizeof key, "2001%02d", i - 11);
    // Runs from "A" to "T". The text behind the number is what tells the kinds apart.
    std::snprintf(values, sizeof values, "Summe=1,5 %c\r\nSozialanteil=2\r\n", 'A' + i);
    settings += Month(key, values);
  }
  Settings(settings);
  const std::vector<std::string> lines = Lines(Check({.environment = kGerman}).out);
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    if (line.find(": Fehler W005: ") != std::string::npos) values.push_back(line);
  }
  // Twelve kinds with a line each and one line for the remaining eight. An ASSERT, because the
  // lines are taken by index below.
  ASSERT_EQ(values.size(), 13u);
  // Each of these kinds has a single value, so there are no others to count behind it.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(values[i].find("… und"), std::string::npos) << values[i];
  EXPECT_NE(values[12].find("Summe=1,5 M ist"), std::string::npos) << values[12];
  EXPECT_NE(
      values[12].find("… und 7 weitere Werte anderer Art (orvcheck --alle nennt jeden), zuletzt in Zeile 61"),
      std::string::npos)
      << values[12];
}

// Ten years of months with seven mistakes: by default the seven findings
// and one line that sums up, nothing else.
TEST_F(CheckLinesTest, TenYearsWithSevenMistakes) {
  // ORV_SOURCE_DIR is a string literal joined to the path at compile time. Without further options
  // copy_file throws if the target exists, so no settings file may be in the folder yet.
  std::filesystem::copy_file(ORV_SOURCE_DIR "/tests/data/orvcheck/zehn_jahre_sieben_fehler.orv",
                             dir_.File("A_Orvalek.orv"));
  const RunResult r = Check({.environment = kGerman});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "");
  // Seven findings but six missing values: the seventh mistake is the blank in [Monat 202412]. The
  // walk ends before that month, so 119 of the 120 months are exported, with 2 * 119 = 238 values,
  // and the two of December 2024 are not counted as missing.
  EXPECT_EQ(
      Lines(r.out),
      (std::vector<std::string>{
          "A_Orvalek.orv:14: Fehler W005: Summe=2983.83 ist für orvexport keine Zahl (Dezimaltrennzeichen "
          "'.' statt "
          "','): schreiben Sie 2983,83 statt 2983.83",
          "A_Orvalek.orv:83: Fehler W001: der Schlüssel heißt Sozialanteil, nicht 'Sozialanteile', "
          "orvexport liest "
          "den Wert nicht: schreiben Sie Sozialanteil=767,16",
          "A_Orvalek.orv:142: Fehler W005: Summe=3.213,02 ist für orvexport keine Zahl "
          "(Tausendertrennzeichen '.'): "
          "schreiben Sie 3213,02 statt 3.213,02",
          "A_Orvalek.orv:202: Fehler W003: 'Summe 3557,55' hat kein '=', orvexport liest den Wert nicht: "
          "schreiben "
          "Sie Summe=3557,55",
          "A_Orvalek.orv:267: Fehler W004: Sozialanteil ist leer, der Monat geht mit -2147483648 in die "
          "Reihe ein: "
          "tragen Sie einen Wert ein",
          "A_Orvalek.orv:374: Fehler W005: Summe=3630,02 € ist für orvexport keine Zahl "
          "(Währungszeichen '€'): "
          "schreiben Sie 3630,02 statt 3630,02 €",
          "A_Orvalek.orv:481: Fehler A031: [Monat 202412] ist kein Name der Form MonatJJJJMM, orvexport "
          "erreicht den "
          "Abschnitt nie; der Export endet daher nach 202411: schreiben Sie [Monat202412]",
          "119 Monate werden exportiert (201501 bis 202411); 6 der 238 Werte fehlen und gehen als "
          "-2147483648 "
          "ein (1× Dezimaltrennzeichen '.', 1× Schlüssel falsch geschrieben, 1× Tausendertrennzeichen, "
          "1× ohne "
          "'=', 1× leer, 1× Währungsangabe bei der Zahl)",
      }));
  // --alle lists every month after the findings, and still sums up last.
  const RunResult all = Check({.environment = kGerman, .arguments = {"--all"}});
  // The short listing serves as the expected text for the parts both have in common.
  const std::vector<std::string> lines = Lines(all.out), findings = Lines(r.out);
  // Seven findings, the line with separator and start month, at least one line for each of the 238
  // values and the summary make more than 246. It is an ASSERT because the first eight lines are
  // taken by position next.
  ASSERT_GT(lines.size(), 8u + 238u);
  // The findings lead the long listing too, in the same order and wording.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            std::vector<std::string>(findings.begin(), findings.begin() + 7));
  // Says under which decimal separator and from which month the values below it were read.
  EXPECT_EQ(lines[7], "Dezimaltrennzeichen ',', Startmonat 201501");
  EXPECT_EQ(lines.back(), findings.back());
}

// A random settings file built from the pieces people write, right and wrong.
std::string RandomSettings(std::mt19937& rng) {
  // Takes an entry by the remainder of a random number and returns a copy, so a list written in
  // the call may be gone afterwards. The list must not be empty.
  auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
  // True in about the given percentage of calls: chance(3) holds for the remainders 0, 1 and 2 of
  // 100.
  auto chance = [&](unsigned percent) { return rng() % 100 < percent; };
  // One line end for the whole file, among them "\n\r", which a split at one kind of line end
  // would take apart wrongly.
  const std::string end = pick({"\r\n", "\n", "\r", "\n\r"});
  // Among the amounts are some at the edges: 1E400 is too large for a double, 1E-400 too small,
  // and -2147483648 is the very number that stands for a missing value in the series.
  static const std::vector<std::string> values = {
      "1",         "3130,47", "3130.47", "1.234,56", "12,50 \x80", "",      "-2147483648", "-2147483648,0",
      "1E400",     "-1e400",  "1,8e308", "1E-400",   "abc",        "0x1F",  "- 5",         ",5",
      "5,",        "1E",      "-0",      "EUR 3",    "1 234,5",    "1,2,3", "1E4999",      "+7,25",
      "2147483647"};
  // Keys that differ only in case, beside one with a letter left out and one with a blank before
  // the "=".
  static const std::vector<std::string> sums = {"Summe", "summe", "SUMME", "Sume", "Summe "};
  static const std::vector<std::string> shares = {"Sozialanteil", "sozialanteil", "Sozialanteile"};
  std::string text = chance(3) ? "\xEF\xBB\xBF" : "";
  if (chance(10)) text += "; Buchungen" + end;
  const int year = 2020 + static_cast<int>(rng() % 3);
  // Counted from 0 and allowed to grow past 11; keyOf turns the surplus into years.
  int month = static_cast<int>(rng() % 12);
  // With the year 2022, m = 8 gives 202209, m = 11 gives 202212 and m = 12 gives 202301. The zero
  // is put in for m % 12 below 9, which are the months 1 to 9.
  auto keyOf = [&](int m) {
    return std::to_string(year + m / 12) + (m % 12 < 9 ? "0" : "") + std::to_string(m % 12 + 1);
  };
  // Eight files in ten start at the first month written. The rest are split evenly between the
  // month after it and forms that are empty, too short, out of range or followed by letters, for
  // which the walk may end at once or fail when it steps on.
  const std::string startKey = chance(80) ? keyOf(month)
                               : chance(50)
                                   ? keyOf(month + 1)
                                   : pick({"", "2003AB", keyOf(month) + "xyz", "2023", "202313", "2023-1"});
  // About one file in twelve has no [Startdaten] at all, and a few of the others have it misspelt
  // or without its key.
  if (chance(92)) {
    text += (chance(90) ? pick({"[Startdaten]", "[startdaten]", "[ Startdaten ]"}) : "[Startdatn]") + end;
    if (chance(95))
      text += (chance(92) ? pick({"Buchungsmonat=", "Buchungsmonat = "}) : "Buchungsmonta=") + startKey + end;
  }
  // Up to fifteen sections, and none in about one file in sixteen.
  for (int n = static_cast<int>(rng() % 16); n > 0; --n) {
    // Leaves out one or two months, so a walk that gets here ends before the sections that follow.
    if (chance(8)) month += 1 + static_cast<int>(rng() % 2);  // a gap
    const std::string key = keyOf(month);
    // Each chance is drawn only if those before it failed, so the later ones are slightly rarer
    // than their number says. The forms are a blank in the name, text behind the bracket, a small
    // first letter and the start month once more, which can make a section appear twice.
    const std::string header = chance(4)   ? "[Monat " + key + "]"
                               : chance(4) ? "[Monat" + key + "] ; x"
                               : chance(5) ? "[monat" + key + "]"
                               : chance(3) ? "[Monat" + startKey + "]"
                                           : "[Monat" + key + "]";
    text += header + end;
    // One section in twenty has no lines, the others one to four. As these are drawn
    // independently, a key can be absent or stand twice.
    for (int k = chance(5) ? 0 : 1 + static_cast<int>(rng() % 4); k > 0; --k) {
      // Two thirds of the lines are a key with a value, half of them for each series. The rest are
      // comments, blank lines, notes and lines without "=" or without a value.
      switch (rng() % 6) {
        case 0:
        case 1:
          text += pick(sums) + "=" + pick(values) + end;
          break;
        case 2:
        case 3:
          text += pick(shares) + "=" + pick(values) + end;
          break;
        case 4:
          text += pick({"Summe 12", "; Kommentar", "Notiz", ""}) + end;
          break;
        default:
          text += pick({"Sozialanteil:5", "Summe=", "Sozialanteil"}) + end;
          break;
      }
    }
    // One time in ten the month stays, so the next section usually repeats the name of this one
    // and the later of the two has to hold.
    if (!chance(10)) ++month;
  }
  // A byte 0 at any place, the very end included. The insert by count and character is needed, as
  // a C string of that byte would be empty.
  if (chance(3)) text.insert(rng() % (text.size() + 1), 1, '\0');
  return text;
}

// Tells whether a text is itself the number -2147483648 and not just shown as it in the series.
// "-2147483648,0" is, "-2147483648 EUR" is not.
bool IsMissingValueText(std::string text) {
  for (char& c : text) {
    // strtod expects the decimal point of the C locale, in which a program starts, while the files
    // are written with a comma.
    if (c == ',') c = '.';
  }
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The first condition asks that something was converted, the second that nothing was left over.
  // An exact comparison is sound, since a double holds this whole number without rounding.
  return end != text.c_str() && *end == '\0' && value == -2147483648.0;
}

// For random settings files, orvcheck --tsv names as many values of each
// key as orvexport writes lines to its series, and marks as not read exactly
// those that come out as -2147483648, but for a value written so itself;
// both end with a failure alike, and every row names a line of the file.
TEST_F(CheckLinesTest, TheTsvRowsAreTheSeriesLinesOnRandomFiles) {
  // Two runs of the programs a file: a sanitized build takes a quarter of
  // the files, and an emulated one its share (see support/random_count.h).
  constexpr int kFiles = testing::RandomCount(ORV_SANITIZED ? 250 : 1000);
  // With a fixed seed the same files come up on each run, and the file printed on failure can be
  // found again.
  std::mt19937 rng(23);
  // How often the files reach what the property is about.
  int withLines = 0, withMissing = 0, failing = 0, writtenAsMissing = 0;
  for (int file = 0; file < kFiles; ++file) {
    const std::string settings = RandomSettings(rng);
    Settings(settings);
    // Both series files go before each round, so the lines read below cannot stem from the export
    // of the file before.
    std::filesystem::remove(dir_.File("OrvA.dat"));
    std::filesystem::remove(dir_.File("OrvB.dat"));
    // Goes before the export, so the check sees the folder without series files, as the export
    // does after it.
    const RunResult check = Check({.environment = kGerman, .arguments = {"--tsv"}});
    const RunResult run = Export({.environment = kGerman});
    // Just the status 1 is compared. The check also has a 2 for findings, which the export does
    // not share, as missing values do not stop it.
    ASSERT_EQ(check.status == 1, run.status == 1) << settings;
    // orvcheck shows orvexport's report after a line that says so: the same
    // kind, module and message.
    const auto reportOf = [](const RunResult& r, size_t first) {
      // An empty text for a run that did not fail, so that two successful runs compare as equal.
      if (r.status != 1) return std::string();
      const std::vector<std::string> lines = Lines(r.err, "\r\n");
      // Cuts the exception line at " bei ", as the address behind it may differ between the two
      // programs, and adds the message line. at() throws if a line is absent, where an index would
      // read past the end.
      return lines.at(first).substr(0, lines.at(first).find(" bei ")) + "\n" + lines.at(first + 1);
    };
    ASSERT_EQ(reportOf(run, 0), reportOf(check, 1)) << settings;
    // The rows are split by key, since each series holds the values of one key in the order of the
    // months.
    std::vector<std::vector<std::string>> rowsA, rowsB;
    std::vector<std::string> rows = Lines(check.out);
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.front(), "monat\tschluessel\tstatus\ttext\tzeile\tregel");
    // Starts at 1, behind the row of column names.
    for (size_t i = 1; i < rows.size(); ++i) {
      std::vector<std::string> fields;
      std::stringstream in(rows[i]);
      for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
      // getline gives no field after a tab at the very end: "a\tb\t" yields two, not three. The
      // last column, the rule, is empty for a value that was read, so that field is added here.
      if (rows[i].back() == '\t') fields.emplace_back();
      // The fields are taken by index below, so a row of another width has to stop the test.
      ASSERT_EQ(fields.size(), 6u) << rows[i];
      ASSERT_FALSE(fields[4].empty()) << rows[i];
      // A value not read names the rule of its finding.
      EXPECT_EQ(fields[5].empty(), fields[2] == "gelesen") << rows[i];
      if (fields[2] == "zu-gross") continue;  // the run ends before its line
      (fields[1] == "Summe" ? rowsA : rowsB).push_back(fields);
    }
    const std::vector<std::string> linesA = Lines(testing::ReadFile(dir_.File("OrvA.dat")), "\r\n");
    const std::vector<std::string> linesB = Lines(testing::ReadFile(dir_.File("OrvB.dat")), "\r\n");
    // Equal counts are what lets line i of the series be held against row i of the check. An
    // ASSERT, as the loop below indexes both by the same i.
    ASSERT_EQ(linesA.size(), rowsA.size()) << settings << "\n" << check.out;
    ASSERT_EQ(linesB.size(), rowsB.size()) << settings << "\n" << check.out;
    // Adds 1 for a file whose first series has at least one line.
    withLines += !linesA.empty();
    failing += run.status == 1;
    bool anyMissing = false;
    // Both series go through the same comparison. The pairs hold pointers, so the lists are not
    // copied.
    for (const auto& [lines, rowsOf] : {std::pair{&linesA, &rowsA}, std::pair{&linesB, &rowsB}}) {
      for (size_t i = 0; i < lines->size(); ++i) {
        const std::vector<std::string>& row = (*rowsOf)[i];
        // This is -2147483648 in the notation of the series files: 2.147483648 times ten to the
        // ninth.
        const bool missing = (*lines)[i].find("-2.14748364800000E+0009") != std::string::npos;
        anyMissing |= missing;
        // The series cannot tell a missing value from one written as this number; the check's
        // status can. Where it says "gelesen", the text itself must be that number.
        if (missing && row[2] == "gelesen") {
          ++writtenAsMissing;
          EXPECT_TRUE(IsMissingValueText(row[3])) << settings << "\n" << row[3];
        } else {
          // Otherwise both sides must agree in either direction: a missing value is marked as not
          // read, and a value marked as not read comes out as missing.
          EXPECT_EQ(missing, row[2] != "gelesen") << settings << "\nline " << i << ": " << row[3];
        }
      }
    }
    withMissing += anyMissing;
  }
  // Lower bounds for what the generator reaches, so a change to it cannot leave the property
  // untested without notice. With 1000 files they ask for more than 400 with series lines, 250
  // with missing values and 20 that fail.
  EXPECT_GT(withLines, kFiles * 2 / 5);
  EXPECT_GT(withMissing, kFiles / 4);
  EXPECT_GT(failing, kFiles / 50);
  // A fixed number, not a share of the files: these values are rare, and a few are enough to
  // exercise the branch above.
  EXPECT_GT(writtenAsMissing, 10);
  // Printed on success as well, so one can see how far the counts lie above their bounds before
  // changing the generator.
  std::cout << withLines << " files with series lines, " << withMissing << " with missing values, " << failing
            << " ending with a failure, " << writtenAsMissing << " values written as -2147483648\n";
}

}  // namespace
}  // namespace orv
