#include "settings/ini_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "failure/failure.h"
#include "base/compiler.h"
#include "platform/platform.h"
#include "settings/capital_form.h"
#include "settings/real_number.h"

namespace orv {
namespace {

using ini_text::Trim;

std::string CutEndOfErrorText(std::string text) {
  while (!text.empty() && (ini_text::IsWhite(text.back()) || text.back() == '.')) text.pop_back();
  return text;
}

}  // namespace

std::string TCustomIniFile::ReadText(std::string_view section, std::string_view key, std::string_view def) const {
  return std::string(FindValue(section, key).value_or(def));
}

bool TCustomIniFile::HasSection(std::string_view section) const { return !ReadSectionLines(section).Empty(); }

double TCustomIniFile::ReadReal(std::string_view section, std::string_view key, double def) const {
  return RealOrDefault(FindValue(section, key).value_or(std::string_view()), def);
}

double TCustomIniFile::RealOrDefault(std::string_view text, double def) {
  if (text.empty()) return def;
  const char separator = platform::DecimalSeparator();
  double shortValue;
  if (ReadShortRealNumber(text, separator, shortValue)) return shortValue;
  const std::optional<Extended> value = ParseRealNumber(text, separator);
  if (!value) return def;
  const std::optional<double> narrowed = value->ToDouble();
  if (!narrowed) Raise(EOverflow("Gleitkomma\xFC" "berlauf"));
  return *narrowed;
}

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) { Load(); }

namespace {

[[noreturn]] void RaiseOpenError(const std::string& fileName, platform::SystemError error) {
  Raise(EFOpenError("Datei " + platform::FullPathName(fileName) + " kann nicht ge\xF6" "ffnet werden. " +
                    CutEndOfErrorText(platform::ErrorText(error))));
}

// Room for a section every 48 bytes, the size of a short month's, up to
// 4 Mi sections: the index then grows without being copied, and room not
// used is only reserved; it is touched at most a stretch ahead.
size_t ReservedSections(size_t textSize) { return std::min(textSize / 48 + 16, size_t{1} << 22); }

// Whether the character at p is the first of its line after trimming.
bool StartsLine(const char* base, const char* p) {
  if (p == base || p[-1] == '\n' || p[-1] == '\r') [[likely]]
    return true;
  while (p > base && ini_text::IsWhite(p[-1]) && p[-1] != '\r' && p[-1] != '\n') --p;
  return p == base || p[-1] == '\r' || p[-1] == '\n';
}

}  // namespace

void TMemIniFile::Load() {
  const platform::Entry entry = platform::LookUpEntry(fileName_);
  if (entry.kind == platform::EntryKind::Missing || entry.kind == platform::EntryKind::Directory) return;
  if (entry.kind == platform::EntryKind::Unreadable) RaiseOpenError(fileName_, entry.error);
  platform::FileText file = platform::ReadWholeFile(fileName_);
  if (file.error != 0) RaiseOpenError(fileName_, file.error);
  text_ = std::move(file.bytes);
  // The text ends at its first byte 0.
  const void* zero = text_ ? std::memchr(text_.get(), 0, file.size) : nullptr;
  length_ = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text_.get()) : file.size;
  IndexHeaders();
  BuildSlots();
}

// One pass from header to header: every header begins with the first "["
// of its trimmed line, which memchr finds, and the rest of a line that
// starts with "[" holds no other. Whether a section has entry lines is left
// to the lookups, which ask it of few sections.
void TMemIniFile::IndexHeaders() {
  // The index keeps 36 bits of a header's place.
  if (length_ > kOffsetMask) throw std::bad_alloc();
  sections_.reserve(ReservedSections(length_));
  const char* const base = text_.get();
  const char* const end = base + length_;
  for (const char* p = base; p < end;) {
    const char* const bracket = static_cast<const char*>(std::memchr(p, '[', static_cast<size_t>(end - p)));
    if (bracket == nullptr) return;
    if (!StartsLine(base, bracket)) {
      p = bracket + 1;
      continue;
    }
    const char* const lineEnd = ini_text::LineEnd(bracket, end);
    const char* last = lineEnd;
    while (ini_text::IsWhite(last[-1])) --last;
    if (last - bracket >= 2 && last[-1] == ']') {
      const std::string_view name = Trim(std::string_view(bracket + 1, static_cast<size_t>(last - bracket - 2)));
      AddSection(static_cast<uint64_t>(bracket - base) | uint64_t{capitals_.Hash(name) >> (32 - kHashBits)} << kOffsetBits);
    }
    p = lineEnd;
  }
}

// The index's pages are asked of the system a stretch at a time, ahead of
// the sections that fill them, and only as far as they do.
void TMemIniFile::AddSection(uint64_t section) {
  constexpr size_t kStretch = size_t{1} << 15;
  if (sections_.size() >= sectionsProvided_) [[unlikely]] {
    sectionsProvided_ = sections_.size();  // from where the index ends, moved or not
    const size_t stretch = std::min(kStretch, sections_.capacity() - sectionsProvided_);
    platform::ProvidePages(sections_.data() + sectionsProvided_, stretch * sizeof(uint64_t));
    sectionsProvided_ += stretch;
  }
  sections_.push_back(section);
}

