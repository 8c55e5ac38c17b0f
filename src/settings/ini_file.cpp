#include "settings/ini_file.h"

#include <cstring>
#include <limits>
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
  // On a 32-bit system a file can be larger than any memory request.
  if (size > std::numeric_limits<size_t>::max()) throw std::bad_alloc();
  const auto length = static_cast<size_t>(size);
  text_.reset(new char[length]);
  size_t read = 0;
  if (!platform::ReadAll(opened.handle, text_.get(), length, read, error)) fail(error);
  // The text ends at its first byte 0.
  const void* zero = std::memchr(text_.get(), 0, read);
  length_ = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text_.get()) : read;
}

void TMemIniFile::Parse() {
  const std::string_view text(text_.get(), length_);
  const char* const base = text.data();
  ForEachLine(text, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    switch (ini_text::KindOf(line)) {
      case ini_text::LineKind::Header:
        sections_.push_back(static_cast<uint64_t>(line.data() - base));
        break;
      case ini_text::LineKind::Entry:
        // Lines before the first header belong to no section.
        if (!sections_.empty()) sections_.back() |= kHasEntries;
        break;
      case ini_text::LineKind::Skipped:
        break;
    }
    return true;
  });

  size_t capacity = 16;
  while (capacity < sections_.size() * 2) capacity *= 2;
  slots_.assign(capacity, 0);
  hashes_.resize(sections_.size());
  for (size_t i = 0; i < sections_.size(); ++i) {
    const std::string_view name = NameAt(sections_[i]);
    hashes_[i] = CapitalHash(name);
    // A later section of the same name takes the slot: only the last counts.
    for (size_t slot = hashes_[i] & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
      const uint32_t held = slots_[slot];
      if (held == 0 || (hashes_[held - 1] == hashes_[i] && SameCapitals(NameAt(sections_[held - 1]), name))) {
        slots_[slot] = static_cast<uint32_t>(i + 1);
        break;
      }
    }
  }
}

// The name of the section whose header line starts at the given place.
std::string_view TMemIniFile::NameAt(uint64_t header) const {
  const char* const begin = text_.get() + (header & ~kHasEntries);
  const char* const end = text_.get() + length_;
  const char* const lineEnd = ini_text::LineEnd(begin, end);
  const std::string_view line = Trim(std::string_view(begin, static_cast<size_t>(lineEnd - begin)));
  return Trim(line.substr(1, line.size() - 2));
}

std::optional<uint64_t> TMemIniFile::FindSection(std::string_view name) const {
  if (sections_.empty()) return std::nullopt;
  const uint32_t hash = CapitalHash(name);
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == 0) return std::nullopt;
    if (hashes_[held - 1] == hash && SameCapitals(NameAt(sections_[held - 1]), name)) return sections_[held - 1];
  }
}

SectionLines TMemIniFile::ReadSectionLines(std::string_view section) const {
  const std::optional<uint64_t> header = FindSection(section);
  if (!header) return SectionLines{};
  // The entries start on the line after the header.
  const size_t at = static_cast<size_t>(*header & ~kHasEntries);
  const char* const end = text_.get() + length_;
  const char* const p = ini_text::LineEnd(text_.get() + at, end);
  return SectionLines{std::string_view(p, static_cast<size_t>(end - p)), (*header & kHasEntries) != 0};
}

std::optional<std::string_view> TMemIniFile::FindValue(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> found;
  ReadSectionLines(section).ForEach([&](std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;  // a bare line has no key
    if (SameCapitals(Trim(line.substr(0, equals)), key)) found = Trim(line.substr(equals + 1));
  });
  return found;
}

}  // namespace orv
