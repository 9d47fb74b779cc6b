#include "cli/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace cli {
namespace {

// Each job's result, or what it threw, reaches its own future; jobs still queued when the
// workers end are run first.
TEST(Workers, HandsEachJobsResultOrErrorToItsFutureAndRunsAllBeforeEnding) {
  std::atomic<int> ran = 0;
  std::vector<std::future<int>> results;
  std::future<int> failed;
  {
    Workers workers(2);
    for (int i = 0; i < 100; ++i) {
      results.push_back(workers.Run([i, &ran] {
        ++ran;
        return i * i;
      }));
    }
    failed = workers.Run([]() -> int { throw std::runtime_error("job failed"); });
  }
  EXPECT_EQ(ran, 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(results[static_cast<std::size_t>(i)].get(), i * i);
  EXPECT_THROW(failed.get(), std::runtime_error);
}

}  // namespace
}  // namespace cli
