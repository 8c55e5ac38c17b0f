#include "settings/section_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/compiler.h"
#include "platform/platform.h"
#include "settings/ini_text.h"

namespace orv {

void ZeroedSlots::Assign(size_t count) {
  data_.reset();  // before the new slots are asked for, not after
  data_.reset(static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t))));
  if (data_ == nullptr) throw std::bad_alloc();
  size_ = count;
  platform::ProvidePages(data_.get(), count * sizeof(uint32_t));
}

namespace {

// Entries for a section every 48 bytes, the size of a short month's, up to
// 4 Mi: more are made room for once the text turns out to hold them.
size_t ExpectedSections(size_t textSize) { return std::min(textSize / 48 + 16, size_t{1} << 22); }

// Whether the character at p is the first of its line after trimming.
bool StartsLine(const char* base, const char* p) {
  if (p == base || p[-1] == '\n' || p[-1] == '\r') [[likely]]
    return true;
  while (p > base && ini_text::IsWhite(p[-1]) && p[-1] != '\r' && p[-1] != '\n') --p;
  return p == base || p[-1] == '\r' || p[-1] == '\n';
}

// Every header line from p on, in one pass from header to header: every
// header begins with the first "[" of its trimmed line, which memchr finds,
// and the rest of a line that starts with "[" holds no other. Calls visit
// with where the header line starts and its name.
template <class Visit>
void ForEachHeader(const char* base, const char* p, const char* end, Visit visit) {
  while (p < end) {
    const char* const bracket = static_cast<const char*>(std::memchr(p, '[', static_cast<size_t>(end - p)));
    if (bracket == nullptr) return;
    if (!StartsLine(base, bracket)) {
      p = bracket + 1;
      continue;
    }
    const char* const lineEnd = ini_text::LineEnd(bracket, end);
    const std::string_view line(bracket,
                                static_cast<size_t>(ini_text::TrimmedEnd(bracket, lineEnd) - bracket));
    if (ini_text::IsHeader(line)) visit(bracket, ini_text::HeaderName(line));
    p = lineEnd;
  }
}

}  // namespace

// The headers of a text of usual sections, as many as ExpectedSections
// reckons with, are gathered in file order and then placed, each slot asked
// for from memory a stretch ahead of its probe; a later header of a name
// takes the slot of the earlier one, whose entry stays, unused. A text of
// more headers is dense: from there on each header is placed as it is
// found, a few behind the scan, and a later header of a name takes the
// earlier one's entry, so that there are as many entries as names.
void SectionIndex::Build(const char* text, size_t length) {
  if (length > kOffsetMask) throw std::bad_alloc();
  text_ = text;
  length_ = length;
  const size_t expected = ExpectedSections(length);
  bool dense = false;
  constexpr size_t kBehind = 32;
  Entry pending[kBehind];
  size_t found = 0;
  ForEachHeader(text, text, text + length, [&](const char* header, std::string_view name) {
    const uint32_t hash = capitals_.Hash(name) >> (32 - kHashBits);
    const Entry entry = static_cast<size_t>(header - text) | uint64_t{hash} << kOffsetBits;
    if (!dense) {
      if (entries_.size() < expected) {
        if (entries_.empty()) entries_.reserve(expected);
        Append(entry);
        return;
      }
      BecomeDense();
      dense = true;
    }
    if (found >= kBehind) {
      if (entries_.size() == capacity_) Grow(header, kBehind);
      Add(pending[found % kBehind]);
    }
    pending[found % kBehind] = entry;
    base::PrefetchForReading(&slots_[FirstSlot(hash)]);
    ++found;
  });
  if (dense) {
    for (size_t i = found > kBehind ? found - kBehind : 0; i < found; ++i) {
      if (entries_.size() == capacity_) Grow(text + length, found - i);
      Add(pending[i % kBehind]);
    }
  } else if (!entries_.empty()) {
    MakeSlots(entries_.size(), length);
    PlaceGathered();
    inFileOrder_ = true;
  }
}