void TMemIniFile::BuildSlots() {
  if (sections_.empty()) return;
  MakeSlots(sections_.size());
  PlaceSections(text_.get(), length_);
}

// Half full at most: a slot is found in two or three probes, where two
// thirds would take five, at 8 bytes a section.
void TMemIniFile::MakeSlots(size_t sections) {
  if (sections >= UINT32_MAX) throw std::bad_alloc();
  indexBits_ = static_cast<int>(std::bit_width(sections));
  slots_.Assign(2 * sections + 1);
}

// Each section in a slot of its own, or in that of an earlier one of its name.
void TMemIniFile::PlaceSections(const char* base, size_t length) {
  const size_t count = slots_.size();
  const uint32_t indexMask = static_cast<uint32_t>((uint64_t{1} << indexBits_) - 1);
  // The slots are met in no order, so each is asked for from memory a few
  // sections ahead, while the ones before are placed.
  constexpr size_t kAhead = 32;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i + kAhead < sections_.size())
      base::PrefetchForReading(&slots_[FirstSlot(HashOf(sections_[i + kAhead]), count)]);
    const uint32_t hash = HashOf(sections_[i]);
    const uint32_t slot = static_cast<uint32_t>(i + 1) | static_cast<uint32_t>(uint64_t{hash} << indexBits_);
    // A later section of the same name takes the slot: only the last counts.
    for (size_t at = FirstSlot(hash, count);; at = at + 1 == count ? 0 : at + 1) {
      const uint32_t held = slots_[at];
      if (held == 0) {
        slots_[at] = slot;
        break;
      }
      if ((held & ~indexMask) != (slot & ~indexMask)) continue;
      const uint64_t other = sections_[(held & indexMask) - 1];
      if (HashOf(other) == hash && capitals_.Same(NameIn(base, length, other), NameIn(base, length, sections_[i]))) {
        slots_[at] = slot;
        break;
      }
    }
  }
}

// The name of the section whose header line starts at the given place.
std::string_view TMemIniFile::NameAt(uint64_t header) const { return NameIn(text_.get(), length_, header); }

std::string_view TMemIniFile::NameIn(const char* base, size_t length, uint64_t header) {
  const char* const begin = base + (header & kOffsetMask);
  const char* const end = base + length;
  const char* const lineEnd = ini_text::LineEnd(begin, end);
  const std::string_view line = Trim(std::string_view(begin, static_cast<size_t>(lineEnd - begin)));
  return Trim(line.substr(1, line.size() - 2));
}

// Mostly the header is the name in brackets and nothing else on its line;
// then the name is compared where it stands, and read out in full only
// otherwise.
bool TMemIniFile::IsNamed(uint64_t header, std::string_view name) const {
  const char* const p = text_.get() + (header & kOffsetMask) + 1;
  const char* const end = text_.get() + length_;
  const size_t n = name.size();
  if (static_cast<size_t>(end - p) > n && p[n] == ']' && (p + n + 1 == end || p[n + 1] == '\r' || p[n + 1] == '\n') &&
      (n == 0 || (!ini_text::IsWhite(p[0]) && !ini_text::IsWhite(p[n - 1])))) {
    // Mostly the name is written as it is asked for.
    const std::string_view written(p, n);
    return ini_text::SameText(written, name) || capitals_.Same(written, name);
  }
  return capitals_.Same(NameAt(header), name);
}

std::optional<size_t> TMemIniFile::FindSection(std::string_view name) const {
  if (sections_.empty()) return std::nullopt;
  const uint32_t hash = capitals_.Hash(name) >> (32 - kHashBits);
  const uint32_t indexMask = static_cast<uint32_t>((uint64_t{1} << indexBits_) - 1);
  const uint32_t tag = static_cast<uint32_t>(uint64_t{hash} << indexBits_);
  const size_t count = slots_.size();
  for (size_t at = FirstSlot(hash, count);; at = at + 1 == count ? 0 : at + 1) {
    const uint32_t held = slots_[at];
    if (held == 0) return std::nullopt;
    if ((held & ~indexMask) != tag) continue;
    const size_t index = (held & indexMask) - 1;
    if (HashOf(sections_[index]) == hash && IsNamed(sections_[index], name)) return index;
  }
}

void TMemIniFile::Anticipate(std::string_view name) const {
  if (slots_.empty()) return;
  // Each hint takes one more step for the two before it: the header of the
  // section whose index entry has come, the index entry of the one whose
  // slot has come.
  if (hintedEntry_ != SIZE_MAX) base::PrefetchForReading(text_.get() + (sections_[hintedEntry_] & kOffsetMask));
  hintedEntry_ = SIZE_MAX;
  if (hintedSlot_ != SIZE_MAX) {
    // Mostly the first slot holds the section; a longer probe is left to
    // the lookup itself.
    const uint32_t indexMask = static_cast<uint32_t>((uint64_t{1} << indexBits_) - 1);
    const uint32_t held = slots_[hintedSlot_];
    if (held != 0 && (held & ~indexMask) == static_cast<uint32_t>(uint64_t{hintedHash_} << indexBits_)) {
      hintedEntry_ = (held & indexMask) - 1;
      base::PrefetchForReading(&sections_[hintedEntry_]);
    }
  }
  hintedHash_ = capitals_.Hash(name) >> (32 - kHashBits);
  hintedSlot_ = FirstSlot(hintedHash_, slots_.size());
  base::PrefetchForReading(&slots_[hintedSlot_]);
}

