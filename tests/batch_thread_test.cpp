#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace orv {
namespace {

// Batches are done in the order handed over, each with what it was filled
// with, however many there are in turn; Drain and the end wait for them.
TEST(BatchThread, DoesEveryBatchInTurn) {
  for (const size_t batches : {size_t{1}, size_t{2}, size_t{4}}) {
    struct Context {
      std::vector<int> filled;
      std::vector<int> done;
    } context{std::vector<int>(batches), {}};
    const auto work = [](void* c, size_t batch) {
      auto& self = *static_cast<Context*>(c);
      self.done.push_back(self.filled[batch]);
    };
    std::vector<int> expected;
    {
      platform::BatchThread thread(work, &context, batches);
      size_t batch = 0;
      for (int i = 0; i < 1000; ++i) {
        context.filled[batch] = i;
        expected.push_back(i);
        batch = thread.Hand(batch);
        ASSERT_LT(batch, batches);
        if (i == 500) {
          thread.Drain();
          ASSERT_EQ(context.done, expected) << batches;
        }
      }
    }
    EXPECT_EQ(context.done, expected) << batches;
  }
}

}  // namespace
}  // namespace orv
