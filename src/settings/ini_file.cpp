#include "settings/ini_file.h"

#include <algorithm>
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

// A line's key is the trimmed text before its first "="; it is the asked
// one exactly when the line starts with the asked key in capital form, the
// key's last character is not white, and white characters and "=" follow
// on the line. That holds when no character of the key is in capital form
// an "=" or a line end, so the line cannot hold one where the key stands;
// and the key has to fit the words compared.
bool ToldAtLineStart(std::string_view key, const CapitalForm& capitals) {
  if (key.size() > CapitalForm::kPrefixMax) return false;
  for (const char c : key) {
    const unsigned char upper = capitals.Upper(c);
    if (upper == capitals.Upper('=') || upper == capitals.Upper('\r') || upper == capitals.Upper('\n'))
      return false;
  }
  return true;
}

}  // namespace

double TCustomIniFile::LongRealOrDefault(std::string_view text, double def) {
  const std::optional<Extended> value = ParseRealNumber(text, platform::DecimalSeparator());
  if (!value) return def;
  const std::optional<double> narrowed = value->ToDouble();
  if (!narrowed)
    Raise(
        EOverflow("Gleitkomma\xFC"
                  "berlauf"));
  return *narrowed;
}

double TCustomIniFile::OtherRealOrDefault(std::string_view text, double def) {
  return RealOrDefault(text, def);
}

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) { Load(); }

void TMemIniFile::Load() {
  const platform::Entry entry = platform::LookUpEntry(fileName_);
  if (entry.kind == platform::EntryKind::Missing || entry.kind == platform::EntryKind::Directory) return;
  if (entry.kind == platform::EntryKind::Unreadable) RaiseOpenError(fileName_, entry.error);
  // The text ends at its first byte 0, looked for in each stretch as it
  // comes in, not in a further pass over the whole text.
  struct FirstZero final : platform::ReadWatcher {
    const char* zero = nullptr;
    void Read(const char* bytes, size_t count) override {
      if (zero == nullptr) zero = static_cast<const char*>(std::memchr(bytes, 0, count));
    }
  } firstZero;
  platform::FileText file = platform::ReadWholeFile(fileName_, &firstZero);
  if (file.error != 0) RaiseOpenError(fileName_, file.error);
  text_ = std::move(file.bytes);
  length_ = firstZero.zero != nullptr ? static_cast<size_t>(firstZero.zero - text_.get()) : file.size;
  index_.Build(text_.get(), length_);
}

std::optional<size_t> TMemIniFile::SelectAnew(std::string_view name, bool remember, uint32_t hash) const {
  const char* headerEnd = nullptr;
  if (const std::optional<size_t> following = Following(name, SectionHint{hash}, headerEnd))
    SelectFollowing(*following, headerEnd);
  else
    SelectHashed(name, hash);
  // A name of a length no section name has in practice, such as a start
  // month of many megabytes, is not held a further time: it is found anew
  // when asked again.
  found_.selected = remember && name.size() <= kRememberedNameMax;
  if (found_.selected) found_.name.assign(name);
  return found_.section;
}

void TMemIniFile::SelectHashed(std::string_view name, uint32_t hash) const {
  const char* headerEnd;
  const std::optional<size_t> previous = found_.section;
  if (hash == SectionHint::kNone) hash = index_.HashFor(name);
  found_.section = previous ? index_.FindNear(*previous, found_.stride, name, hash, headerEnd) : std::nullopt;
  if (!found_.section) found_.section = index_.FindHashed(name, hash, headerEnd);
  found_.entry = found_.section ? FirstEntryLine(*found_.section, headerEnd) : nullptr;
  found_.stride = previous && found_.section ? index_.StrideTo(*previous, *found_.section) : 0;
  found_.selected = false;
  remembered_.read = false;
  asked_.read = false;
}

std::string_view TMemIniFile::TextOf(size_t section) const {
  const size_t at = index_.Offset(section);
  return std::string_view(text_.get() + at, length_ - at);
}

// The key written exactly, with the "=" after it, as words to compare a
// line's start with. A key of more than 15 bytes does not fit, nor does
// one that starts or ends with a white byte, which a line's key never does.
TMemIniFile::KeyValues::ExactKey TMemIniFile::KeyValues::ExactKeyOf(std::string_view key) {
  ExactKey exact;
  const size_t n = key.size();
  if (n + 1 > CapitalForm::kPrefixMax ||
      (n > 0 && (ini_text::IsWhite(key.front()) || ini_text::IsWhite(key.back()))))
    return exact;
  char bytes[CapitalForm::kPrefixMax] = {};
  std::memcpy(bytes, key.data(), n);
  bytes[n] = '=';
  exact.size = n + 1;
  for (size_t half = 0; half < 2; ++half) {
    const size_t kept = exact.size > 8 * half ? std::min<size_t>(exact.size - 8 * half, 8) : 0;
    exact.words[half] = base::LoadLittle(bytes + 8 * half, kept);
    exact.masks[half] = base::LowBytes(~uint64_t{0}, kept);
  }
  return exact;
}

size_t TMemIniFile::KeyValues::Add(std::string_view key, const CapitalForm& capitals) {
  if (count == kAskedKeys) return kAskedKeys;
  for (size_t i = 0; i < count; ++i) distinct = distinct && !capitals.Same(names[i], key);
  names[count].assign(key);
  prefixes[count] = capitals.PrefixOf(key);
  values[count] = std::string_view();
  toldAtLineStart = toldAtLineStart && ToldAtLineStart(key, capitals);
  exact[count] = ExactKeyOf(key);
  if (!distinct) {
    for (ExactKey& e : exact) e = ExactKey();
  }
  read = false;
  return count++;
}

