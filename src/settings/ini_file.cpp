#include "settings/ini_file.h"

#include <bit>
#include <cstring>
#include <new>

#include "failure/failure.h"
#include "platform/platform.h"
#include "settings/real_number.h"

namespace orv {
namespace {

const unsigned char* CapitalTable() {
  static const auto table = [] {
    struct Table {
      unsigned char map[256];
    } t;
    for (int c = 0; c < 256; ++c) t.map[c] = platform::UpperCase(static_cast<unsigned char>(c));
    return t;
  }();
  return table.map;
}

bool SameCapitals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const unsigned char* upper = CapitalTable();
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

uint32_t CapitalHash(std::string_view name) {
  const unsigned char* upper = CapitalTable();
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ upper[static_cast<unsigned char>(c)]) * 16777619u;
  return h;
}

using ini_text::ForEachLine;
using ini_text::Trim;

std::string CutEndOfErrorText(std::string text) {
  while (!text.empty() && (ini_text::IsWhite(text.back()) || text.back() == '.')) text.pop_back();
  return text;
}

struct ReadGuard {
  int handle;
  ~ReadGuard() { platform::CloseReadHandle(handle); }
};

}  // namespace

std::string TCustomIniFile::ReadText(std::string_view section, std::string_view key, std::string_view def) const {
  return std::string(FindValue(section, key).value_or(def));
}

bool TCustomIniFile::HasSection(std::string_view section) const { return !ReadSectionLines(section).Empty(); }

double TCustomIniFile::ReadReal(std::string_view section, std::string_view key, double def) const {
  const std::string_view text = FindValue(section, key).value_or(std::string_view());
  if (text.empty()) return def;
  const std::optional<Extended> value = ParseRealNumber(text, platform::DecimalSeparator());
  if (!value) return def;
  const std::optional<double> narrowed = value->ToDouble();
  if (!narrowed) Raise(EOverflow("Gleitkomma\xFC" "berlauf"));
  return *narrowed;
}

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  Load();
  Parse();
}

void TMemIniFile::Load() {
  if (platform::LookUpEntry(fileName_) != platform::EntryKind::File) return;
  auto fail = [this](int error) {
    Raise(EFOpenError("Datei " + platform::FullPathName(fileName_) + " kann nicht ge\xF6" "ffnet werden. " +
                      CutEndOfErrorText(platform::ErrorText(error))));
  };
  const platform::ReadHandle opened = platform::OpenForReading(fileName_);
  if (opened.handle < 0) fail(opened.error);
  ReadGuard guard{opened.handle};
  uint64_t size = 0;
  int error = 0;
  if (!platform::FileSize(opened.handle, size, error)) fail(error);
  if (size == 0) return;
  text_.reset(new char[size]);
  size_t read = 0;
  if (!platform::ReadAll(opened.handle, text_.get(), size, read, error)) fail(error);
  // The text ends at its first byte 0.
  const void* zero = std::memchr(text_.get(), 0, read);
  length_ = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text_.get()) : read;
}

void TMemIniFile::Parse() {
  // The index keeps 40 bits of a header's place.
  if (length_ > kOffsetMask) throw std::bad_alloc();
  const std::string_view text(text_.get(), length_);
  const char* const base = text.data();
  ForEachLine(text, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    switch (ini_text::KindOf(line)) {
      case ini_text::LineKind::Header: {
        const uint64_t hash = CapitalHash(Trim(line.substr(1, line.size() - 2))) >> (32 - kHashBits);
        sections_.push_back(static_cast<uint64_t>(line.data() - base) | hash << kOffsetBits);
        break;
      }
      case ini_text::LineKind::Entry:
        // Lines before the first header belong to no section.
        if (!sections_.empty()) sections_.back() |= kHasEntries;
        break;
      case ini_text::LineKind::Skipped:
        break;
    }
    return true;
  });
  BuildSlots();
}

void TMemIniFile::BuildSlots() {
  if (sections_.empty()) return;
  if (sections_.size() >= UINT32_MAX) throw std::bad_alloc();
  // Two thirds full at most: short probes at 6 bytes a section.
  const size_t count = sections_.size() + sections_.size() / 2 + 1;
  indexBits_ = static_cast<int>(std::bit_width(sections_.size()));
  const uint32_t indexMask = static_cast<uint32_t>((uint64_t{1} << indexBits_) - 1);
  slots_.assign(count, 0);
  for (size_t i = 0; i < sections_.size(); ++i) {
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
      if (HashOf(other) == hash && SameCapitals(NameAt(other), NameAt(sections_[i]))) {
        slots_[at] = slot;
        break;
      }
    }
  }
}