std::optional<size_t> TMemIniFile::SelectAnew(std::string_view name) const {
  selectedSection_ = FindSection(name);
  selectedEntry_ = selectedSection_ ? FirstEntryLine(*selectedSection_) : nullptr;
  selectedName_.assign(name);
  selected_ = true;
  valuesRead_ = false;
  return selectedSection_;
}

// Every header line of the text is in the index, so a section's lines end
// where the next section's header begins.
std::string_view TMemIniFile::TextOf(size_t section) const {
  const size_t at = static_cast<size_t>(sections_[section] & kOffsetMask);
  const size_t next = section + 1 < sections_.size() ? static_cast<size_t>(sections_[section + 1] & kOffsetMask) : length_;
  return std::string_view(text_.get() + at, next - at);
}

// Any line of a section's text that is neither white nor a comment is an
// entry line, as the next header line starts the next section's text.
const char* TMemIniFile::FirstEntryLine(size_t section) const {
  const std::string_view text = TextOf(section);
  const char* const end = text.data() + text.size();
  const char* p = ini_text::LineEnd(text.data(), end);  // after the header
  for (;;) {
    p = ini_text::SkipWhite(p, end);
    if (p == end) return nullptr;
    if (*p != ';') return p;
    p = ini_text::LineEnd(p, end);
  }
}

SectionLines TMemIniFile::LinesOf(size_t section) const {
  const bool hasEntries = selected_ && selectedSection_ == section ? selectedEntry_ != nullptr : FirstEntryLine(section) != nullptr;
  return SectionLines{TextOf(section), hasEntries};
}

SectionLines TMemIniFile::ReadSectionLines(std::string_view section) const {
  const std::optional<size_t> found = Select(section);
  return found ? LinesOf(*found) : SectionLines{};
}

size_t TMemIniFile::AddAskedKey(std::string_view key) const {
  if (askedKeys_.size() == kAskedKeys) return kAskedKeys;
  askedKeys_.push_back(AskedKey{std::string(key), capitals_.PrefixOf(key), std::nullopt});
  keysToldAtLineStart_ = keysToldAtLineStart_ && ToldAtLineStart(key);
  valuesRead_ = false;
  return askedKeys_.size() - 1;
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
    if (upper == capitals_.Upper('=') || upper == capitals_.Upper('\r') || upper == capitals_.Upper('\n')) return false;
  }
  return true;
}

// One walk over the selected section, which has entry lines, finds every
// key asked so far; the last matching line counts.
void TMemIniFile::ReadAskedValues(size_t section) const {
  for (AskedKey& k : askedKeys_) k.value.reset();
  const SectionLines lines = LinesOf(section);
  if (!keysToldAtLineStart_) {
    lines.ForEachKeyed([&](std::string_view lineKey, std::string_view value) {
      for (AskedKey& k : askedKeys_) {
        if (capitals_.Same(lineKey, k.name)) k.value = value;
      }
    });
    return;
  }
  const auto white = [](char c) { return ini_text::IsWhite(c) && c != '\r' && c != '\n'; };
  const char* const textEnd = text_.get() + length_;
  // A line ends before the next header, which starts a line of its own.
  const char* const end = lines.rest.data() + lines.rest.size();
  const char* p = selectedEntry_;
  for (;;) {
    p = ini_text::SkipWhite(p, end);
    if (p == end) return;
    const char* lineEnd = nullptr;
    if (*p != ';') {  // not a comment
      for (AskedKey& k : askedKeys_) {
        const size_t n = k.name.size();
        // Mostly told by the one character after where the key would end.
        if (static_cast<size_t>(end - p) <= n || (p[n] != '=' && !white(p[n]))) continue;
        if (n > 0 && ini_text::IsWhite(p[n - 1])) continue;
        const bool same = textEnd - p >= static_cast<std::ptrdiff_t>(CapitalForm::kPrefixMax)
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

std::vector<std::string_view> TMemIniFile::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(sections_.size());
  for (const uint64_t header : sections_) names.push_back(NameAt(header));
  return names;
}

std::optional<std::string_view> TMemIniFile::FindValue(std::string_view section, std::string_view key) const {
  return Value(section, key);
}

std::optional<std::string_view> TMemIniFile::UnrememberedValue(size_t section, std::string_view key) const {
  std::optional<std::string_view> found;
  LinesOf(section).ForEachKeyed([&](std::string_view lineKey, std::string_view value) {
    if (capitals_.Same(lineKey, key)) found = value;
  });
  return found;
}

}  // namespace orv
