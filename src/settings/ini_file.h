#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "settings/capital_form.h"
#include "settings/ini_text.h"

namespace orv {



// The entry lines of one section, walked on demand in the loaded text: from
// the line after its header up to the next header.
struct SectionLines {
  // The text from the section's header line up to the next header line, or
  // to the end; the entries are looked for only when walked, so that asking
  // whether there are any costs nothing.
  std::string_view rest;
  bool hasEntries = false;
  bool Empty() const { return !hasEntries; }
  // Calls visit with each entry line, trimmed, keyed or bare.
  template <class Visit>
  void ForEach(Visit visit) const;
  // Calls visit with the key and the value of each keyed line, both
  // trimmed; bare lines have no key and are passed over.
  template <class Visit>
  void ForEachKeyed(Visit visit) const;

 private:
  // Calls visit with each entry line, trimmed, and its first "=" or null.
  template <class Visit>
  void Walk(Visit visit) const;
};

// The slots of the section index, zero when made, their pages asked of the
// system at once: placed one by one, nearly every section would land on a
// page not yet touched and wait for the system to provide it.
class ZeroedSlots {
 public:
  // Raises std::bad_alloc when the memory is not there.
  void Assign(size_t count) {
    data_.reset(static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t))));
    if (data_ == nullptr) throw std::bad_alloc();
    size_ = count;
    platform::ProvidePages(data_.get(), count * sizeof(uint32_t));
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint32_t& operator[](size_t i) { return data_[i]; }
  const uint32_t& operator[](size_t i) const { return data_[i]; }

 private:
  struct Free {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint32_t[], Free> data_;
  size_t size_ = 0;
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

 protected:
  // The number a value's text stands for, or def when it stands for none.
  static double RealOrDefault(std::string_view text, double def);
};

// A settings file read whole into memory at construction. Sections and
// entries are views into that one buffer; sections are indexed by the
// capital form of their names, so lookups never scan the file, and the
// section asked for last is remembered with the values of the keys asked in
// it, so that a run's three lookups of a month find the section once and
// walk its lines once.
class TMemIniFile final : public TCustomIniFile {
 public:
  // Raises EFOpenError when the file exists but cannot be read.
  explicit TMemIniFile(std::string fileName);
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const override;
  SectionLines ReadSectionLines(std::string_view section) const override;
  // The lookups of every kind of settings object, with the same answers,
  // found here without a call through the object's table: a run asks them
  // for every month.
  bool HasSection(std::string_view section) const {
    return Select(section) && selectedEntry_ != nullptr;
  }
  double ReadReal(std::string_view section, std::string_view key, double def) const {
    return RealOrDefault(Value(section, key).value_or(std::string_view()), def);
  }
  // A hint that the section of that name is asked for soon: where its
  // search begins is fetched from memory meanwhile, and the header of the
  // section hinted at the time before, whose slot has come by now. Changes
  // no answer.
  void Anticipate(std::string_view section) const;
  // The name of every section header, in file order, repeated names included.
  std::vector<std::string_view> SectionNames() const;

 private:
  // One section: where its header line starts (bits 0 to 35, so the text
  // stays below 64 GiB) and 27 bits of the hash of its name's capital form
  // (bits 36 to 62: so few names share them that names are seldom read to
  // tell them apart). Its name and lines are read from the text again when
  // asked for, which keeps the index small.
  static constexpr int kOffsetBits = 36;
  static constexpr uint64_t kOffsetMask = (uint64_t{1} << kOffsetBits) - 1;
  static constexpr int kHashBits = 27;

  // A key asked for before, and its value in the section looked at last.
  struct AskedKey {
    std::string name;
    CapitalForm::Prefix prefix;
    std::optional<std::string_view> value;
  };
  // The run asks for the same few keys in every section; more are looked up
  // without being remembered.
  static constexpr size_t kAskedKeys = 4;

  static uint32_t HashOf(uint64_t section) {
    return static_cast<uint32_t>(section >> kOffsetBits) & ((1u << kHashBits) - 1);
  }
  // Where the probe for a hash starts: the hash scaled to the slot count.
  static size_t FirstSlot(uint32_t hash, size_t slots) {
    return static_cast<size_t>((uint64_t{hash} * slots) >> kHashBits);
  }