// Slots for the entries, half full at most where sections are as long as
// usual: a slot is found in two or three probes, where two thirds would
// take five. Where sections are short enough that such slots would take
// more memory than the text, three quarters full.
void SectionIndex::MakeSlots(size_t entries, size_t textLength) {
  if (entries >= UINT32_MAX / 2) throw std::bad_alloc();
  const size_t count = entries <= textLength / 16 ? 2 * entries + 1 : entries + entries / 3 + 1;
  slots_.Assign(count);
  indexBits_ = static_cast<int>(std::bit_width(entries));
  indexMask_ = static_cast<uint32_t>((uint64_t{1} << indexBits_) - 1);
}

// The entries gathered, each in its slot, a later one of a name in the
// slot of the earlier, which is marked as followed by a later one.
void SectionIndex::PlaceGathered() {
  constexpr size_t kAhead = 32;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i + kAhead < entries_.size())
      base::PrefetchForReading(&slots_[FirstSlot(HashOf(entries_[i + kAhead]))]);
    const uint32_t hash = HashOf(entries_[i]);
    for (size_t at = FirstSlot(hash);; at = NextSlot(at)) {
      const uint32_t held = slots_[at];
      if (held == 0) {
        slots_[at] = SlotFor(i, hash);
        break;
      }
      if (SlotTag(held) == TagOf(hash) && IsSameName(entries_[SlotEntry(held)], entries_[i])) {
        entries_[SlotEntry(held)] |= kNameFollows;
        slots_[at] = SlotFor(i, hash);
        break;
      }
    }
  }
}

// Slots for twice as many names as headers were gathered, and the gathered
// ones placed there, a later one of a name taking the entry of the earlier
// one, so that the entries are as many as the names.
void SectionIndex::BecomeDense() {
  const size_t gathered = entries_.size();
  capacity_ = 2 * gathered;
  MakeSlots(capacity_, length_);
  size_t kept = 0;
  for (size_t i = 0; i < gathered; ++i) {
    const Entry entry = entries_[i];
    const uint32_t hash = HashOf(entry);
    for (size_t at = FirstSlot(hash);; at = NextSlot(at)) {
      const uint32_t held = slots_[at];
      if (held == 0) {
        slots_[at] = SlotFor(kept, hash);
        entries_[kept++] = entry;
        break;
      }
      if (SlotTag(held) == TagOf(hash) && IsSameName(entries_[SlotEntry(held)], entry)) {
        entries_[SlotEntry(held)] = entry;
        break;
      }
    }
  }
  entries_.resize(kept);
}

// More names than the slots are made for: room for one more for every
// header still to come, from the one at from on and the pending ones, and
// the entries placed anew.
void SectionIndex::Grow(const char* from, size_t pending) {
  size_t toCome = pending;
  ForEachHeader(text_, from, text_ + length_, [&](const char*, std::string_view) { ++toCome; });
  capacity_ = entries_.size() + toCome;
  MakeSlots(capacity_, length_);
  for (size_t entry = 0; entry < entries_.size(); ++entry) {
    const uint32_t hash = HashOf(entries_[entry]);
    size_t at = FirstSlot(hash);
    while (slots_[at] != 0) at = NextSlot(at);
    slots_[at] = SlotFor(entry, hash);
  }
  entries_.reserve(capacity_);
  entriesProvided_ = std::min(entriesProvided_, entries_.size());
}

bool SectionIndex::IsSameName(Entry a, Entry b) const {
  return HashOf(a) == HashOf(b) && capitals_.Same(NameAt(OffsetOf(a)), NameAt(OffsetOf(b)));
}

