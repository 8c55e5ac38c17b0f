#include <algorithm>

#include "base/compiler.h"
#include "settings/section_index.h"

namespace orv {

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

std::optional<size_t> SectionIndex::FindNear(size_t previous, size_t stride, std::string_view name,
                                             uint32_t hash, const char*& headerEnd) const {
  if (!inFileOrder_) return std::nullopt;
  const size_t last = std::min(entries_.size(), previous + 1 + kNear);
  const Entry sought = Entry{hash} << kOffsetBits;
  // Where a later header of the name follows, that one counts. The
  // sections asked for next mostly lie as far on again each: the header
  // and first lines of the one after next, and of the entries beside it,
  // where the step was one more or less, are fetched from memory while
  // this one is read and written, and the entries of the one after that:
  // with the series written in between, memory asked for a month ahead
  // comes too late.
  const auto found = [&](size_t at) -> std::optional<size_t> {
    const size_t step = at - previous;
    const size_t afterNext = at + 2 * step;
    if (afterNext + 1 < entries_.size()) {
      const char* const header = text_ + OffsetOf(entries_[afterNext]);
      const char* const beyond = text_ + OffsetOf(entries_[afterNext + 1]);
      base::PrefetchForReading(text_ + OffsetOf(entries_[afterNext - 1]));
      base::PrefetchForReading(header);
      base::PrefetchForReading(header + 64);
      base::PrefetchForReading(beyond);
      base::PrefetchForReading(beyond + 64);
    }
    const size_t third = afterNext + step;
    if (third + 1 < entries_.size()) {
      base::PrefetchForReading(&entries_[third - 1]);
      base::PrefetchForReading(&entries_[third + 1]);
    }
    return (entries_[at] & kNameFollows) ? std::nullopt : std::optional(at);
  };
  const auto named = [&](size_t at) {
    return ((entries_[at] ^ sought) & kHashField) == 0 && IsNamed(OffsetOf(entries_[at]), name, headerEnd);
  };
  for (const size_t at : {previous + stride, previous + stride + 1, previous + stride - 1}) {
    if (at > previous && at < last && named(at)) return found(at);
  }
  for (size_t at = previous + 1; at < last; ++at) {
    if (named(at)) return found(at);
  }
  return std::nullopt;
}

bool SectionIndex::IsNamedWhereWritten(size_t offset, std::string_view name) const {
  return capitals_.Same(NameAt(offset), name);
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
