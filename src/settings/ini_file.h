#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "settings/capital_form.h"
#include "settings/ini_text.h"
#include "settings/real_number.h"
#include "settings/section_index.h"

namespace orv {

// The entry lines of one section, walked on demand in the loaded text: from
// the line after its header up to the next header.
struct SectionLines {
  // The text from the section's header line to the end; the walk ends at
  // the next header line. The entries are looked for only when walked, so
  // that asking whether there are any costs nothing.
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

// Lookups shared by every kind of settings object: a kind gives the value
// of a key and the entry lines of a section, and the lookups the run makes
// are built on those two.
class TCustomIniFile {
 public:
  virtual ~TCustomIniFile() = default;

  // The value of the last matching key in the last matching section, where
  // it lies in the loaded text; no value when there is none.
  virtual std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const = 0;
  virtual SectionLines ReadSectionLines(std::string_view section) const = 0;

  std::string ReadText(std::string_view section, std::string_view key, std::string_view def) const {
    return std::string(FindValue(section, key).value_or(def));
  }
  // Whether the last matching section has an entry line.
  bool HasSection(std::string_view section) const { return !ReadSectionLines(section).Empty(); }
  // The default for a missing, empty or non-number value; raises EOverflow
  // for a number beyond the range of a double.
  double ReadReal(std::string_view section, std::string_view key, double def) const {
    return RealOrDefault(FindValue(section, key).value_or(std::string_view()), def);
  }

 protected:
  // The number a value's text stands for, or def when it stands for none.
  // The short form, nearly every value of a run, is read here, where the
  // lookup is; the rest out of line, so that the lookup saves no registers
  // for it.
  static double RealOrDefault(std::string_view text, double def) {
    if (text.empty()) return def;
    double value;
    if (ReadShortRealNumber(text, platform::DecimalSeparator(), value)) [[likely]]
      return value;
    return LongRealOrDefault(text, def);
  }
  // RealOrDefault out of line, for a text not read from one word, so that
  // the reading of one stays small.
  static double OtherRealOrDefault(std::string_view text, double def);

