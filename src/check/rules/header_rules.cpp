// Lines that begin as a section header but are none, and lines before the
// first header.
#include "check/catalog.h"
#include "check/names.h"
#include "check/rules/checks.h"
#include "settings/ini_text.h"
#include "settings/keys.h"

namespace orv::check::rules {
namespace {

constexpr size_t npos = std::string_view::npos;

// The name the broken header line means: what stands between "[" and "]",
// or after "[" when there is no "]".
std::string_view MeantName(std::string_view line) {
  const size_t close = line.find(']');
  return ini_text::Trim(close == npos ? line.substr(1) : line.substr(1, close - 1));
}

// The name of the section a line's entries count to; none before the first
// header.
std::optional<std::string_view> SectionOf(const RuleContext& context, const ScannedLine& line) {
  const ScannedSection* section = context.file.SectionAt(context.file.OffsetOf(line));
  return section == nullptr ? std::nullopt : std::optional(context.file.NameOf(*section));
}

// What it means for the export that a section of that name is missing:
// nothing when the walk does not end for want of it.
std::string EndsFor(const RuleContext& context, std::string_view name) {
  const WalkEnd& end = context.report.end;
  if (end.kind != WalkEndKind::NoSection || !SameName(name, keys::MonthSectionName(end.key))) return {};
  return text::EndsForWantOf(context);
}

// The section of the name that counts, where it stands before the line:
// only the last section of a name counts, so the line made a header would
// count in its place.
std::optional<text::CountingBefore> CountsBefore(const RuleContext& context, const ScannedLine& line,
                                                 std::string_view name) {
  const ScannedSection* counting = context.file.Counting(name);
  if (counting == nullptr || context.file.OffsetOf(*counting) > context.file.OffsetOf(line))
    return std::nullopt;
  return text::CountingBefore{context.file.NameOf(*counting), context.LineOf(*counting)};
}

}  // namespace

std::string EndsForWantOf(const RuleContext& context, std::string_view name) {
  return EndsFor(context, name);
}

void HeaderWithoutBracket(const RuleContext& context, Emit& emit) {
  context.ForEachBrokenHeader([&](const ScannedLine& line) {
    if (line.Text().find(']') != npos) return;
    const std::string_view name = MeantName(line.Text());
    const std::optional<text::CountingBefore> before = CountsBefore(context, line, name);
    // Kept apart when grouped, as with text after the bracket.
    emit.AddOfKind(before ? "counting before" : "", line.number,
                   text::HeaderWithoutBracket(line.Text(), SectionOf(context, line), EndsFor(context, name),
                                              name, before),
                   {About(name)});
  });
}

void TextAfterBracket(const RuleContext& context, Emit& emit) {
  context.ForEachBrokenHeader([&](const ScannedLine& line) {
    const size_t close = line.Text().find(']');
    if (close == npos) return;
    const std::string_view name = MeantName(line.Text());
    const std::optional<text::CountingBefore> before = CountsBefore(context, line, name);
    // Kept apart when grouped: the plain advice of the first finding must
    // never stand for one whose following would change what the run reads.
    emit.AddOfKind(before ? "counting before" : "", line.number,
                   text::TextAfterBracket(ini_text::Trim(line.Text().substr(close + 1)),
                                          SectionOf(context, line), EndsFor(context, name), before),
                   {About(name)});
  });
}

void BeforeFirstHeader(const RuleContext& context, Emit& emit) {
  // The lines of a header the byte order mark hides are that header's.
  if (context.BomHidesHeader()) return;
  size_t first = 0, last = 0, count = 0;
  context.file.ForEachLine([&](const ScannedLine& line) {
    if (line.Kind() == ScannedLine::Header) return false;
    if ((line.number == 1 && context.BomLine()) || line.Text().front() == '[') return true;
    if (count++ == 0) first = line.number;
    last = line.number;
    return true;
  });
  if (count > 0) emit.Add(first, text::BeforeFirstHeader(count, last));
}

}  // namespace orv::check::rules
