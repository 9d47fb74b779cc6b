#pragma once

// A long content goes into the rich edit control in pieces of whole paragraphs, each a rich
// text document of its own made just before it goes in: the control takes about as long for
// them all as for the text in one piece, and the window answers between them. No window here:
// this is the cutting only.

#include <optional>
#include <string_view>
#include <vector>

#include "vcl/Native.h"

namespace vcl::win32 {

struct ContentPiece {
  int start;
  int end;
  // The runs' stretches inside the piece, in positions from its start.
  std::vector<native::ColourRun> runs;
};

class ParagraphPieces {
 public:
  static constexpr int kPieceLength = 8000;

  // The content with paragraph breaks as CR; the runs sorted and disjoint. Both must outlive
  // this.
  ParagraphPieces(std::u16string_view content, const std::vector<native::ColourRun>& runs,
                  int pieceLength = kPieceLength);

  // The next piece: at least pieceLength long, up to the end of its last paragraph, or the rest
  // of the content. Empty content is one empty piece; none once the content is done.
  std::optional<ContentPiece> Next();

 private:
  std::u16string_view content_;
  const std::vector<native::ColourRun>& runs_;
  std::vector<native::ColourRun>::const_iterator run_;
  int pieceLength_;
  int start_ = 0;
  bool started_ = false;
};

}  // namespace vcl::win32