 private:
  // RealOrDefault of a text that is not of the short form.
  static double LongRealOrDefault(std::string_view text, double def);
};

// A settings file read whole into memory at construction. Sections and
// entries are views into that one buffer; sections are indexed by the
// capital form of their names, so lookups never scan the file, and the
// section asked for last is remembered with the values of the keys asked in
// it, so that a run's three lookups of a month find the section once and
// walk its lines once. The class is final, so that a run's lookups, made on
// an object of this kind, are resolved without a call through its table.
class TMemIniFile final : public TCustomIniFile {
 public:
  // Raises EFOpenError when the file exists but cannot be read.
  explicit TMemIniFile(std::string fileName);
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  // The file's text up to its first byte 0, from which the sections are read.
  std::string_view Text() const {
    return text_ ? std::string_view(text_.get(), length_) : std::string_view();
  }

  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const override {
    const std::optional<size_t> selected = Select(section);
    if (!selected || found_.entry == nullptr) return std::nullopt;
    const size_t place = remembered_.PlaceOf(key, capitals_);
    if (place == kAskedKeys) [[unlikely]]
      return UnrememberedValue(*selected, key);
    if (!remembered_.read) ReadValues(remembered_);
    const std::string_view value = remembered_.values[place];
    if (value.data() == nullptr) return std::nullopt;
    return value;
  }
  // What Anticipate learnt of a section's name, for its lookup; none by
  // default.
  struct SectionHint {
    static constexpr uint32_t kNone = UINT32_MAX;  // no hash of the index is
    uint32_t hash = kNone;
    // Whether the name is known to hold no line end, which spares the
    // lookup of the section after the one selected before a look for one.
    bool oneLine = false;
  };
  // A key the run asks for in every section, told apart from the others
  // once, when made, instead of at every lookup: a section selected for
  // the asked keys is read for them alone, in one pass over its lines.
  struct AskedKeyRef {
    std::string_view name;
    size_t place;
  };
  AskedKeyRef AskFor(std::string_view key) const { return AskedKeyRef{key, asked_.PlaceOf(key, capitals_)}; }
  using TCustomIniFile::ReadReal;
  // As ReadReal of the key's name.
  double ReadReal(std::string_view section, const AskedKeyRef& key, double def) const {
    if (key.place == kAskedKeys) [[unlikely]]
      return TCustomIniFile::ReadReal(section, key.name, def);
    if (!Select(section) || found_.entry == nullptr) return def;
    if (!asked_.read) ReadValues(asked_);
    return RealOrDefault(asked_.values[key.place], def);
  }
  // A run's lookups of one section: selects the last section of that name
  // and tells whether it has an entry line, as HasSection, and then reads
  // the values of the asked keys there for ReadSelectedReal. The name is
  // neither kept nor compared again.
  bool SelectForAsked(std::string_view name) const { return SelectForAsked(name, SectionHint{}); }
  // As SelectForAsked(name), where hint is none or what Anticipate gave
  // for the name.
  bool SelectForAsked(std::string_view name, SectionHint hint) const {
    const char* headerEnd = nullptr;
    if (const std::optional<size_t> following = Following(name, hint, headerEnd)) [[likely]]
      SelectFollowing(*following, headerEnd);
    else
      SelectHashed(name, hint.hash);
    if (found_.entry == nullptr) return false;
    ReadValues(asked_);
    return true;
  }
  // As ReadReal(section, key, def) of the section SelectForAsked selected
  // last, which has an entry line.
  double ReadSelectedReal(const AskedKeyRef& key, double def) const {
    if (key.place == kAskedKeys) [[unlikely]]
      return RealOrDefault(UnrememberedValue(*found_.section, key.name).value_or(std::string_view()), def);
    double value;
    const std::string_view text = asked_.values[key.place];
    if (asked_.worded[key.place] && text.size() - 1 < 8 &&
        ReadWordRealNumber(base::LoadLittle(text.data(), 8), text.size(), platform::DecimalSeparator(),
                           value)) [[likely]]
      return value;
    return OtherRealOrDefault(text, def);
  }
  // As TCustomIniFile's, without making the section's lines.
  bool HasSection(std::string_view section) const { return Select(section) && found_.entry != nullptr; }
  SectionLines ReadSectionLines(std::string_view section) const override {
    const std::optional<size_t> found = Select(section);
    return found ? SectionLines{TextOf(*found), found_.entry != nullptr} : SectionLines{};
  }

  // Whether the section selected last is written right after the section
  // selected before it, or a few after it: then the sections asked for
  // next are likely found so too, in the memory just read, and need no
  // hint. A name hinted at is looked up by its hash alone.
  bool SelectedFollowing() const { return found_.stride != 0; }
  // A hint that the section of that name is asked for soon. Changes no
  // answer; what it gives spares SelectForAsked of the name the hashing.
  SectionHint Anticipate(std::string_view section) const { return SectionHint{index_.Hint(section)}; }
  // The name of every section header, in file order, repeated names included.
  std::vector<std::string_view> SectionNames() const { return index_.NamesInFileOrder(); }
  // The index of the sections of Text(), for tools that look them up as
  // the run does.
  const SectionIndex& Sections() const { return index_; }

 private:
  // The run asks for the same few keys in every section; more are looked up
  // without being remembered.
  static constexpr size_t kAskedKeys = 4;
  // The longest section name remembered with its section.
  static constexpr size_t kRememberedNameMax = 4096;

  // Keys asked for before, in their capital forms, and their values in the
  // selected section once read: a view of null data where it has none.
  struct KeyValues {
    std::string names[kAskedKeys];
    CapitalForm::Prefix prefixes[kAskedKeys];
    // Each key as it is written with the "=" after it, as two words and the
    // masks that keep its bytes: a line that starts with them is that key's
    // line whatever the capital forms, and the line of no other key while
    // no two keys share one. A key that cannot be told so, every key where
    // two share a capital form, and every place past the keys taken in
    // have words no masked line has.
    struct ExactKey {
      uint64_t words[2] = {1, 0};
      uint64_t masks[2] = {0, 0};
      size_t size = 0;  // the key's bytes and the "="
    };
    static ExactKey ExactKeyOf(std::string_view key);
    ExactKey exact[kAskedKeys];
    std::array<std::string_view, kAskedKeys> values;
    // Whether eight bytes of the text lie from each value's start, so that
    // a number of up to eight bytes there is read from one word.
    std::array<bool, kAskedKeys> worded = {};
    size_t count = 0;
    bool toldAtLineStart = true;  // every key's lines by their starts
    bool distinct = true;         // no two keys of one capital form
    bool read = false;            // the values are those of the selected section

