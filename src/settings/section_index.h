#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/capital_form.h"
#include "settings/ini_text.h"

namespace orv {

// The slots of the index, zero when made, their pages all touched then:
// placed one by one, nearly every section would land on a page not yet
// touched and wait for the system to provide it. Slots of a large page or
// more start on one and fill whole ones, the last too, so that the system
// can give them large pages throughout: a slot is placed and found
// anywhere in them, and each small page would take a place of its own in
// the processor's table of pages.
class ZeroedSlots {
 public:
  // Raises std::bad_alloc when the memory is not there.
  void Assign(size_t count);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint32_t& operator[](size_t i) { return data_[i]; }
  const uint32_t& operator[](size_t i) const { return data_[i]; }

 private:
  struct Free {
    bool large;  // made with the large pages' alignment, else by calloc
    void operator()(uint32_t* p) const;
  };
  std::unique_ptr<uint32_t[], Free> data_;
  size_t size_ = 0;
};

// Makes room for values without writing them, where room made is only
// ever written over: a vector's room for the entries is then made a
// stretch at a time without zeroing each stretch first.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
  UnwrittenAllocator() noexcept = default;
  template <class U>
  UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// The sections of a settings text by the capital form of their names. Only
// the last section of a name counts, so that a slot holds the entry of the
// last; where a text holds far more headers than sections of the usual
// length would make, there is one entry a name, taken over by a later
// header of the name as the text is scanned, so that a file of many headers
// of few names takes little memory.
class SectionIndex {
 public:
  // An entry: where the section's header line starts (bits 0 to 35, so the
  // text stays below 64 GiB), 27 bits of the hash of its name's capital
  // form (bits 36 to 62, so few names share them that names are seldom read
  // to tell them apart) and, in an index in file order, whether a later
  // header of the name follows (bit 63). The name and lines are read from
  // the text again when asked for, which keeps the index small.
  using Entry = uint64_t;
  static constexpr Entry kNameFollows = Entry{1} << 63;
  static constexpr int kOffsetBits = 36;
  static constexpr uint64_t kOffsetMask = (uint64_t{1} << kOffsetBits) - 1;
  static constexpr int kHashBits = 27;
  static constexpr Entry kHashField = ((Entry{1} << kHashBits) - 1) << kOffsetBits;
  // How many entries after the previous one FindNear looks at: sections
  // asked for in turn may lie that far apart.
  static constexpr size_t kNear = 64;
  static size_t OffsetOf(Entry entry) { return static_cast<size_t>(entry & kOffsetMask); }
  static uint32_t HashOf(Entry entry) {
    return static_cast<uint32_t>(entry >> kOffsetBits) & ((1u << kHashBits) - 1);
  }

  // Indexes every header line of the text, which must outlive the index.
  // Raises std::bad_alloc when memory is short or the text too long.
  void Build(const char* text, size_t length);

