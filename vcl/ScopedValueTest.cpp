#include "vcl/ScopedValue.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vcl::ScopedValue;

// An inner guard of the same variable gives back what the outer one set, not a fixed value.
TEST(ScopedValue, NestedGuardsRestoreWhatEachFound) {
  bool flag = false;
  {
    const ScopedValue outer(flag, true);
    {
      const ScopedValue inner(flag, true);
      EXPECT_TRUE(flag);
    }
    EXPECT_TRUE(flag);
    {
      const ScopedValue lowered(flag, false);
      EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(flag);
  }
  EXPECT_FALSE(flag);
}

TEST(ScopedValue, RestoresOnAnException) {
  int depth = 1;
  EXPECT_THROW(
      {
        const ScopedValue deeper(depth, 2);
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(depth, 1);
}

}  // namespace
