#include "series/series_file.h"

#include <charconv>
#include <cstring>

#include "platform/platform.h"
#include "series/format_real.h"
#include "series/io_check.h"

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

// Places one piece of a line; a full buffer goes out as one block. When
// that write fails the block is lost and the rest of the piece is dropped.
void Put(SeriesFile& file, const char* piece, size_t length) {
  while (length > 0) {
    const size_t room = kSeriesBufferSize - file.count;
    const size_t take = length < room ? length : room;
    std::memcpy(file.buffer + file.count, piece, take);
    file.count += take;
    piece += take;
    length -= take;
    if (file.count == kSeriesBufferSize) {
      file.count = 0;
      const int32_t code = WriteOut(file, file.buffer, kSeriesBufferSize);
      if (code != 0) {
        PendingIOCode = code;
        return;
      }
    }
  }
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

void WriteSeriesLine(SeriesFile& file, int32_t counter, double value) {
  if (!file.open) {
    PendingIOCode = kFileNotOpen;
    return;
  }
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, counter).ptr;
  const auto length = static_cast<size_t>(end - digits);
  char real[kSeriesRealWidth];
  FormatSeriesReal(value, real);
  // Mostly the line fits with room to spare, and no block write can come
  // between its pieces.
  if (file.count + length + 3 + kSeriesRealWidth + 2 < kSeriesBufferSize) {
    char* out = file.buffer + file.count;
    std::memcpy(out, digits, length);
    std::memcpy(out + length, "   ", 3);
    std::memcpy(out + length + 3, real, kSeriesRealWidth);
    std::memcpy(out + length + 3 + kSeriesRealWidth, "\r\n", 2);
    file.count += length + 3 + kSeriesRealWidth + 2;
    return;
  }
  Put(file, digits, length);
  Put(file, "   ", 3);
  Put(file, real, kSeriesRealWidth);
  Put(file, "\r\n", 2);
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
