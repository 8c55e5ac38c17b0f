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
  size_ = 0;
  if (count > (SIZE_MAX - platform::kLargePage) / sizeof(uint32_t)) throw std::bad_alloc();
  const size_t bytes = count * sizeof(uint32_t);
  if (bytes < platform::kLargePage) {
    data_.reset(static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t))));
    if (data_ == nullptr) throw std::bad_alloc();
    platform::ProvidePages(data_.get(), bytes);
  } else {
    const size_t room = (bytes + platform::kLargePage - 1) & ~(platform::kLargePage - 1);
    void* const p = ::operator new (room, std::align_val_t{platform::kLargePage});
    data_ = std::unique_ptr<uint32_t[], Free>(static_cast<uint32_t*>(p), Free{true});
    platform::PreferLargePages(p, room);
    std::memset(p, 0, bytes);
  }
  size_ = count;
}

void ZeroedSlots::Free::operator()(uint32_t* p) const {
  if (large)
    ::operator delete (p, std::align_val_t{platform::kLargePage});
  else
    std::free(p);
}

namespace {

// Entries for a section every 48 bytes, the size of a short month's, up to
// 4 Mi: more are made room for once the text turns out to hold them.
size_t ExpectedSections(size_t textSize) { return std::min(textSize / 48 + 16, size_t{1} << 22); }

// Whether the character at p, not the text's first, is the first of its
// line after trimming, where the character before it is no line end.
ORV_NOINLINE bool StartsLineAfterWhite(const char* base, const char* p) {
  while (p > base && ini_text::IsWhite(p[-1]) && p[-1] != '\r' && p[-1] != '\n') --p;
  return p == base || p[-1] == '\r' || p[-1] == '\n';
}

// Whether the character at p is the first of its line after trimming.
bool StartsLine(const char* base, const char* p) {
  if (p == base || p[-1] == '\n' || p[-1] == '\r') [[likely]]
    return true;
  return StartsLineAfterWhite(base, p);
}

// Where the line of the "[" at bracket ends, when it is the usual header:
// a name of no white byte in brackets, right before a CR or LF, within the
// 16 bytes after the "[". Its first byte below 33, found a word at a time,
// then is that line end, and the "]" the byte before it. Else null.
const char* PlainHeaderEnd(const char* bracket, const char* end) {
  if (end - bracket <= 16) return nullptr;
  const char* const name = bracket + 1;
  uint64_t white = base::BytesBelow(base::LoadLittle(name, 8), 33);
  size_t at = 0;
  if (white == 0) {
    white = base::BytesBelow(base::LoadLittle(name + 8, 8), 33);
    if (white == 0) return nullptr;
    at = 8;
  }
  const char* const lineEnd = name + at + base::FirstFlagged(white);
  // Where the name is empty the byte before is the "[" itself.
  if (lineEnd[-1] != ']' || (*lineEnd != '\r' && *lineEnd != '\n')) return nullptr;
  return lineEnd;
}

// The line of the "[" at bracket, the first byte of its trimmed line, by
// the header rule: where it ends, and its name where it is a header. Out
// of line, so that the scan keeps its registers for the plain headers.
struct HeaderLine {
  const char* lineEnd;
  std::string_view name;
  bool isHeader;
};
ORV_NOINLINE HeaderLine ReadHeaderLine(const char* bracket, const char* end) {
  const char* const lineEnd = ini_text::LineEnd(bracket, end);
  const std::string_view line(bracket, static_cast<size_t>(ini_text::TrimmedEnd(bracket, lineEnd) - bracket));
  if (!ini_text::IsHeader(line)) return {lineEnd, {}, false};
  return {lineEnd, ini_text::HeaderName(line), true};
}

// The line of the "[" at bracket, the first byte of its trimmed line:
// calls visit where it is a header, and gives where the line ends; null
// where visit said to stop.
template <class Visit>
const char* VisitLine(const char* bracket, const char* end, Visit& visit) {
  const char* const lineEnd = PlainHeaderEnd(bracket, end);
  if (lineEnd != nullptr) [[likely]]
    return visit(bracket, std::string_view(bracket + 1, static_cast<size_t>(lineEnd - bracket - 2)))
               ? lineEnd
               : nullptr;
  const HeaderLine line = ReadHeaderLine(bracket, end);
  return line.isHeader && !visit(bracket, line.name) ? nullptr : line.lineEnd;
}

// Every header line from p on: every header begins with the first "[" of
// its trimmed line. Calls visit with where the header line starts and its
// name, and stops when it gives false. Where the processor compares many
// bytes at once, every "[" of 64 bytes is found in one step, and each is
// looked at apart from the others, none passed over with the rest of a
// line: one after the first of a line starts no line. The headers are then
// read side by side, where each search from a line's end would wait for
// the line before to be read. Else, and for the last bytes, memchr finds
// the next "[", and the rest of a line that starts with "[" is passed over.
template <class Visit>
void ForEachHeader(const char* text, const char* p, const char* end, Visit visit) {
  if constexpr (base::kSearchBy64) {
    for (; end - p >= 64; p += 64) {
      for (uint64_t brackets = base::BytesEqualBits(p, '['); brackets != 0; brackets &= brackets - 1) {
        const char* const bracket = p + std::countr_zero(brackets);
        if (StartsLine(text, bracket) && VisitLine(bracket, end, visit) == nullptr) return;
      }
    }
  }
  while (p < end) {
    const char* const bracket = static_cast<const char*>(std::memchr(p, '[', static_cast<size_t>(end - p)));
    if (bracket == nullptr) return;
    if (!StartsLine(text, bracket)) {
      p = bracket + 1;
      continue;
    }
    p = VisitLine(bracket, end, visit);
    if (p == nullptr) return;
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
  const char* const end = text + length;
  const char* const rest = Gather(ExpectedSections(length));
  if (rest == end) {
    if (!entries_.empty()) {
      MakeSlots(entries_.size(), length);
      PlaceGathered();
      inFileOrder_ = true;
    }
    return;
  }
  BecomeDense();
  constexpr size_t kBehind = 32;
  Entry pending[kBehind];
  size_t found = 0;
  ForEachHeader(text, rest, end, [&](const char* header, std::string_view name) {
    const Entry entry = EntryFor(header, name);
    if (found >= kBehind) {
      if (entries_.size() == capacity_) Grow(header, kBehind);
      Add(pending[found % kBehind]);
    }
    pending[found % kBehind] = entry;
    base::PrefetchForReading(&slots_[FirstSlot(HashOf(entry))]);
    ++found;
    return true;
  });
  for (size_t i = found > kBehind ? found - kBehind : 0; i < found; ++i) {
    if (entries_.size() == capacity_) Grow(end, found - i);
    Add(pending[i % kBehind]);
  }
}

// The entries of the headers in file order, up to the expected count;
// gives where the scan stopped: the text's end, or the header one past
// that count. The entries are made room for a stretch at a time, and
// written where that room is, with nothing else to check for each.
const char* SectionIndex::Gather(size_t expected) {
  const char* stop = text_ + length_;
  Entry* entries = nullptr;
  size_t count = 0, room = 0;
  ForEachHeader(text_, text_, stop, [&](const char* header, std::string_view name) {
    if (count == room) [[unlikely]] {
      if (count == expected) {
        stop = header;
        return false;
      }
      if (count == 0) {
        entries_.reserve(expected);
        platform::PreferLargePages(entries_.data(), expected * sizeof(Entry));
      }
      ProvideEntries();
      room = std::min(entriesProvided_, expected);
      entries_.resize(room);
      entries = entries_.data();
    }
    entries[count++] = EntryFor(header, name);
    return true;
  });
  entries_.resize(count);
  return stop;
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
// slot of the earlier, which is marked as followed by a later one of its
// name. The probe passes over slots of other tags by itself. An entry that
// meets a slot of its tag, mostly of another name of the same hash, is
// placed after the ones around it, a batch at a time (PlaceMet), where the
// names to compare are asked for from memory side by side: each would
// otherwise wait for two names from anywhere in the text. Slots only fill,
// so that a later entry of the name meets the same slot first and is put
// off too: the entries of a name are still placed in file order. What the
// loop reads of the index is held apart, as the compiler cannot tell that a
// slot written is none of it.
void SectionIndex::PlaceGathered() {
  constexpr size_t kAhead = 32;
  const Entry* const entries = entries_.data();
  const size_t count = entries_.size();
  uint32_t* const slots = &slots_[0];
  const size_t slotCount = slots_.size();
  const int indexBits = indexBits_;
  const uint32_t indexMask = indexMask_;
  const auto firstSlot = [slotCount](uint32_t hash) {
    return static_cast<size_t>((uint64_t{hash} * slotCount) >> kHashBits);
  };
  // Slots of up to 1 MiB mostly stay in the cache as they are filled; only
  // more are asked for ahead.
  const size_t ahead = slotCount > (size_t{1} << 18) ? kAhead : count;
  Met met[kMetBatch];
  size_t metCount = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i + ahead < count) base::PrefetchForReading(&slots[firstSlot(HashOf(entries[i + ahead]))]);
    const uint32_t hash = HashOf(entries[i]);
    const uint32_t tag = static_cast<uint32_t>(uint64_t{hash} << indexBits);
    size_t at = firstSlot(hash);
    uint32_t held;
    while ((held = slots[at]) != 0 && (held & ~indexMask) != tag) at = at + 1 == slotCount ? 0 : at + 1;
    if (held != 0) [[unlikely]] {
      met[metCount++] = {i, at, entries[i]};
      if (metCount == kMetBatch) {
        PlaceMet(met, metCount);
        metCount = 0;
      }
      continue;
    }
    slots[at] = static_cast<uint32_t>(i + 1) | tag;
  }
  PlaceMet(met, metCount);
}

// The entries that met a slot of their tag, in file order, each from that
// slot on. The entries held in those slots and both names are asked for
// some entries ahead, the names of the held ones once their entries came.
ORV_NOINLINE void SectionIndex::PlaceMet(const Met* met, size_t count) {
  constexpr size_t kEntriesAhead = 8, kNamesAhead = 4;
  const auto heldEntry = [&](size_t j) -> const Entry& { return entries_[SlotEntry(slots_[met[j].at])]; };
  for (size_t j = 0; j < count; ++j) {
    if (j + kEntriesAhead < count) {
      base::PrefetchForReading(&heldEntry(j + kEntriesAhead));
      base::PrefetchForReading(text_ + OffsetOf(met[j + kEntriesAhead].entry));
    }
    if (j + kNamesAhead < count) base::PrefetchForReading(text_ + OffsetOf(heldEntry(j + kNamesAhead)));
    const size_t at = SlotOfGathered(met[j].entry, met[j].at);
    if (slots_[at] != 0) entries_[SlotEntry(slots_[at])] |= kNameFollows;
    slots_[at] = SlotFor(met[j].index, HashOf(met[j].entry));
  }
}

// The slot of the gathered entry from the slot at on, which holds its tag:
// the one of an earlier entry of its name, else the first empty one.
size_t SectionIndex::SlotOfGathered(Entry entry, size_t at) const {
  const uint32_t tag = TagOf(HashOf(entry));
  for (;; at = NextSlot(at)) {
    const uint32_t held = slots_[at];
    if (held == 0 || (SlotTag(held) == tag && IsSameName(entries_[SlotEntry(held)], entry))) return at;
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
  ForEachHeader(text_, from, text_ + length_, [&](const char*, std::string_view) {
    ++toCome;
    return true;
  });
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

// Out of line: seldom called, it would take the registers of the loops
// that place the entries.
ORV_NOINLINE bool SectionIndex::IsSameName(Entry a, Entry b) const {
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

std::vector<std::string_view> SectionIndex::NamesInFileOrder() const {
  std::vector<std::string_view> names;
  ForEachHeader(text_, text_, text_ + length_, [&](const char*, std::string_view name) {
    names.push_back(name);
    return true;
  });
  return names;
}

}  // namespace orv
