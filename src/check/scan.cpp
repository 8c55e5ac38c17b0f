#include "check/scan.h"

#include <algorithm>
#include <cstring>

#include "check/names.h"
#include "settings/ini_text.h"

namespace orv::check {
namespace {

// Whether the character at p is the first of its line after trimming.
bool StartsLine(const char* base, const char* p) {
  while (p > base && ini_text::IsWhite(p[-1]) && p[-1] != '\r' && p[-1] != '\n') --p;
  return p == base || p[-1] == '\r' || p[-1] == '\n';
}

// Every header line of the text, by the first "[" of its trimmed line, as
// the settings object's index finds them: visit gets where each starts.
template <class Visit>
void ForEachHeader(std::string_view text, Visit visit) {
  const char* const base = text.data();
  const char* const end = base + text.size();
  for (const char* p = base; p < end;) {
    const auto* bracket = static_cast<const char*>(std::memchr(p, '[', static_cast<size_t>(end - p)));
    if (bracket == nullptr) return;
    if (!StartsLine(base, bracket)) {
      p = bracket + 1;
      continue;
    }
    const char* const lineEnd = ini_text::LineEnd(bracket, end);
    if (ini_text::IsHeader({bracket, static_cast<size_t>(ini_text::TrimmedEnd(bracket, lineEnd) - bracket)}))
      visit(static_cast<size_t>(bracket - base));
    p = lineEnd;
  }
}

// The line ends in text[from, to), as the settings object's lines end: CR,
// LF and CR LF each end one.
uint32_t LineEnds(std::string_view text, size_t from, size_t to) {
  uint32_t ends = 0;
  const char* const t = text.data();
  const size_t last = std::min(to, text.size() - 1);
  for (size_t i = from; i < last; ++i) ends += (t[i] == '\n') | ((t[i] == '\r') & (t[i + 1] != '\n'));
  if (to == text.size() && from < to) ends += t[to - 1] == '\n' || t[to - 1] == '\r';
  return ends;
}

}  // namespace

ScannedLine::Form ScannedLine::Kind() const {
  const std::string_view text = Text();
  switch (ini_text::KindOf(text)) {
    case ini_text::LineKind::Skipped:
      return Skipped;
    case ini_text::LineKind::Header:
      return Header;
    case ini_text::LineKind::Entry:
      break;
  }
  return text.find('=') != std::string_view::npos ? Keyed : Bare;
}

std::string_view ScannedLine::Key() const {
  const std::string_view text = Text();
  const size_t equals = text.find('=');
  return equals == std::string_view::npos ? std::string_view() : ini_text::SplitKeyed(text, equals).key;
}

std::string_view ScannedLine::Value() const {
  const std::string_view text = Text();
  const size_t equals = text.find('=');
  return equals == std::string_view::npos ? std::string_view() : ini_text::SplitKeyed(text, equals).value;
}

void EntryLines::Iterator::Settle(const char* p) {
  line_ = {};
  const std::string_view text = file_->text;
  for (p = ini_text::SkipWhite(p, end_); p < end_; p = ini_text::SkipWhite(next_, end_)) {
    next_ = ini_text::LineEnd(p, end_);
    const std::string_view trimmed(p, static_cast<size_t>(ini_text::TrimmedEnd(p, next_) - p));
    const ini_text::LineKind kind = ini_text::KindOf(trimmed);
    if (kind == ini_text::LineKind::Header) return;
    if (kind == ini_text::LineKind::Skipped) continue;
    line_ = {trimmed.data(), trimmed.size(), file_->LineNumberAt(static_cast<size_t>(p - text.data()))};
    return;
  }
}

size_t ScannedFile::OffsetOf(const ScannedSection& section) const {
  const auto index = static_cast<uint32_t>(IndexOf(section));
  const auto high = static_cast<size_t>(std::upper_bound(high_.begin(), high_.end(), index) - high_.begin());
  // Wider than 32 bits only where size_t is.
  return static_cast<size_t>((static_cast<uint64_t>(high) << 32) + section.at);
}

std::string_view ScannedFile::NameOf(const ScannedSection& section) const {
  const char* const p = text.data() + OffsetOf(section);
  const char* const end = ini_text::TrimmedEnd(p, ini_text::LineEnd(p, text.data() + text.size()));
  return ini_text::HeaderName({p, static_cast<size_t>(end - p)});
}

EntryLines ScannedFile::Entries(const ScannedSection& section) const {
  const char* const end = text.data() + text.size();
  return {this, ini_text::LineEnd(text.data() + OffsetOf(section), end), end};
}

size_t ScannedFile::LineNumberAt(size_t offset) const {
  const size_t block = offset >> kLineBlockBits;
  if (block >= blockLines_.size()) return 1 + LineEnds(text, 0, offset);
  return blockLines_[block] + LineEnds(text, block << kLineBlockBits, offset);
}

ScannedLine ScannedFile::LineAt(size_t offset) const {
  const char* const p = text.data() + offset;
  const char* const end = ini_text::TrimmedEnd(p, ini_text::LineEnd(p, text.data() + text.size()));
  return {p, static_cast<size_t>(end - p), LineNumberAt(offset)};
}

const ScannedSection* ScannedFile::SectionAt(size_t offset) const {
  const size_t block = offset >> kBlockBits;
  if (block >= blockSections_.size()) return nullptr;
  // The headers of a block share the high half of their offsets.
  const auto low = static_cast<uint32_t>(offset);
  const auto from = sections.begin() + blockSections_[block];
  const auto to =
      block + 1 < blockSections_.size() ? sections.begin() + blockSections_[block + 1] : sections.end();
  const auto after =
      std::upper_bound(from, to, low, [](uint32_t at, const ScannedSection& s) { return at < s.at; });
  return after == sections.begin() ? nullptr : &*std::prev(after);
}

const ScannedSection* ScannedFile::Counting(std::string_view name) const {
  if (sections.empty()) return nullptr;
  const char* headerEnd = nullptr;
  const std::optional<size_t> entry = index_->Find(name, headerEnd);
  return entry ? SectionAt(index_->Offset(*entry)) : nullptr;
}

std::optional<ScannedLine> ScannedFile::KeyedLine(const ScannedSection& section, std::string_view key) const {
  std::optional<ScannedLine> found;
  for (const ScannedLine& line : Entries(section)) {
    if (line.Kind() == ScannedLine::Keyed && SameName(line.Key(), key)) found = line;
  }
  return found;
}

ScannedFile ScanSettingsText(std::string_view text, const SectionIndex* index) {
  ScannedFile file;
  file.text = ini_text::UpToFirstZero(text);
  text = file.text;
  if (index == nullptr) {
    file.own_ = std::make_unique<SectionIndex>();
    file.own_->Build(text.data(), text.size());
    index = file.own_.get();
  }
  file.index_ = index;
  // As many records as headers, made once: a vector grown by doubling would
  // hold half as much again while it moves.
  size_t count = 0;
  ForEachHeader(text, [&](size_t) { ++count; });
  file.sections.reserve(count);
  const size_t blocks = (text.size() >> ScannedFile::kBlockBits) + 1;
  file.blockSections_.assign(blocks, 0);
  const size_t lineBlocks = (text.size() >> ScannedFile::kLineBlockBits) + 1;
  file.blockLines_.assign(lineBlocks, 1);
  size_t nextBlock = 0;
  ForEachHeader(text, [&](size_t at) {
    const auto made = static_cast<uint32_t>(file.sections.size());
    for (; nextBlock <= at >> ScannedFile::kBlockBits; ++nextBlock) file.blockSections_[nextBlock] = made;
    if (made > 0 && (uint64_t{at} >> 32) != (uint64_t{file.OffsetOf(file.sections.back())} >> 32))
      file.high_.push_back(made);
    file.sections.push_back({static_cast<uint32_t>(at), made & 0x7FFFFFFFu, 1});
  });
  for (; nextBlock < blocks; ++nextBlock) file.blockSections_[nextBlock] = static_cast<uint32_t>(count);
  uint32_t line = 1;
  for (size_t block = 1; block < lineBlocks; ++block) {
    line += LineEnds(text, (block - 1) << ScannedFile::kLineBlockBits, block << ScannedFile::kLineBlockBits);
    file.blockLines_[block] = line;
  }
  // Only the last section of a name counts; the first of a name that has
  // several is kept, in file order, in the one that counts until the scan
  // gets there.
  for (ScannedSection& section : file.sections) {
    const ScannedSection* counting = file.Counting(file.NameOf(section));
    if (counting == nullptr || counting == &section) continue;
    section.counts = 0;
    ScannedSection& held = file.sections[file.IndexOf(*counting)];
    if (held.first == file.IndexOf(held)) held.first = section.first;
    section.first = held.first;
  }
  return file;
}

}  // namespace orv::check
