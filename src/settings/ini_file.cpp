#include "settings/ini_file.h"

#include <cstring>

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

bool IsWhite(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && IsWhite(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Calls visit with each line of text, split at CR, LF and CR LF.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    visit(std::string_view(p, static_cast<size_t>(q - p)));
    if (q == end) break;
    p = q + ((*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1);
  }
}

std::string CutEndOfErrorText(std::string text) {
  while (!text.empty() && (IsWhite(text.back()) || text.back() == '.')) text.pop_back();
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
  const std::string_view text(text_.get(), length_);
  const char* const base = text.data();
  Section* current = nullptr;
  ForEachLine(text, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') return;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      const size_t at = name.empty() ? 0 : static_cast<size_t>(name.data() - base);
      sections_.push_back(Section{at, name.size(), 0, 0});
      current = &sections_.back();
      return;
    }
    if (current == nullptr) return;  // before the first header
    const auto begin = static_cast<size_t>(line.data() - base);
    if (current->bodyBegin == current->bodyEnd) current->bodyBegin = begin;
    current->bodyEnd = begin + line.size();
  });

  size_t capacity = 16;
  while (capacity < sections_.size() * 2) capacity *= 2;
  slots_.assign(capacity, 0);
  hashes_.resize(sections_.size());
  for (size_t i = 0; i < sections_.size(); ++i) {
    const std::string_view name(base + sections_[i].nameBegin, sections_[i].nameLength);
    hashes_[i] = CapitalHash(name);
    // A later section of the same name takes the slot: only the last counts.
    for (size_t slot = hashes_[i] & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
      const uint32_t held = slots_[slot];
      if (held == 0 || (hashes_[held - 1] == hashes_[i] &&
                        SameCapitals(std::string_view(base + sections_[held - 1].nameBegin,
                                                      sections_[held - 1].nameLength),
                                     name))) {
        slots_[slot] = static_cast<uint32_t>(i + 1);
        break;
      }
    }
  }
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name) const {
  if (sections_.empty()) return nullptr;
  const uint32_t hash = CapitalHash(name);
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t held = slots_[slot];
    if (held == 0) return nullptr;
    const Section& s = sections_[held - 1];
    if (hashes_[held - 1] == hash && SameCapitals(std::string_view(text_.get() + s.nameBegin, s.nameLength), name))
      return &s;
  }
}

SectionLines TMemIniFile::ReadSectionLines(std::string_view section) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return SectionLines{};
  return SectionLines{std::string_view(text_.get() + s->bodyBegin, s->bodyEnd - s->bodyBegin)};
}

std::optional<std::string_view> TMemIniFile::FindValue(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> found;
  ForEachLine(ReadSectionLines(section).body, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') return;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;  // a bare line has no key
    if (SameCapitals(Trim(line.substr(0, equals)), key)) found = Trim(line.substr(equals + 1));
  });
  return found;
}

}  // namespace orv
