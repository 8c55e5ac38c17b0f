// The file as a whole: whether there is one, and how its text is encoded.
#include "check/catalog.h"
#include "check/rules/checks.h"
#include "check/shown.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"

namespace orv::check::rules {

void FileMissing(const RuleContext& context, Emit& emit) {
  if (context.input.state != FileState::Missing) return;
  emit.Add(0, context.input.lookAlikes.empty()
                  ? text::FileMissing()
                  : text::FileMissingBeside(context.input.lookAlikes, context.input.fileName));
}

void FileIsDirectory(const RuleContext& context, Emit& emit) {
  if (context.input.state == FileState::Directory) emit.Add(0, text::FileIsDirectory());
}

void Utf16(const RuleContext& context, Emit& emit) {
  if (context.Utf16()) emit.Add(1, text::Utf16());
}

void BomBeforeHeader(const RuleContext& context, Emit& emit) {
  if (!context.BomHidesHeader()) return;
  // BomHidesHeader has established that the first line is a header once the three bytes of the
  // mark are cut off and the rest trimmed. Dropping the first and last character of that therefore
  // leaves what stands between the brackets.
  const std::string_view after = ini_text::Trim(context.file.LineAt(0).Text().substr(3));
  const std::string_view name = ini_text::Trim(after.substr(1, after.size() - 2));
  emit.Add(1, text::BomBeforeHeader(name), {About(name)});
}

void BomHarmless(const RuleContext& context, Emit& emit) {
  if (context.BomLine() && !context.BomHidesHeader()) emit.Add(1, text::BomHarmless());
}

void Utf8Text(const RuleContext& context, Emit& emit) {
  const std::string_view text = context.input.text;
  const bool bom = text.substr(0, 3) == "\xEF\xBB\xBF";
  // The mark is itself a three-byte UTF-8 sequence and would be found first, so it is skipped. It
  // holds no zero byte, so the cut text still has those three bytes to skip.
  const std::string_view body = ini_text::UpToFirstZero(text).substr(bom ? 3 : 0);
  const size_t first = FirstUtf8Sequence(body);
  if (first == std::string_view::npos) return;
  const char* const at = body.data() + first;
  // The offset comes from pointer subtraction, so the input's text and the scanned file's text
  // must be the same buffer, not equal copies.
  const size_t line = context.file.LineNumberAt(static_cast<size_t>(at - context.file.text.data()));
  const auto lead = static_cast<unsigned char>(*at);
  // The lead byte gives the length of the sequence shown: C3 A4 has a lead below E0 and takes 2
  // bytes, E2 82 AC takes 3, and a lead from F0 up takes 4.
  emit.Add(line, text::Utf8Text(body.substr(first, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2)));
}

void SeriesFileCannotBeCreated(const RuleContext& context, Emit& emit) {
  if (context.input.series != nullptr)
    emit.Add(0, text::SeriesFileCannotBeCreated(*context.input.series), {std::string(kAboutBeside)});
}

}  // namespace orv::check::rules
