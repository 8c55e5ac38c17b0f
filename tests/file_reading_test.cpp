#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() % 7 == 0 ? 0 : rng());
  return bytes;
}

// Files of one stretch and of several, and sizes beside the stretch
// boundaries: what arrives grows until it is the whole file, and the
// buffer handed over at the end is the one the bytes came into.
TEST(FileReading, BytesArriveUntilTheWholeFileHas) {
  constexpr size_t kMiB = size_t{1} << 20;
  const size_t sizes[] = {1, 4095, kMiB - 1, kMiB, kMiB + 1, 2 * kMiB + 7, 5 * kMiB + kMiB / 2};
  testing::TempDir dir;
  for (const size_t size : sizes) {
    const std::string content = RandomBytes(size, static_cast<unsigned>(size));
    testing::WriteFile(dir.File("text"), content);
    platform::FileReading reading(dir.File("text"));
    ASSERT_EQ(reading.Size(), size);
    size_t have = 0;
    for (;;) {
      const size_t now = reading.Await(have);
      ASSERT_GE(now, have) << size;
      ASSERT_LE(now, size);
      if (now == have) break;
      ASSERT_EQ(std::string(reading.Bytes() + have, now - have), content.substr(have, now - have)) << size;
      have = now;
    }
    EXPECT_EQ(have, size);
    const char* const bytes = reading.Bytes();
    const platform::FileText text = reading.Finish();
    EXPECT_EQ(text.error, 0) << size;
    EXPECT_EQ(text.size, size);
    EXPECT_EQ(text.bytes.get(), bytes) << size;
    ASSERT_EQ(std::string(text.bytes.get(), text.size), content) << size;
  }
}

TEST(FileReading, NothingArrivesFromAFileNotThereOrEmpty) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("empty"), "");
  const struct {
    const char* name;
    bool error;
  } cases[] = {{"missing", true}, {"empty", false}};
  for (const auto& c : cases) {
    platform::FileReading reading(dir.File(c.name));
    EXPECT_EQ(reading.Size(), 0u) << c.name;
    EXPECT_EQ(reading.Await(0), 0u) << c.name;
    const platform::FileText text = reading.Finish();
    EXPECT_EQ(text.error != 0, c.error) << c.name;
    EXPECT_EQ(text.size, 0u) << c.name;
    EXPECT_EQ(text.bytes, nullptr) << c.name;
  }
}

// A reading left before its end, at once or part way, is waited for: the
// buffer it fills is not released under it.
TEST(FileReading, AReadingLeftUnfinishedEndsCleanly) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("text"), RandomBytes(9 << 20, 5));
  for (const size_t wait : {size_t{0}, size_t{1}, size_t{3} << 20}) {
    platform::FileReading reading(dir.File("text"));
    size_t have = 0;
    while (have < wait) have = reading.Await(have);
  }
  platform::FileReading reading(dir.File("text"));
  EXPECT_EQ(reading.Finish().size, size_t{9} << 20);
}

}  // namespace
}  // namespace orv