// The name of the section whose header line starts at the given place.
std::string_view TMemIniFile::NameAt(uint64_t header) const {
  const char* const begin = text_.get() + (header & kOffsetMask);
  const char* const end = text_.get() + length_;
  const char* const lineEnd = ini_text::LineEnd(begin, end);
  const std::string_view line = Trim(std::string_view(begin, static_cast<size_t>(lineEnd - begin)));
  return Trim(line.substr(1, line.size() - 2));
}

std::optional<uint64_t> TMemIniFile::FindSection(std::string_view name) const {
  if (sections_.empty()) return std::nullopt;
  const uint32_t hash = CapitalHash(name) >> (32 - kHashBits);
  const uint32_t indexMask = static_cast<uint32_t>((uint64_t{1} << indexBits_) - 1);
  const uint32_t tag = static_cast<uint32_t>(uint64_t{hash} << indexBits_);
  const size_t count = slots_.size();
  for (size_t at = FirstSlot(hash, count);; at = at + 1 == count ? 0 : at + 1) {
    const uint32_t held = slots_[at];
    if (held == 0) return std::nullopt;
    if ((held & ~indexMask) != tag) continue;
    const uint64_t section = sections_[(held & indexMask) - 1];
    if (HashOf(section) == hash && SameCapitals(NameAt(section), name)) return section;
  }
}

std::optional<uint64_t> TMemIniFile::Select(std::string_view name) const {
  if (selected_ && name == selectedName_) return selectedSection_;
  selectedSection_ = FindSection(name);
  selectedName_.assign(name);
  selected_ = true;
  valuesRead_ = false;
  return selectedSection_;
}

SectionLines TMemIniFile::LinesOf(uint64_t header) const {
  // The entries start on the line after the header.
  const char* const end = text_.get() + length_;
  const char* const p = ini_text::LineEnd(text_.get() + (header & kOffsetMask), end);
  return SectionLines{std::string_view(p, static_cast<size_t>(end - p)), (header & kHasEntries) != 0};
}

SectionLines TMemIniFile::ReadSectionLines(std::string_view section) const {
  const std::optional<uint64_t> header = Select(section);
  return header ? LinesOf(*header) : SectionLines{};
}

size_t TMemIniFile::AskedIndex(std::string_view key) const {
  for (size_t i = 0; i < askedKeys_.size(); ++i) {
    if (askedKeys_[i].name == key) return i;
  }
  if (askedKeys_.size() == kAskedKeys) return kAskedKeys;
  std::string capital(key);
  const unsigned char* upper = CapitalTable();
  for (char& c : capital) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
  askedKeys_.push_back(AskedKey{std::string(key), std::move(capital), std::nullopt});
  valuesRead_ = false;
  return askedKeys_.size() - 1;
}

std::optional<std::string_view> TMemIniFile::FindValue(std::string_view section, std::string_view key) const {
  const std::optional<uint64_t> header = Select(section);
  if (!header || (*header & kHasEntries) == 0) return std::nullopt;
  const size_t asked = AskedIndex(key);
  if (asked == kAskedKeys) {
    std::optional<std::string_view> found;
    LinesOf(*header).ForEach([&](std::string_view line) {
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) return;  // a bare line has no key
      if (SameCapitals(Trim(line.substr(0, equals)), key)) found = Trim(line.substr(equals + 1));
    });
    return found;
  }
  if (!valuesRead_) {
    // One walk over the section finds every key asked so far.
    for (AskedKey& k : askedKeys_) k.value.reset();
    const unsigned char* upper = CapitalTable();
    LinesOf(*header).ForEach([&](std::string_view line) {
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) return;  // a bare line has no key
      const std::string_view lineKey = Trim(line.substr(0, equals));
      for (AskedKey& k : askedKeys_) {
        if (lineKey.size() != k.capital.size()) continue;
        size_t i = 0;
        while (i < lineKey.size() && upper[static_cast<unsigned char>(lineKey[i])] == static_cast<unsigned char>(k.capital[i])) ++i;
        // The last matching line counts.
        if (i == lineKey.size()) k.value = Trim(line.substr(equals + 1));
      }
    });
    valuesRead_ = true;
  }
  return askedKeys_[asked].value;
}

}  // namespace orv