  void Load();
  void IndexHeaders();
  void AddSection(uint64_t section);
  void BuildSlots();
  void MakeSlots(size_t sections);
  void PlaceSections(const char* base, size_t length);
  static std::string_view NameIn(const char* base, size_t length, uint64_t header);
  std::string_view NameAt(uint64_t header) const;
  bool IsNamed(uint64_t header, std::string_view name) const;
  // The place in sections_ of the last section of that name.
  std::optional<size_t> FindSection(std::string_view name) const;
  // The last matching section, remembered until a different name is asked.
  std::optional<size_t> Select(std::string_view name) const {
    if (selected_ && ini_text::SameText(name, selectedName_)) [[likely]]
      return selectedSection_;
    return SelectAnew(name);
  }
  std::optional<size_t> SelectAnew(std::string_view name) const;
  // FindValue; inline, as a run asks it twice a month.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const {
    const std::optional<size_t> selected = Select(section);
    if (!selected || selectedEntry_ == nullptr) return std::nullopt;
    const size_t asked = AskedIndex(key);
    if (asked == kAskedKeys) [[unlikely]]
      return UnrememberedValue(*selected, key);
    if (!valuesRead_) {
      ReadAskedValues(*selected);
      valuesRead_ = true;
    }
    return askedKeys_[asked].value;
  }
  std::optional<std::string_view> UnrememberedValue(size_t section, std::string_view key) const;
  std::string_view TextOf(size_t section) const;
  // Where the section's first entry line starts, or null when it has none.
  const char* FirstEntryLine(size_t section) const;
  SectionLines LinesOf(size_t section) const;
  // The place of the key among those asked before, taking it in if there
  // is room; kAskedKeys when there is none.
  size_t AskedIndex(std::string_view key) const {
    for (size_t i = 0; i < askedKeys_.size(); ++i) {
      if (ini_text::SameText(askedKeys_[i].name, key)) return i;
    }
    return AddAskedKey(key);
  }
  size_t AddAskedKey(std::string_view key) const;
  // Whether a line's key can be told from the line's start alone.
  bool ToldAtLineStart(std::string_view key) const;
  void ReadAskedValues(size_t section) const;

  const CapitalForm& capitals_ = CapitalForm::Platform();
  std::string fileName_;
  platform::TextBytes text_;
  size_t length_ = 0;
  std::vector<uint64_t> sections_;  // in file order
  size_t sectionsProvided_ = 0;  // how far the pages of sections_ are asked for
  // Open addressing over the sections: each slot holds the section's index
  // + 1 (0 for an empty slot) in its low indexBits_ bits and, above them, as
  // many further bits of its hash, to pass over most other names unread.
  ZeroedSlots slots_;
  int indexBits_ = 0;

  // One thread asks; the object's contents do not change, only what was
  // found for the section asked last and for the keys asked in it.
  mutable std::string selectedName_;
  mutable bool selected_ = false;
  mutable std::optional<size_t> selectedSection_;
  mutable const char* selectedEntry_ = nullptr;  // its first entry line
  mutable std::vector<AskedKey> askedKeys_;
  mutable bool valuesRead_ = false;
  mutable bool keysToldAtLineStart_ = true;
  // The slot and hash of the last hint, while one is pending.
  mutable size_t hintedSlot_ = SIZE_MAX;
  mutable uint32_t hintedHash_ = 0;
  mutable size_t hintedEntry_ = SIZE_MAX;  // the index entry of the hint before
};


// White bytes, CR and LF among them, are skipped before each line: so
// empty lines go by unseen, and CR LF need not be told from CR and LF.
template <class Visit>
void SectionLines::Walk(Visit visit) const {
  if (!hasEntries) return;
  const char* const end = rest.data() + rest.size();
  const char* p = ini_text::LineEnd(rest.data(), end);  // after the header
  for (;;) {
    p = ini_text::SkipWhite(p, end);
    if (p == end) return;
    const char* equals = nullptr;
    const char* const lineEnd = ini_text::LineEndAndEquals(p, end, equals);
    const char* last = lineEnd;
    while (ini_text::IsWhite(last[-1])) --last;
    const std::string_view line(p, static_cast<size_t>(last - p));
    const ini_text::LineKind kind = ini_text::KindOf(line);
    if (kind == ini_text::LineKind::Header) return;
    if (kind == ini_text::LineKind::Entry) visit(line, equals);
    p = lineEnd;
  }
}

template <class Visit>
void SectionLines::ForEach(Visit visit) const {
  Walk([&](std::string_view line, const char*) { visit(line); });
}

template <class Visit>
void SectionLines::ForEachKeyed(Visit visit) const {
  Walk([&](std::string_view line, const char* equals) {
    if (equals == nullptr) return;  // a bare line has no key
    const ini_text::KeyedLine keyed = ini_text::SplitKeyed(line, static_cast<size_t>(equals - line.data()));
    visit(keyed.key, keyed.value);
  });
}

}  // namespace orv