// The index's pages are asked of the system a stretch at a time, ahead of
// the entries that fill them, and only as far as they do.
void SectionIndex::ProvideEntries() {
  constexpr size_t kStretch = size_t{1} << 15;
  entriesProvided_ = entries_.size();  // from where the entries end, moved or not
  const size_t stretch = std::min(kStretch, entries_.capacity() - entriesProvided_);
  platform::ProvidePages(entries_.data() + entriesProvided_, stretch * sizeof(Entry));
  entriesProvided_ += stretch;
}

// A later section of a name takes the entry of the earlier one.
void SectionIndex::Add(Entry entry) {
  const uint32_t hash = HashOf(entry);
  for (size_t at = FirstSlot(hash);; at = NextSlot(at)) {
    const uint32_t held = slots_[at];
    if (held == 0) {
      slots_[at] = SlotFor(entries_.size(), hash);
      Append(entry);
      return;
    }
    if (SlotTag(held) == TagOf(hash) && IsSameName(entries_[SlotEntry(held)], entry)) {
      entries_[SlotEntry(held)] = entry;
      return;
    }
  }
}

std::string_view SectionIndex::NameAt(size_t offset) const {
  const char* const begin = text_ + offset;
  const char* const lineEnd = ini_text::LineEnd(begin, text_ + length_);
  return ini_text::HeaderName(ini_text::Trim(std::string_view(begin, static_cast<size_t>(lineEnd - begin))));
}

// Mostly the header is the name in brackets and nothing else on its line;
// then the name is compared where it stands, and read out in full only
// otherwise.
inline bool SectionIndex::IsNamed(size_t offset, std::string_view name, const char*& headerEnd) const {
  const char* const p = text_ + offset + 1;
  if (IsBracketedAlone(p, name.size())) [[likely]] {
    headerEnd = p + name.size() + 1;
    return IsWrittenAs(p, name);
  }
  headerEnd = nullptr;
  return IsNamedWhereWritten(offset, name);
}

bool SectionIndex::IsNamedWhereWritten(size_t offset, std::string_view name) const {
  return capitals_.Same(NameAt(offset), name);
}

std::vector<std::string_view> SectionIndex::NamesInFileOrder() const {
  std::vector<std::string_view> names;
  ForEachHeader(text_, text_, text_ + length_,
                [&](const char*, std::string_view name) { names.push_back(name); });
  return names;
}

std::optional<size_t> SectionIndex::FindHashed(std::string_view name, uint32_t hash,
                                               const char*& headerEnd) const {
  headerEnd = nullptr;
  if (entries_.empty()) return std::nullopt;
  for (size_t at = FirstSlot(hash);; at = NextSlot(at)) {
    const uint32_t held = slots_[at];
    if (held == 0) return std::nullopt;
    if (SlotTag(held) != TagOf(hash)) continue;
    const size_t entry = SlotEntry(held);
    if (HashOf(entries_[entry]) == hash && IsNamed(OffsetOf(entries_[entry]), name, headerEnd)) return entry;
  }
}

uint32_t SectionIndex::Hint(std::string_view name) const {
  const uint32_t hash = HashFor(name);
  if (slots_.empty()) return hash;
  // Each hint takes one more step for the two before it: the header of the
  // section whose entry has come, the entry of the one whose slot has come.
  if (hintedEntry_ != SIZE_MAX) base::PrefetchForReading(text_ + OffsetOf(entries_[hintedEntry_]));
  hintedEntry_ = SIZE_MAX;
  if (hintedSlot_ != SIZE_MAX) {
    // Mostly the first slot holds the section; a longer probe is left to
    // the lookup itself.
    const uint32_t held = slots_[hintedSlot_];
    if (held != 0 && SlotTag(held) == TagOf(hintedHash_)) {
      hintedEntry_ = SlotEntry(held);
      base::PrefetchForReading(&entries_[hintedEntry_]);
    }
  }
  hintedHash_ = hash;
  hintedSlot_ = FirstSlot(hash);
  base::PrefetchForReading(&slots_[hintedSlot_]);
  return hash;
}

}  // namespace orv
