#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace orv {
namespace {

// Asking for a buffer's pages ahead, or for large ones, changes none of its
// bytes, nor any byte around it, wherever it starts and however long it is.
TEST(ProvidePages, ChangesNoByte) {
  constexpr size_t kPage = 4096;
  const struct {
    size_t offset, size;
  } cases[] = {
      {0, 0}, {0, 1}, {0, kPage}, {1, kPage}, {kPage - 1, 2}, {7, 3 * kPage + 5}, {kPage, 5 * kPage},
  };
  std::vector<unsigned char> buffer(8 * kPage);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<unsigned char>(i * 131 + 7);
  const std::vector<unsigned char> before = buffer;
  for (const auto& c : cases) {
    platform::ProvidePages(buffer.data() + c.offset, c.size);
    ASSERT_EQ(buffer, before) << "offset " << c.offset << ", size " << c.size;
    platform::PreferLargePages(buffer.data() + c.offset, c.size);
    ASSERT_EQ(buffer, before) << "large, offset " << c.offset << ", size " << c.size;
  }
}

}  // namespace
}  // namespace orv
