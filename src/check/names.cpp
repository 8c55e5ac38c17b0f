/*
 * Compares names without regard to case and keeps a hash table of them. SimilarName works on
 * capital copies, while SameName and the hash of NameIndex both go through the platform's
 * orv::CapitalForm; they must share it, or equal names could start their search at different
 * slots. SlotOf does that search for Set, Find and Grow alike.
 */
#include "check/names.h"

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "settings/capital_form.h"

namespace orv::check {

std::string CapitalForm(std::string_view name) {
  std::string capitals(name);
  for (char& c : capitals) c = static_cast<char>(platform::UpperCase(static_cast<unsigned char>(c)));
  return capitals;
}

bool SameName(std::string_view a, std::string_view b) { return ::orv::CapitalForm::Platform().Same(a, b); }

bool SimilarName(std::string_view a, std::string_view b) {
  // Longer names are no slip of the pen; this also bounds the work.
  constexpr size_t kLongest = 64;
  if (a.empty() || b.empty() || a.size() > kLongest || b.size() > kLongest) return false;
  const std::string x = CapitalForm(a), y = CapitalForm(b);
  if (x == y) return false;
  const std::string& shorter = x.size() < y.size() ? x : y;
  const std::string& longer = x.size() < y.size() ? y : x;
  // One name inside the other counts at any distance: TEIL and SOZIALANTEIL are similar though
  // eight letters apart.
  if (shorter.size() >= 3 && longer.find(shorter) != std::string::npos) return true;
  // Edit distance, one row at a time.
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      // row[j] still belongs to the row before and is the diagonal of the next column, so it is
      // saved before it is overwritten.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()] <= 2;
}

bool IsRegularMonthKey(std::string_view key) {
  if (key.size() != 6 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int month = (key[4] - '0') * 10 + (key[5] - '0');
  return month >= 1 && month <= 12;
}

namespace {

uint64_t CapitalHash(std::string_view name) {
  const ::orv::CapitalForm& capitals = ::orv::CapitalForm::Platform();
  uint64_t hash = 1469598103934665603u;
  for (const char c : name) hash = (hash ^ capitals.Upper(c)) * 1099511628211u;
  // The low bits of that depend on the low bits of the characters alone;
  // mixed, every bit depends on every character.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  return hash;
}

}  // namespace

NameIndex::NameIndex(size_t expected) {
  // The size stays a power of two, doubled in Grow too, because SlotOf masks the hash with size -
  // 1.
  size_t size = 16;
  while (size < 2 * expected) size *= 2;
  slots_.resize(size);
}

// Steps on from the hashed slot until the name or a free slot turns up. The loop ends because Set
// keeps at least half of the slots free.
size_t NameIndex::SlotOf(std::string_view name) const {
  const size_t mask = slots_.size() - 1;
  for (auto at = static_cast<size_t>(CapitalHash(name) & mask);; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number == kNone || SameName(slot.name, name)) return at;
  }
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.number != kNone) slots_[SlotOf(slot.name)] = slot;
  }
}

uint32_t NameIndex::Set(std::string_view name, uint32_t number) {
  // Growing replaces the slots, so it comes before the reference below is taken. With 16 slots the
  // ninth name makes 18 > 16 and doubles them.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(name)];
  const uint32_t before = slot.number;
  if (before == kNone) {
    ++used_;
    slot.name = name;
  }
  // The number must not be kNone, which marks a slot as free.
  slot.number = number;
  return before;
}

uint32_t NameIndex::Find(std::string_view name) const { return slots_[SlotOf(name)].number; }

}  // namespace orv::check
