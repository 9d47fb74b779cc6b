#include "vcl/ContentPositions.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

using native::CharacterReplacement;
using native::ColourRun;

// Six characters: the second widened to two, the fourth and fifth removed.
const std::vector<CharacterReplacement> kReplacements = {{1, u"ab"}, {3, u""}, {4, u""}};

TEST(Moved, APositionMovesWithTheReplacementsBeforeItOnly) {
  const struct {
    int position;
    int moved;
  } cases[] = {
      {0, 0},  // before every replacement
      {1, 1},  // at a replaced character: before it
      {2, 3},  // after the widened one
      {3, 4},  // at a removed one
      {4, 4},  // after one removed, at the next
      {5, 4},  // after both
      {6, 5},  // the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(Moved(c.position, kReplacements), c.moved);
  }
  EXPECT_EQ(Moved(3, {}), 3);
}

TEST(Covering, GapsTakeTheAutomaticColourAndRunsKeepTheirs) {
  const struct {
    const char* name;
    std::vector<ColourRun> runs;
    int start;
    int end;
    std::vector<ColourRun> covered;
  } cases[] = {
      {"empty", {}, 0, 0, {}},
      {"no runs", {}, 0, 4, {{0, 4, clWindowText}}},
      {"gaps around and between",
       {{1, 2, clRed}, {3, 4, clRed}},
       0,
       6,
       {{0, 1, clWindowText},
        {1, 2, clRed},
        {2, 3, clWindowText},
        {3, 4, clRed},
        {4, 6, clWindowText}}},
      {"runs touching and at both ends",
       {{0, 2, clRed}, {2, 3, clWindowText}, {3, 5, clRed}},
       0,
       5,
       {{0, 2, clRed}, {2, 3, clWindowText}, {3, 5, clRed}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Covering(c.runs, c.start, c.end), c.covered);
  }
}

}  // namespace
}  // namespace vcl
