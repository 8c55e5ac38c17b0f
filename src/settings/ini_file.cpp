#include "settings/ini_file.h"

#include <cstring>
#include <new>

#include "failure/failure.h"
#include "platform/platform.h"
#include "settings/capital_form.h"
#include "settings/real_number.h"

namespace orv {
namespace {

std::string CutEndOfErrorText(std::string text) {
  while (!text.empty() && (ini_text::IsWhite(text.back()) || text.back() == '.')) text.pop_back();
  return text;
}

[[noreturn]] void RaiseOpenError(const std::string& fileName, platform::SystemError error) {
  Raise(EFOpenError("Datei " + platform::FullPathName(fileName) +
                    " kann nicht ge\xF6"
                    "ffnet werden. " +
                    CutEndOfErrorText(platform::ErrorText(error))));
}

}  // namespace

double TCustomIniFile::RealOrDefault(std::string_view text, double def) {
  if (text.empty()) return def;
  const char separator = platform::DecimalSeparator();
  double shortValue;
  if (ReadShortRealNumber(text, separator, shortValue)) return shortValue;
  const std::optional<Extended> value = ParseRealNumber(text, separator);
  if (!value) return def;
  const std::optional<double> narrowed = value->ToDouble();
  if (!narrowed)
    Raise(
        EOverflow("Gleitkomma\xFC"
                  "berlauf"));
  return *narrowed;
}

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) { Load(); }

void TMemIniFile::Load() {
  const platform::Entry entry = platform::LookUpEntry(fileName_);
  if (entry.kind == platform::EntryKind::Missing || entry.kind == platform::EntryKind::Directory) return;
  if (entry.kind == platform::EntryKind::Unreadable) RaiseOpenError(fileName_, entry.error);
  platform::FileText file = platform::ReadWholeFile(fileName_);
  if (file.error != 0) RaiseOpenError(fileName_, file.error);
  text_ = std::move(file.bytes);
  length_ = ini_text::UpToFirstZero(std::string_view(text_.get(), file.size)).size();
  index_.Build(text_.get(), length_);
}

std::optional<size_t> TMemIniFile::SelectAnew(std::string_view name) const {
  const char* headerEnd;
  found_.section = index_.Find(name, headerEnd);
  found_.entry = found_.section ? FirstEntryLine(*found_.section, headerEnd) : nullptr;
  // A name of a length no section name has in practice, such as a start
  // month of many megabytes, is not held a further time: it is found anew
  // when asked again.
  found_.selected = name.size() <= kRememberedNameMax;
  if (found_.selected) found_.name.assign(name);
  found_.valuesRead = false;
  return found_.section;
}

std::string_view TMemIniFile::TextOf(size_t section) const {
  const size_t at = index_.Offset(section);
  return std::string_view(text_.get() + at, length_ - at);
}

// The first line after the header that is neither white nor a comment is
// an entry line, unless it is the next header.
const char* TMemIniFile::FirstEntryLine(size_t section, const char* headerEnd) const {
  const std::string_view text = TextOf(section);
  const char* const end = text.data() + text.size();
  const char* p = headerEnd != nullptr ? headerEnd : ini_text::LineEnd(text.data(), end);
  for (;;) {
    p = ini_text::SkipWhite(p, end);
    if (p == end) return nullptr;
    if (*p != ';') return ini_text::IsHeaderLineAt(p, end) ? nullptr : p;
    p = ini_text::LineEnd(p, end);
  }
}

size_t TMemIniFile::AddAskedKey(std::string_view key) const {
  if (found_.keys.size() == kAskedKeys) return kAskedKeys;
  found_.keys.push_back(AskedKey{std::string(key), capitals_.PrefixOf(key), std::nullopt});
  found_.keysToldAtLineStart = found_.keysToldAtLineStart && ToldAtLineStart(key);
  found_.valuesRead = false;
  return found_.keys.size() - 1;
}

// A line's key is the trimmed text before its first "="; it is the asked
// one exactly when the line starts with the asked key in capital form, the
// key's last character is not white, and white characters and "=" follow
// on the line. That holds when no character of the key is in capital form
// an "=" or a line end, so the line cannot hold one where the key stands;
// and the key has to fit the words compared.
bool TMemIniFile::ToldAtLineStart(std::string_view key) const {
  if (key.size() > CapitalForm::kPrefixMax) return false;
  for (const char c : key) {
    const unsigned char upper = capitals_.Upper(c);
    if (upper == capitals_.Upper('=') || upper == capitals_.Upper('\r') || upper == capitals_.Upper('\n'))
      return false;
  }
  return true;
}

// One walk over the selected section finds every key asked so far; the
// last matching line counts.
void TMemIniFile::ReadAskedValues() const {
  for (AskedKey& k : found_.keys) k.value.reset();
  if (!found_.keysToldAtLineStart) {
    SectionLines{TextOf(*found_.section), true}.ForEachKeyed(
        [&](std::string_view lineKey, std::string_view value) {
          for (AskedKey& k : found_.keys) {
            if (capitals_.Same(lineKey, k.name)) k.value = value;
          }
        });
    return;
  }
  const auto white = [](char c) { return ini_text::IsWhite(c) && c != '\r' && c != '\n'; };
  const char* const end = text_.get() + length_;
  const char* p = found_.entry;
  for (;;) {
    p = ini_text::SkipWhite(p, end);
    if (p == end) return;
    const char* lineEnd = nullptr;
    if (ini_text::IsHeaderLineAt(p, end)) return;  // the next section's
    if (*p != ';') {                               // not a comment
      for (AskedKey& k : found_.keys) {
        const size_t n = k.name.size();
        // Mostly told by the one character after where the key would end.
        if (static_cast<size_t>(end - p) <= n || (p[n] != '=' && !white(p[n]))) continue;
        if (n > 0 && ini_text::IsWhite(p[n - 1])) continue;
        const bool same = end - p >= static_cast<std::ptrdiff_t>(CapitalForm::kPrefixMax)
                              ? capitals_.StartsWith(p, k.prefix)
                              : capitals_.Same(std::string_view(p, n), k.name);
        if (!same) continue;
        const char* value = p + n;
        while (value < end && white(*value)) ++value;
        if (value == end || *value != '=') continue;
        ++value;
        while (value < end && white(*value)) ++value;
        if (lineEnd == nullptr) lineEnd = ini_text::LineEnd(value, end);
        const char* last = lineEnd;
        while (last > value && ini_text::IsWhite(last[-1])) --last;
        k.value = std::string_view(value, static_cast<size_t>(last - value));
      }
    }
    p = lineEnd != nullptr ? lineEnd : ini_text::LineEnd(p, end);
  }
}

std::optional<std::string_view> TMemIniFile::UnrememberedValue(size_t section, std::string_view key) const {
  std::optional<std::string_view> found;
  SectionLines{TextOf(section), true}.ForEachKeyed([&](std::string_view lineKey, std::string_view value) {
    if (capitals_.Same(lineKey, key)) found = value;
  });
  return found;
}

}  // namespace orv
