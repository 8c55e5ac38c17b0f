#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "check/names.h"
#include "settings/ini_text.h"

namespace orv::check {

// One line of the settings file as the settings object takes it, with its
// number, for pointing at it. Kept small: a file may have millions.
struct ScannedLine {
  enum Form : uint8_t { Skipped, Header, Keyed, Bare };
  // Trimmed; parted into pointer and size, so that a record takes 16 bytes.
  std::string_view Text() const { return {data, size}; }
  // Told from the text when asked rather than kept: a few bytes more on
  // every line of a file for the few lines whose kind is asked often.
  Form Kind() const;
  const char* data = nullptr;
  uint32_t size = 0;
  uint32_t number = 0;
  // The key and value of a keyed line.
  std::string_view Key() const;
  std::string_view Value() const;
};

// The indices of a section's entry lines. They lie between its header and
// the next one, so a section keeps where they begin and end instead of a
// list of them: a file may have millions of sections.
class EntryLines {
 public:
  class Iterator {
   public:
    Iterator(const ScannedLine* lines, uint32_t at, uint32_t end) : lines_(lines), at_(at), end_(end) {
      Skip();
    }
    size_t operator*() const { return at_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void Skip() {
      while (at_ < end_ && ini_text::KindOf(lines_[at_].Text()) == ini_text::LineKind::Skipped) ++at_;
    }
    const ScannedLine* lines_;
    uint32_t at_, end_;
  };

  Iterator begin() const { return {lines_, first_, end_}; }
  Iterator end() const { return {lines_, end_, end_}; }
  bool empty() const { return first_ == end_; }
  // A further entry line, the last so far.
  void Add(const ScannedLine* lines, uint32_t index) {
    lines_ = lines;
    if (first_ == end_) first_ = index;
    end_ = index + 1;
  }

 private:
  const ScannedLine* lines_ = nullptr;
  uint32_t first_ = 0, end_ = 0;
};

struct ScannedSection {
  std::string_view name;
  EntryLines entries;
  uint32_t header = 0;  // the index of its header line
  // The index of the first section of its name, and whether no later
  // section has the same name, in one word: 40 bytes a section instead of
  // 48. 2^31 sections take a file of 6 GiB, a bound looser than that of the
  // 32-bit line numbers.
  uint32_t first : 31 = 0;
  uint32_t counts : 1 = 1;
};

// The lines and sections of a settings text, read by the settings object's
// rules, so that every value the run reads can be traced to its line.
// The section that counts for each name, as an index into the sections: no
// name is held twice, so a slot takes 8 bytes, the index and the low half of
// the name's hash (which tells most other names apart without reading them).
class SectionsByName {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Makes a section the one of its name; gives the one it was, kNone for a
  // new name.
  uint32_t Set(const std::deque<ScannedSection>& sections, uint32_t index);
  uint32_t Find(const std::deque<ScannedSection>& sections, std::string_view name) const;

 private:
  struct Slot {
    uint32_t index = kNone;
    uint32_t hash = 0;
  };
  size_t SlotOf(const std::deque<ScannedSection>& sections, std::string_view name, uint32_t hash) const;
  std::vector<Slot> slots_ = std::vector<Slot>(16);
  size_t used_ = 0;
};

struct ScannedFile {
  std::vector<ScannedLine> lines;
  // In blocks, so that adding one never moves them all while the old and
  // the new copy are both held.
  std::deque<ScannedSection> sections;
  // The section that counts, by name.
  SectionsByName counting;

  // The section that counts for a name, as the run's lookups take it.
  const ScannedSection* Counting(std::string_view name) const;
  // The last keyed line of a key in a section, as the run takes it.
  const ScannedLine* KeyedLine(const ScannedSection& section, std::string_view key) const;
  // The section a line belongs to; none before the first header.
  const ScannedSection* SectionOf(const ScannedLine& line) const;
  size_t LineNumber(const ScannedSection& section) const { return lines[section.header].number; }
};

ScannedFile ScanSettingsText(std::string_view text);

}  // namespace orv::check
