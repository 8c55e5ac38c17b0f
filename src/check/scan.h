#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/names.h"
#include "settings/ini_lines.h"
#include "settings/ini_text.h"
#include "settings/section_index.h"

namespace orv::check {

// One line of the settings file as the settings object takes it, with its
// number, for pointing at it. Made from the text when it is passed, never
// kept for every line: a file may have hundreds of millions.
struct ScannedLine {
  enum Form : uint8_t { Skipped, Header, Keyed, Bare };
  // Trimmed.
  std::string_view Text() const { return {data, size}; }
  Form Kind() const;
  const char* data = nullptr;
  size_t size = 0;
  size_t number = 0;
  // The key and value of a keyed line.
  std::string_view Key() const;
  std::string_view Value() const;
};

class ScannedFile;

// The entry lines of a section: those between its header and the next
// one, read from the text as they are walked.
class EntryLines {
 public:
  class Iterator {
   public:
    Iterator(const ScannedFile* file, const char* from, const char* end) : file_(file), end_(end) {
      Settle(from);
    }
    const ScannedLine& operator*() const { return line_; }
    const ScannedLine* operator->() const { return &line_; }
    Iterator& operator++() {
      Settle(next_);
      return *this;
    }
    bool operator==(const Iterator& other) const { return line_.data == other.line_.data; }

   private:
    // The first entry line from p on, before the next header; none (a null
    // text) where there is no further one.
    void Settle(const char* p);
    const ScannedFile* file_;
    const char* end_;
    const char* next_ = nullptr;
    ScannedLine line_;
  };

  EntryLines(const ScannedFile* file, const char* from, const char* end)
      : file_(file), from_(from), end_(end) {}
  Iterator begin() const { return {file_, from_, end_}; }
  Iterator end() const { return {file_, end_, end_}; }
  bool empty() const { return begin() == end(); }

 private:
  const ScannedFile* file_;
  const char* from_;  // where the header line ends
  const char* end_;
};

// A section header of the file. The name, lines and line number are read
// from the text when asked, so that a section takes 8 bytes: a file may
// have tens of millions of them.
struct ScannedSection {
  uint32_t at = 0;  // the low 32 bits of where its header's "[" stands
  // The index of the first section of its name, and whether no later
  // section has the same name. 2^31 sections take a file of 6 GiB, more
  // than the settings object reads.
  uint32_t first : 31 = 0;
  uint32_t counts : 1 = 1;
};

// The sections of a settings text, and where its lines are, read by the
// settings object's rules, so that every value the run reads can be traced
// to its line. Sections are found by name through the settings object's
// own index of the same text.
class ScannedFile {
 public:
  std::string_view text;  // up to its first byte 0
  std::vector<ScannedSection> sections;

  size_t IndexOf(const ScannedSection& section) const {
    return static_cast<size_t>(&section - sections.data());
  }
  size_t OffsetOf(const ScannedSection& section) const;
  std::string_view NameOf(const ScannedSection& section) const;
  EntryLines Entries(const ScannedSection& section) const;
  size_t LineNumber(const ScannedSection& section) const { return LineNumberAt(OffsetOf(section)); }

  // The section that counts for a name, as the run's lookups take it.
  const ScannedSection* Counting(std::string_view name) const;
  // The last keyed line of a key in a section, as the run takes it.
  std::optional<ScannedLine> KeyedLine(const ScannedSection& section, std::string_view key) const;
  // The section a place of the text belongs to; none before the first header.
  const ScannedSection* SectionAt(size_t offset) const;
  // The number of the line that holds the byte at offset.
  size_t LineNumberAt(size_t offset) const;
  // The line whose trimmed text starts at offset.
  ScannedLine LineAt(size_t offset) const;
  size_t OffsetOf(const ScannedLine& line) const { return static_cast<size_t>(line.data - text.data()); }
  // Calls visit with every line that is not skipped, in order, until it
  // gives false.
  template <class Visit>
  void ForEachLine(Visit visit) const;

 private:
  friend ScannedFile ScanSettingsText(std::string_view text, const SectionIndex* index);
  static constexpr int kBlockBits = 8;
  static constexpr int kLineBlockBits = 7;
  const SectionIndex* index_ = nullptr;
  std::unique_ptr<SectionIndex> own_;
  // The indices of the sections from which their headers stand 2^32 bytes
  // further on, one for every 4 GiB.
  std::vector<uint32_t> high_;
  // The number of the first line of every 128 bytes of the text, and how
  // many headers stand before every 256 bytes: 3 bytes for every 64 of the
  // text, where a record a line took 16 bytes, so that a place's line and
  // section are found at once.
  std::vector<uint32_t> blockLines_;
  std::vector<uint32_t> blockSections_;
};

// The settings text scanned, its sections found by name through the index
// of the same text (a settings object's); through one of its own without.
ScannedFile ScanSettingsText(std::string_view text, const SectionIndex* index = nullptr);

template <class Visit>
void ScannedFile::ForEachLine(Visit visit) const {
  ini_text::LineSplitter splitter(text);
  for (ini_text::NumberedLine raw; splitter.Next(raw);) {
    const std::string_view trimmed = ini_text::Trim(raw.text);
    if (ini_text::KindOf(trimmed) == ini_text::LineKind::Skipped) continue;
    if (!visit(ScannedLine{trimmed.data(), trimmed.size(), raw.number})) return;
  }
}

}  // namespace orv::check