// The keys' values, the last matching line counting: by the keys' words at
// each line's start where they can be told there, else line by line.
void TMemIniFile::ReadValues(KeyValues& keys) const {
  keys.read = true;
  keys.values = {};
  keys.worded = {};
  if (!keys.toldAtLineStart) [[unlikely]]
    return ReadValuesByLines(keys);
  const char* const end = text_.get() + length_;
  // Where the section ends, where the index knows: no line before is a
  // header.
  const size_t known = index_.EndOf(*found_.section);
  const char* const stop = known == SIZE_MAX ? end : text_.get() + known;
  // The last places from which 16 and 8 bytes of the text are read; where
  // the text is shorter, its start, which every line here lies past, as
  // it follows its section's header line.
  const char* const lastPair = length_ >= 16 ? end - 16 : text_.get();
  const char* const lastWord = length_ >= 8 ? end - 8 : text_.get();
  const char* p = found_.entry;  // neither a comment nor a header
  for (;;) {
    // Most lines are a key as written, "=" and a value of no white byte up
    // to the line's end: such a line is read from its raw bytes, the value
    // and the line ending at its first white byte. Every other line, and
    // every line the last 16 bytes of the text hold, by the capital forms.
    const char* lineEnd = nullptr;
    if (p <= lastPair) [[likely]] {
      const uint64_t first = base::LoadLittle(p, 8), second = base::LoadLittle(p + 8, 8);
      // Past the keys taken in, no line starts with the words.
      size_t i = 0;
      for (; i < kAskedKeys; ++i) {
        const KeyValues::ExactKey& key = keys.exact[i];
        if ((first & key.masks[0]) == key.words[0] && (second & key.masks[1]) == key.words[1]) break;
      }
      if (i < kAskedKeys) {
        const char* const value = p + keys.exact[i].size;
        for (const char* white = value; white <= lastWord; white += 8) {
          const uint64_t flags = base::BytesBelow(base::LoadLittle(white, 8), 33);
          if (flags == 0) continue;
          white += base::FirstFlagged(flags);
          if (*white == '\r' || *white == '\n') {
            keys.values[i] = std::string_view(value, static_cast<size_t>(white - value));
            keys.worded[i] = true;
            lineEnd = white;
          }
          break;
        }
      }
    }
    if (lineEnd == nullptr) [[unlikely]]
      lineEnd = ReadLineByCapitals(keys, p, end);
    p = ini_text::SkipWhite(lineEnd, end);
    // Comments are passed over; the next section's header ends the walk.
    for (;;) {
      if (p >= stop || (*p == '[' && ini_text::IsHeaderLineAt(p, end))) return;
      if (*p != ';') break;
      p = ini_text::SkipWhite(ini_text::LineEnd(p, end), end);
    }
  }
}

// A line holds a key when it starts with the key's capital form, a white
// byte or "=" follows, the key's last byte is not white, and only white
// bytes come before the line's first "=". Where the text holds more than
// the longest key, the line's first word in capital form is compared with
// each key's, else the characters. A key never holds a line end in capital
// form, so a key that matches lies within the line.
const char* TMemIniFile::ReadLineByCapitals(KeyValues& keys, const char* p, const char* end) const {
  const bool wide = end - p > static_cast<std::ptrdiff_t>(CapitalForm::kPrefixMax);
  const uint64_t first = wide ? capitals_.WordAt(p) : 0;
  // Where a key matches, the line's end is looked for after it, and after
  // its "=", which lie within the line: the key is not scanned twice.
  const char* lineEnd = nullptr;
  const char* last = nullptr;
  for (size_t i = 0; i < keys.count; ++i) {
    const CapitalForm::Prefix& key = keys.prefixes[i];
    const size_t n = key.size;
    if (wide) {
      if ((first & key.masks[0]) != key.words[0]) continue;
      if (n > 8 && (capitals_.WordAt(p + 8) & key.masks[1]) != key.words[1]) continue;
    } else if (static_cast<size_t>(end - p) <= n || !capitals_.Same(std::string_view(p, n), keys.names[i])) {
      continue;
    }
    if (n > 0 && ini_text::IsWhite(p[n - 1])) continue;
    const char* equals = p + n;
    if (lineEnd == nullptr) {
      lineEnd = ini_text::LineEnd(*equals == '=' ? equals + 1 : equals, end);
      last = ini_text::TrimmedEnd(p, lineEnd);
    }
    if (*equals != '=') {
      if (equals == lineEnd || !ini_text::IsWhite(*equals)) continue;
      while (equals < last && ini_text::IsWhite(*equals)) ++equals;
      if (equals == last || *equals != '=') continue;
    }
    const char* value = equals + 1;
    while (value < last && ini_text::IsWhite(*value)) ++value;
    keys.values[i] = std::string_view(value, static_cast<size_t>(last - value));
    keys.worded[i] = false;
    // The line's key is of one capital form, which no other key has.
    if (keys.distinct) break;
  }
  return lineEnd != nullptr ? lineEnd : ini_text::LineEnd(p, end);
}

void TMemIniFile::ReadValuesByLines(KeyValues& keys) const {
  SectionLines{TextOf(*found_.section), true}.ForEachKeyed(
      [&](std::string_view lineKey, std::string_view value) {
        for (size_t i = 0; i < keys.count; ++i) {
          if (capitals_.Same(lineKey, keys.names[i])) keys.values[i] = value;
        }
      });
}

std::optional<std::string_view> TMemIniFile::UnrememberedValue(size_t section, std::string_view key) const {
  std::optional<std::string_view> found;
  SectionLines{TextOf(section), true}.ForEachKeyed([&](std::string_view lineKey, std::string_view value) {
    if (capitals_.Same(lineKey, key)) found = value;
  });
  return found;
}

}  // namespace orv
