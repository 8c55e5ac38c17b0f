#include "check/scan.h"

#include <algorithm>
#include <iterator>

#include "check/names.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"

namespace orv::check {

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

const ScannedSection* ScannedFile::SectionOf(const ScannedLine& line) const {
  const auto index = static_cast<uint32_t>(&line - lines.data());
  // The last section whose header is not after the line.
  const auto after = std::upper_bound(sections.begin(), sections.end(), index,
                                      [](uint32_t at, const ScannedSection& s) { return at < s.header; });
  return after == sections.begin() ? nullptr : &*std::prev(after);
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

ScannedFile ScanSettingsText(std::string_view text) {
  ScannedFile file;
  // As many records as lines, made once: a vector grown by doubling would
  // hold half as much again while it moves.
  const std::string_view body = ini_text::UpToFirstZero(text);
  size_t ends = 1;
  for (size_t i = 0; i < body.size(); ++i)
    ends += body[i] == '\n' || (body[i] == '\r' && (i + 1 == body.size() || body[i + 1] != '\n'));
  file.lines.reserve(ends);
  ini_text::LineSplitter splitter(text);
  for (ini_text::NumberedLine raw; splitter.Next(raw);) {
    ScannedLine line;
    line.number = static_cast<uint32_t>(raw.number);
    const std::string_view trimmed = ini_text::Trim(raw.text);
    line.data = trimmed.data();
    line.size = static_cast<uint32_t>(trimmed.size());
    switch (ini_text::KindOf(trimmed)) {
      case ini_text::LineKind::Skipped:
        break;
      case ini_text::LineKind::Header: {
        ScannedSection& section = file.sections.emplace_back();
        section.name = ini_text::Trim(trimmed.substr(1, trimmed.size() - 2));
        section.header = static_cast<uint32_t>(file.lines.size());
        const auto index = static_cast<uint32_t>(file.sections.size() - 1);
        section.first = index & 0x7FFFFFFFu;
        if (const uint32_t before = file.counting.Set(file.sections, index);
            before != SectionsByName::kNone) {
          file.sections[before].counts = false;
          section.first = file.sections[before].first;
        }
        break;
      }
      case ini_text::LineKind::Entry:
        if (!file.sections.empty())
          file.sections.back().entries.Add(file.lines.data(), static_cast<uint32_t>(file.lines.size()));
        break;
    }
    file.lines.push_back(line);
  }
  return file;
}

size_t SectionsByName::SlotOf(const std::deque<ScannedSection>& sections, std::string_view name,
                              uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.index == kNone || (slot.hash == hash && SameName(sections[slot.index].name, name))) return at;
  }
}

uint32_t SectionsByName::Set(const std::deque<ScannedSection>& sections, uint32_t index) {
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.index == kNone) continue;
      size_t at = slot.hash & mask;
      while (slots_[at].index != kNone) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }
  const std::string_view name = sections[index].name;
  const auto hash = static_cast<uint32_t>(NameHash(name));
  Slot& slot = slots_[SlotOf(sections, name, hash)];
  const uint32_t before = slot.index;
  used_ += before == kNone;
  slot = {index, hash};
  return before;
}

uint32_t SectionsByName::Find(const std::deque<ScannedSection>& sections, std::string_view name) const {
  return slots_[SlotOf(sections, name, static_cast<uint32_t>(NameHash(name)))].index;
}

const ScannedSection* ScannedFile::Counting(std::string_view name) const {
  const uint32_t found = counting.Find(sections, name);
  return found == SectionsByName::kNone ? nullptr : &sections[found];
}

const ScannedLine* ScannedFile::KeyedLine(const ScannedSection& section, std::string_view key) const {
  const ScannedLine* found = nullptr;
  for (const size_t i : section.entries) {
    const ScannedLine& line = lines[i];
    if (line.Kind() == ScannedLine::Keyed && SameName(line.Key(), key)) found = &line;
  }
  return found;
}

}  // namespace orv::check