  // The entry of the last section of that name. Sets headerEnd to where
  // its header line ends, where that was seen on the way, else to null.
  std::optional<size_t> Find(std::string_view name, const char*& headerEnd) const {
    return FindHashed(name, HashFor(name), headerEnd);
  }
  // As Find, of the name's HashFor.
  std::optional<size_t> FindHashed(std::string_view name, uint32_t hash, const char*& headerEnd) const;
  // The entry after the previous one in file order, where it is the last
  // section of that name and its header is the name in brackets and
  // nothing else on its line, and sets headerEnd to where that line ends;
  // else none, and the name is left to Find: a run asks for its sections
  // mostly in the order they are written, so that the entry asked for is
  // mostly found without its hash. A name may hold a line end and so reach
  // from a header's line to the next, unless the caller knows it holds none.
  std::optional<size_t> FindFollowing(size_t previous, std::string_view name, bool nameOnOneLine,
                                      const char*& headerEnd) const {
    const size_t next = previous + 1;
    if (!inFileOrder_ || next >= entries_.size()) return std::nullopt;
    const Entry entry = entries_[next];
    const char* const p = text_ + OffsetOf(entry) + 1;
    if ((entry & kNameFollows) != 0 || !IsBracketedAlone(p, name.size()) || !IsWrittenAs(p, name))
      return std::nullopt;
    if (!nameOnOneLine && name.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    headerEnd = p + name.size() + 1;
    return next;
  }
  // The entry of the name among the few after the previous one in file
  // order, where it is the last section of the name; else none, and the
  // name is left to FindHashed. Sections asked for in the order they are
  // written, with a few others between them, are so found in memory read
  // just before, where the hashed find would wait for a slot and an entry
  // from anywhere in the index. The entry as far after the previous one as
  // the previous one lay after the one before (stride, 0 where unknown) is
  // looked at first, then the ones beside it: sections asked for in turn
  // mostly lie a like number apart.
  std::optional<size_t> FindNear(size_t previous, size_t stride, std::string_view name, uint32_t hash,
                                 const char*& headerEnd) const;
  // How far the entry lies after the previous one in file order, where it
  // is within FindNear's reach; else 0.
  size_t StrideTo(size_t previous, size_t entry) const {
    return inFileOrder_ && entry > previous && entry - previous <= kNear ? entry - previous : 0;
  }
  // The hash the index files a name by.
  uint32_t HashFor(std::string_view name) const { return capitals_.Hash(name) >> (32 - kHashBits); }
  size_t Offset(size_t entry) const { return OffsetOf(entries_[entry]); }
  // Where the next header line after the entry's starts, or the text's
  // length after the last header; SIZE_MAX where the index does not know.
  size_t EndOf(size_t entry) const {
    if (!inFileOrder_) return SIZE_MAX;
    return entry + 1 < entries_.size() ? OffsetOf(entries_[entry + 1]) : length_;
  }
  // The name of the section whose header line starts at the offset.
  std::string_view NameAt(size_t offset) const;
  // The name of every section header, in file order, repeated names
  // included.
  std::vector<std::string_view> NamesInFileOrder() const;

  // A hint that the section of that name is asked for soon: where its
  // search begins is fetched from memory meanwhile, and the next step
  // towards the sections hinted the two times before. Changes no answer.
  // Gives the name's HashFor, so that its lookup need not make it again.
  uint32_t Hint(std::string_view name) const;

 private:
  // A slot: the entry's place + 1 in its low indexBits_ bits (0 for an
  // empty slot), and above them as many further bits of its hash, to pass
  // over most other names without reading them.
  uint32_t SlotFor(size_t entry, uint32_t hash) const {
    return static_cast<uint32_t>(entry + 1) | TagOf(hash);
  }
  uint32_t TagOf(uint32_t hash) const { return static_cast<uint32_t>(uint64_t{hash} << indexBits_); }
  uint32_t SlotTag(uint32_t slot) const { return slot & ~indexMask_; }
  size_t SlotEntry(uint32_t slot) const { return (slot & indexMask_) - 1; }
  // Where the probe for a hash starts: the hash scaled to the slot count.
  size_t FirstSlot(uint32_t hash) const {
    return static_cast<size_t>((uint64_t{hash} * slots_.size()) >> kHashBits);
  }
  size_t NextSlot(size_t at) const { return at + 1 == slots_.size() ? 0 : at + 1; }

  Entry EntryFor(const char* header, std::string_view name) const {
    return static_cast<size_t>(header - text_) | uint64_t{HashFor(name)} << kOffsetBits;
  }
  const char* Gather(size_t expected);
  void MakeSlots(size_t entries, size_t textLength);
  void PlaceGathered();
  // A gathered entry that met a slot of its tag there.
  struct Met {
    size_t index;
    size_t at;
    Entry entry;
  };
  static constexpr size_t kMetBatch = 256;
  void PlaceMet(const Met* met, size_t count);
  size_t SlotOfGathered(Entry entry, size_t at) const;
  void BecomeDense();
  void Grow(const char* from, size_t pending);
  void Append(Entry entry) {
    if (entries_.size() >= entriesProvided_) [[unlikely]]
      ProvideEntries();
    entries_.push_back(entry);
  }
  void ProvideEntries();
  void Add(Entry entry);
  bool IsSameName(Entry a, Entry b) const;
  bool IsNamed(size_t offset, std::string_view name, const char*& headerEnd) const;
  // Whether the n characters from p, the first and the last not white, are
  // followed by "]" and the end of their line, the "[" before p being the
  // first of the line.
  bool IsBracketedAlone(const char* p, size_t n) const {
    const char* const end = text_ + length_;
    return static_cast<size_t>(end - p) > n && p[n] == ']' &&
           (p + n + 1 == end || p[n + 1] == '\r' || p[n + 1] == '\n') &&
           (n == 0 || (!ini_text::IsWhite(p[0]) && !ini_text::IsWhite(p[n - 1])));
  }
  // Whether the name's characters are written from p, in some capital form;
  // mostly they are written as they are asked for.
  bool IsWrittenAs(const char* p, std::string_view name) const {
    const std::string_view written(p, name.size());
    return ini_text::SameText(written, name) || capitals_.Same(written, name);
  }
  bool IsNamedWhereWritten(size_t offset, std::string_view name) const;

  const CapitalForm& capitals_ = CapitalForm::Platform();
  const char* text_ = nullptr;
  size_t length_ = 0;
  std::vector<Entry, UnwrittenAllocator<Entry>> entries_;
  size_t entriesProvided_ = 0;  // how far the pages of entries_ are asked for
  size_t capacity_ = 0;         // the names the slots are made for, once dense
  ZeroedSlots slots_;
  int indexBits_ = 0;
  uint32_t indexMask_ = 0;
  bool inFileOrder_ = false;  // an entry for every header, in file order

  // The slot and hash of the last hint, and the entry of the one before,
  // while they are pending.
  mutable size_t hintedSlot_ = SIZE_MAX;
  mutable uint32_t hintedHash_ = 0;
  mutable size_t hintedEntry_ = SIZE_MAX;
};

}  // namespace orv
