#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace orv {
namespace {

// What a watcher is told of: every stretch, in order.
struct Stretches final : platform::ReadWatcher {
  std::string seen;
  std::vector<size_t> sizes;
  const char* next = nullptr;  // where the next stretch must start
  bool inOrder = true;
  void Read(const char* bytes, size_t count) override {
    if (next != nullptr && bytes != next) inOrder = false;
    next = bytes + count;
    seen.append(bytes, count);
    sizes.push_back(count);
  }
};

// A watched read tells of the file's bytes stretch by stretch, each of at
// most kWatchedStretch bytes and where it lies in the text read, all of
// them once and in order; the text read is that of an unwatched read.
TEST(ReadWholeFile, AWatcherIsToldOfEveryStretchInTurn) {
  constexpr size_t kStretch = platform::kWatchedStretch;
  testing::TempDir dir;
  for (const size_t size :
       {size_t{0}, size_t{1}, kStretch - 1, kStretch, kStretch + 1, 3 * kStretch + 12345}) {
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7919 % 251);
    testing::WriteFile(dir.File("text"), content);
    Stretches watcher;
    const platform::FileText text = platform::ReadWholeFile(dir.File("text"), &watcher);
    ASSERT_EQ(text.error, 0) << size;
    ASSERT_EQ(std::string(text.bytes.get(), text.size), content) << size;
    EXPECT_EQ(watcher.seen, content) << size;
    EXPECT_TRUE(watcher.inOrder) << size;
    if (size > 0) {
      EXPECT_EQ(watcher.next, text.bytes.get() + text.size) << size;
    }
    EXPECT_EQ(watcher.sizes.size(), (size + kStretch - 1) / kStretch) << size;
    for (const size_t stretch : watcher.sizes) EXPECT_LE(stretch, kStretch) << size;
    const platform::FileText unwatched = platform::ReadWholeFile(dir.File("text"));
    ASSERT_EQ(std::string(unwatched.bytes.get(), unwatched.size), content) << size;
  }
}

}  // namespace
}  // namespace orv
