#pragma once

#include <string>
#include <string_view>

#include "check/rules/rule.h"

// The check of each rule of the table, by the file it is in.
namespace orv::check::rules {

// file_rules.cpp
void FileMissing(const RuleContext& context, Emit& emit);
void FileIsDirectory(const RuleContext& context, Emit& emit);
void Utf16(const RuleContext& context, Emit& emit);
void BomBeforeHeader(const RuleContext& context, Emit& emit);
void BomHarmless(const RuleContext& context, Emit& emit);
void Utf8Text(const RuleContext& context, Emit& emit);
void SeriesFileCannotBeCreated(const RuleContext& context, Emit& emit);

// header_rules.cpp
void HeaderWithoutBracket(const RuleContext& context, Emit& emit);
void TextAfterBracket(const RuleContext& context, Emit& emit);
void BeforeFirstHeader(const RuleContext& context, Emit& emit);
// "; der Export endet daher nach ..." where the walk ends for want of the
// section of that name; nothing otherwise.
std::string EndsForWantOf(const RuleContext& context, std::string_view name);

// section_rules.cpp
void ShadowedSection(const RuleContext& context, Emit& emit);
void RepeatedSectionCounts(const RuleContext& context, Emit& emit);
void LikeStartBeside(const RuleContext& context, Emit& emit);
void LikeStartMissing(const RuleContext& context, Emit& emit);
void NotMonthNameBeside(const RuleContext& context, Emit& emit);
void NotMonthName(const RuleContext& context, Emit& emit);
void NotOnTheWay(const RuleContext& context, Emit& emit);
void BeforeStart(const RuleContext& context, Emit& emit);
void NotMonthNameBesideEmpty(const RuleContext& context, Emit& emit);
void NotOnTheWayEmpty(const RuleContext& context, Emit& emit);
void BeforeStartEmpty(const RuleContext& context, Emit& emit);

// form_rules.cpp: a start month not written JJJJMM, a month that does not
// exist.
void StartNotOfTheForm(const RuleContext& context, Emit& emit);
void StartIrregularWalks(const RuleContext& context, Emit& emit);
void NoSuchMonth(const RuleContext& context, Emit& emit);
void NoSuchMonthEmpty(const RuleContext& context, Emit& emit);
// Whether a section holds a keyed line: values that a run not reaching it
// loses.
bool HoldsValues(const ScannedFile& file, const ScannedSection& section);
// The start month is not written JJJJMM, and for want of its section the
// walk finds no month: that alone explains the months not reached.
bool StartFormEndsWalk(const RuleContext& context);
// The section of a month 00 or 13 to 99, which no walk reaches.
bool NamesNoSuchMonth(std::string_view sectionName);

// start_rules.cpp
void NoStartSection(const RuleContext& context, Emit& emit);
void StartEmpty(const RuleContext& context, Emit& emit);
void StartBare(const RuleContext& context, Emit& emit);
void StartMisspelt(const RuleContext& context, Emit& emit);
void StartNoKey(const RuleContext& context, Emit& emit);

// value_rules.cpp
void KeyTwice(const RuleContext& context, Emit& emit);
void ThisValueCounts(const RuleContext& context, Emit& emit);
void ValueMisspelt(const RuleContext& context, Emit& emit);
void ValueNoKey(const RuleContext& context, Emit& emit);
void ValueBare(const RuleContext& context, Emit& emit);
void ValueEmpty(const RuleContext& context, Emit& emit);
void NotANumber(const RuleContext& context, Emit& emit);
void TooLarge(const RuleContext& context, Emit& emit);
void BareLine(const RuleContext& context, Emit& emit);
// What follows a bare line's key: the value meant.
std::string_view BareValue(std::string_view line, std::string_view key);

// advice.cpp: why a value text is no number and what to write instead,
// by the amounts it can mean (see amount_reading.h).
struct ValueAdvice {
  std::string cause, advice;
};
ValueAdvice AdviseValue(const RuleContext& context, std::string_view value, const Diagnosis& diagnosis);

// locale_rules.cpp
void LocaleIsTheCause(const RuleContext& context, Emit& emit);
void MissingLocale(const RuleContext& context, Emit& emit);

// walk_rules.cpp
void EmptyOverrides(const RuleContext& context, Emit& emit);
void StartMonthWithoutSection(const RuleContext& context, Emit& emit);
void StartSectionEmpty(const RuleContext& context, Emit& emit);
void SectionEmptyEnds(const RuleContext& context, Emit& emit);
void StartMonthWithoutSectionBefore(const RuleContext& context, Emit& emit);
void Gap(const RuleContext& context, Emit& emit);
void CannotStep(const RuleContext& context, Emit& emit);
void ComesBack(const RuleContext& context, Emit& emit);

// hint_rule.cpp
void OneCauseExplainsMost(const RuleContext& context, Emit& emit);

}  // namespace orv::check::rules
