#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The entry lines of one section, walked on demand in the loaded text: from
// the line after its header up to the next header.
struct SectionLines {
  std::string_view rest;  // the text after the section's header line
  bool hasEntries = false;
  bool Empty() const { return !hasEntries; }
  // Calls visit with each entry line, trimmed, keyed or bare.
  template <class Visit>
  void ForEach(Visit visit) const;
};

// Lookups shared by every kind of settings object.
class TCustomIniFile {
 public:
  virtual ~TCustomIniFile() = default;

  // The value of the last matching key in the last matching section, where
  // it lies in the loaded text; no value when there is none.
  virtual std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const = 0;
  virtual SectionLines ReadSectionLines(std::string_view section) const = 0;

  std::string ReadText(std::string_view section, std::string_view key, std::string_view def) const;
  bool HasSection(std::string_view section) const;
  // Raises EOverflow for a number beyond the range of a double.
  double ReadReal(std::string_view section, std::string_view key, double def) const;
};

// A settings file read whole into memory at construction. Sections and
// entries are views into that one buffer; sections are indexed by the
// capital form of their names, so lookups never scan the file.
class TMemIniFile : public TCustomIniFile {
 public:
  // Raises EFOpenError when the file exists but cannot be read.
  explicit TMemIniFile(std::string fileName);
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const override;
  SectionLines ReadSectionLines(std::string_view section) const override;
  // The name of every section header, in file order, repeated names included.
  std::vector<std::string_view> SectionNames() const;

 private:
  // Where a section's header line starts, with the top bit set when the
  // section has entry lines. Its name and lines are read from the text
  // again when asked for, which keeps the index at 16 bytes a section.
  static constexpr uint64_t kHasEntries = uint64_t{1} << 63;

  void Load();
  void Parse();
  std::string_view NameAt(uint64_t header) const;
  std::optional<uint64_t> FindSection(std::string_view name) const;

  std::string fileName_;
  std::unique_ptr<char[]> text_;
  size_t length_ = 0;
  std::vector<uint64_t> sections_;
  std::vector<uint32_t> hashes_;  // of each section's capital form
  std::vector<uint32_t> slots_;   // section index + 1, or 0; a power of two long
};

namespace ini_text {

inline bool IsWhite(char c) { return static_cast<unsigned char>(c) <= 32; }

inline std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && IsWhite(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The kind of a trimmed line.
enum class LineKind { Skipped, Header, Entry };
inline LineKind KindOf(std::string_view line) {
  if (line.empty() || line.front() == ';') return LineKind::Skipped;
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') return LineKind::Header;
  return LineKind::Entry;
}

// The first CR or LF from p on, or end.
inline const char* LineEnd(const char* p, const char* end) {
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// Calls visit with each line of text, split at CR, LF and CR LF, until visit
// returns false.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* q = LineEnd(p, end);
    if (!visit(std::string_view(p, static_cast<size_t>(q - p)))) return;
    if (q == end) return;
    p = q + ((*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1);
  }
}

}  // namespace ini_text

template <class Visit>
void SectionLines::ForEach(Visit visit) const {
  if (!hasEntries) return;
  ini_text::ForEachLine(rest, [&](std::string_view raw) {
    const std::string_view line = ini_text::Trim(raw);
    const ini_text::LineKind kind = ini_text::KindOf(line);
    if (kind == ini_text::LineKind::Header) return false;
    if (kind == ini_text::LineKind::Entry) visit(line);
    return true;
  });
}

}  // namespace orv
