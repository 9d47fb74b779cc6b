/*
 * Checks the mapping between text and content positions against tables counted by hand, then the
 * in-order walk against the direct lookup. Positions beyond both ends are included, since they are
 * clamped to the nearest valid one.
 */
#include "vcl/PositionMap.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

// Content "ab|c||d" with '|' as the paragraph break is the text "ab\r\nc\r\n\r\nd".
TEST(PositionMap, CountsEachBreakTwiceInTextAndOnceInContent) {
  const PositionMap map(u"ab|c||d", u'|');
  EXPECT_EQ(map.TextLength(), 10);
  // Text position 3 lies between CR and LF, so it falls back to 2, the end of "ab"; 8 likewise
  // gives 5.
  const std::pair<int, int> textToContent[] = {{0, 0}, {2, 2}, {3, 2}, {4, 3},  {5, 4},  {6, 4},
                                               {7, 5}, {8, 5}, {9, 6}, {10, 7}, {99, 7}, {-5, 0}};
  for (const auto& [text, content] : textToContent) {
    EXPECT_EQ(map.ToContent(text), content) << "text position " << text;
  }
  const std::pair<int, int> contentToText[] = {{0, 0}, {2, 2},  {3, 4},   {4, 5}, {5, 7},
                                               {6, 9}, {7, 10}, {50, 10}, {-1, 0}};
  for (const auto& [content, text] : contentToText) {
    EXPECT_EQ(map.ToText(content), text) << "content position " << content;
  }
}

TEST(PositionMap, PositionsInOrderMapAsEachDoesAlone) {
  const std::u16string_view contents[] = {u"ab|c||d", u"", u"||", u"|abc|"};
  for (std::size_t i = 0; i < std::size(contents); ++i) {
    SCOPED_TRACE(i);
    const PositionMap map(contents[i], u'|');
    PositionMap::InOrder inOrder(map);
    for (int position = -1; position <= map.TextLength() + 1; ++position) {
      EXPECT_EQ(inOrder.ToContent(position), map.ToContent(position))
          << "text position " << position;
      // Repeating a position must leave the walk in the same paragraph.
      EXPECT_EQ(inOrder.ToContent(position), map.ToContent(position)) << "asked twice";
    }
  }
}

TEST(PositionMap, EmptyContentAndContentOfBreaksOnly) {
  const PositionMap empty(u"", u'|');
  EXPECT_EQ(empty.TextLength(), 0);
  EXPECT_EQ(empty.ToContent(3), 0);
  EXPECT_EQ(empty.ToText(3), 0);
  const PositionMap breaks(u"||", u'|');
  EXPECT_EQ(breaks.TextLength(), 4);
  // The paragraphs start at content 0, 1 and 2, which are text 0, 2 and 4.
  EXPECT_EQ(breaks.ToContent(2), 1);
  EXPECT_EQ(breaks.ToText(2), 4);
}

}  // namespace
}  // namespace vcl