    // The place of the key, taking it in if there is room; kAskedKeys when
    // there is none.
    size_t PlaceOf(std::string_view key, const CapitalForm& capitals) {
      for (size_t i = 0; i < count; ++i) {
        if (ini_text::SameText(names[i], key)) return i;
      }
      return Add(key, capitals);
    }
    size_t Add(std::string_view key, const CapitalForm& capitals);
  };

  void Load();
  // The last matching section, remembered until a different name is asked.
  std::optional<size_t> Select(std::string_view name) const {
    if (found_.selected && ini_text::SameText(name, found_.name)) [[likely]]
      return found_.section;
    return SelectAnew(name, true, SectionHint::kNone);
  }
  // Finds the section anew, as the one after the section selected before
  // or by the name and its hash in the index, made here where it is
  // SectionHint::kNone; remember keeps its name for Select.
  std::optional<size_t> SelectAnew(std::string_view name, bool remember, uint32_t hash) const;
  // The section after the one selected before, where it is the last of
  // that name, and where its header line ends; none where the name was
  // hinted at, as it is where the sections were not found in turn.
  std::optional<size_t> Following(std::string_view name, SectionHint hint, const char*& headerEnd) const {
    if (!found_.section || hint.hash != SectionHint::kNone) return std::nullopt;
    return index_.FindFollowing(*found_.section, name, hint.oneLine, headerEnd);
  }
  // Selects the section Following gave, not remembering its name.
  void SelectFollowing(size_t section, const char* headerEnd) const {
    found_.stride = 1;
    found_.section = section;
    found_.entry = FirstEntryLine(section, headerEnd);
    found_.selected = false;
    remembered_.read = false;
    asked_.read = false;
  }
  // Selects the section by the name and its hash, as SelectAnew, not
  // remembering its name.
  void SelectHashed(std::string_view name, uint32_t hash) const;
  std::optional<std::string_view> UnrememberedValue(size_t section, std::string_view key) const;
  // The text from the section's header line to the end; its lines end at
  // the next header line.
  std::string_view TextOf(size_t section) const;
  // Where the section's first entry line starts, or null when it has none;
  // headerEnd is where its header line ends, or null when not known. The
  // first line after the header that is neither white nor a comment is an
  // entry line, unless it is the next header.
  const char* FirstEntryLine(size_t section, const char* headerEnd) const {
    const char* const end = text_.get() + length_;
    const char* p =
        headerEnd != nullptr ? headerEnd : ini_text::LineEnd(text_.get() + index_.Offset(section), end);
    for (;;) {
      p = ini_text::SkipWhite(p, end);
      if (p == end) return nullptr;
      if (*p != ';') return ini_text::IsHeaderLineAt(p, end) ? nullptr : p;
      p = ini_text::LineEnd(p, end);
    }
  }
  // The values of the keys in the selected section, which has entry lines.
  void ReadValues(KeyValues& keys) const;
  // ReadValues line by line, where not every key's lines are told by
  // their starts.
  void ReadValuesByLines(KeyValues& keys) const;
  // The values the line from p sets, by the keys' capital forms, where
  // keys.toldAtLineStart; gives where the line ends.
  const char* ReadLineByCapitals(KeyValues& keys, const char* p, const char* end) const;

  const CapitalForm& capitals_ = CapitalForm::Platform();
  std::string fileName_;
  platform::TextBytes text_;
  size_t length_ = 0;
  SectionIndex index_;

  // One thread asks; the object's contents do not change, only what was
  // found for the section asked last and for the keys asked in it.
  struct Found {
    std::string name;
    bool selected = false;
    std::optional<size_t> section;
    const char* entry = nullptr;  // its first entry line
    // How far after the one selected before it is written, where that is
    // a few entries on; else 0.
    size_t stride = 0;
  };
  mutable Found found_;
  mutable KeyValues remembered_;  // the keys asked for by name
  mutable KeyValues asked_;       // the keys AskFor took in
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
