#include "series/series_file.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "platform/platform.h"
#include "series/digits.h"
#include "series/format_real.h"
#include "series/io_check.h"
#include "series/short_real.h"

namespace orv {
namespace {

constexpr int32_t kFileNotOpen = 103;

// Once a write to the file has failed, nothing more reaches it: a later
// block would follow the lost one directly and splice two lines together.
// Every later write fails with the first one's code.
int32_t WriteOut(SeriesFile& file, const char* data, size_t count) {
  if (file.writeFailure == 0) file.writeFailure = platform::WriteBlock(file.handle, data, count);
  return file.writeFailure;
}

// The bytes of a line with a counter of the given digits.
constexpr size_t LineLength(size_t digits) { return digits + 3 + kSeriesRealWidth + 2; }  // at most 38

// The bytes from beyond the block, fewer than 38, to its front; a fixed
// length copies them in a few moves, and it stays in the buffer, as the
// line ended at most 165 bytes in.
void MoveToFront(SeriesFile& file, size_t from) {
  static_assert(sizeof file.buffer >= kSeriesBufferSize - 1 + 38 + 48);
  std::memcpy(file.buffer, file.buffer + from, 48);
}

// The write of the full block failed: the block is lost, and with it the
// rest of the piece of the line being placed; the line's later pieces
// stay.
[[gnu::noinline]] void LoseFullBlock(SeriesFile& file, size_t digits) {
  PendingIOCode = file.writeFailure;
  const size_t length = LineLength(digits);
  const size_t start = file.count - length;
  size_t kept = kSeriesBufferSize - start;
  for (const size_t pieceEnd : {digits, digits + 3, digits + 3 + kSeriesRealWidth, length}) {
    if (pieceEnd >= kept) {
      kept = pieceEnd;
      break;
    }
  }
  file.count = length - kept;
  MoveToFront(file, start + kept);
}

// The block is full: it is written, and the bytes of the line just counted
// from beyond it start the next one. Out of line, so that a line that stays
// in the block keeps few registers.
[[gnu::noinline]] void WriteFullBlock(SeriesFile& file, size_t digits) {
  if (WriteOut(file, file.buffer, kSeriesBufferSize) != 0) [[unlikely]] {
    LoseFullBlock(file, digits);
    return;
  }
  file.count -= kSeriesBufferSize;
  MoveToFront(file, kSeriesBufferSize);
}

}  // namespace

SeriesFile::~SeriesFile() {
  if (!open) return;
  if (count > 0) WriteOut(*this, buffer, count);
  platform::CloseWriteHandle(handle);
}

void CreateSeriesFile(SeriesFile& file, const std::string& name) {
  file.name = name;
  platform::WriteHandle handle;
  const int32_t code = platform::CreateForWriting(name, handle);
  if (code != 0) {
    PendingIOCode = code;
    return;
  }
  file.handle = handle;
  file.open = true;
  file.writeFailure = 0;
  file.count = 0;
}

SeriesCounter SeriesCounterOf(int32_t counter) {
  SeriesCounter text;
  char* const out = text.digits;
  text.size = counter >= 0 ? WriteWholeNumber(out, static_cast<uint32_t>(counter))
                           : static_cast<size_t>(std::to_chars(out, out + 11, counter).ptr - out);
  std::memset(out + text.size, ' ', sizeof text.digits - text.size);
  return text;
}

namespace {

// A line of a value the short path leaves to the extended steps, written
// anew over what it wrote. Out of line, so that the common line needs no
// call of its own.
[[gnu::noinline]] void WriteLineOfExtendedSteps(SeriesFile& file, const SeriesCounter& counter,
                                                double value) {
  const size_t digits = counter.size;
  char* const line = file.buffer + file.count - LineLength(digits);
  FormatSeriesRealAt(value, line + digits + 3);
  std::memcpy(line + digits + 3 + kSeriesRealWidth, "\r\n", 2);
  if (file.count >= kSeriesBufferSize) WriteFullBlock(file, digits);
}

}  // namespace

void WriteSeriesLine(SeriesFile& file, const SeriesCounter& counter, double value) {
  if (!file.open) [[unlikely]] {
    PendingIOCode = kFileNotOpen;
    return;
  }
  const size_t start = file.count;
  const size_t digits = counter.size;
  char* const line = file.buffer + start;
  // All sixteen bytes, in one or two moves: the digits and the blanks
  // after them, the first of the number's included; the number's text
  // covers those past it.
  std::memcpy(line, counter.digits, sizeof counter.digits);
  // Counted first: what stays in registers while the number is formed is
  // only what forms it.
  file.count = start + LineLength(digits);
  if (!detail::FormatShort<true>(std::bit_cast<uint64_t>(value), line + digits + 3)) [[unlikely]] {
    WriteLineOfExtendedSteps(file, counter, value);
    return;
  }
  if (file.count >= kSeriesBufferSize) [[unlikely]]
    WriteFullBlock(file, counter.size);
}

void CloseSeriesFile(SeriesFile& file) {
  if (!file.open) {
    PendingIOCode = kFileNotOpen;
    return;
  }
  if (file.count > 0) {
    const size_t count = file.count;
    file.count = 0;
    const int32_t code = WriteOut(file, file.buffer, count);
    if (code != 0) {
      PendingIOCode = code;
      return;  // stays open
    }
  }
  file.open = false;
  const int32_t code = platform::CloseWriteHandle(file.handle);
  file.handle = {};
  if (code != 0) PendingIOCode = code;
}

}  // namespace orv
