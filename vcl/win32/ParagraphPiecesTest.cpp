#include "vcl/win32/ParagraphPieces.h"

#include <gtest/gtest.h>

namespace vcl::win32 {
namespace {

using native::ColourRun;

std::vector<ContentPiece> AllPieces(std::u16string_view content, const std::vector<ColourRun>& runs,
                                    int pieceLength) {
  ParagraphPieces pieces(content, runs, pieceLength);
  std::vector<ContentPiece> all;
  while (std::optional<ContentPiece> piece = pieces.Next()) all.push_back(*piece);
  return all;
}

struct Bounds {
  int start;
  int end;
  bool operator==(const Bounds&) const = default;
};

std::vector<Bounds> BoundsOf(const std::vector<ContentPiece>& pieces) {
  std::vector<Bounds> bounds;
  for (const ContentPiece& piece : pieces) bounds.push_back({piece.start, piece.end});
  return bounds;
}

// Each piece is at least the length asked for and ends after a paragraph break, or with the
// content; together they are the content, once.
TEST(ParagraphPieces, PiecesEndWithTheirParagraphsAndCoverTheContentOnce) {
  const struct {
    const char* name;
    std::u16string_view content;
    int pieceLength;
    std::vector<Bounds> pieces;
  } cases[] = {
      {"empty", u"", 4, {{0, 0}}},
      {"shorter than a piece", u"ab\rc", 8, {{0, 4}}},
      {"a break just at the length", u"abc\rdef\rg", 4, {{0, 4}, {4, 8}, {8, 9}}},
      {"a paragraph longer than a piece", u"abcdefg\rh", 2, {{0, 8}, {8, 9}}},
      {"no break at all", u"abcdef", 2, {{0, 6}}},
      {"a break last", u"ab\r", 1, {{0, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoundsOf(AllPieces(c.content, {}, c.pieceLength)), c.pieces);
  }
}

// A run across a piece's end is cut in two, each part in its piece's own positions.
TEST(ParagraphPieces, RunsAreCutAtPieceEndsAndCountedFromEachPieceStart) {
  const std::vector<ColourRun> runs = {
      {0, 1, clRed}, {1, 6, clWindowText}, {6, 7, clRed}, {7, 9, clWindowText}};
  const std::vector<ContentPiece> pieces = AllPieces(u"ab\rcd\ref\rg", runs, 3);
  ASSERT_EQ(BoundsOf(pieces), (std::vector<Bounds>{{0, 3}, {3, 6}, {6, 9}, {9, 10}}));
  EXPECT_EQ(pieces[0].runs, (std::vector<ColourRun>{{0, 1, clRed}, {1, 3, clWindowText}}));
  EXPECT_EQ(pieces[1].runs, (std::vector<ColourRun>{{0, 3, clWindowText}}));
  EXPECT_EQ(pieces[2].runs, (std::vector<ColourRun>{{0, 1, clRed}, {1, 3, clWindowText}}));
  EXPECT_TRUE(pieces[3].runs.empty());
}

}  // namespace
}  // namespace vcl::win32
