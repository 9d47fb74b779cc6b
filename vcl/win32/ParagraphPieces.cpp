#include "vcl/win32/ParagraphPieces.h"

#include <algorithm>

namespace vcl::win32 {

using native::ColourRun;

ParagraphPieces::ParagraphPieces(std::u16string_view content, const std::vector<ColourRun>& runs,
                                 int pieceLength)
    : content_(content), runs_(runs), run_(runs.begin()), pieceLength_(pieceLength) {}

std::optional<ContentPiece> ParagraphPieces::Next() {
  const auto length = static_cast<int>(content_.size());
  if (started_ && start_ >= length) return std::nullopt;
  started_ = true;
  const int start = start_;
  int end = std::min(start + pieceLength_, length);
  while (end < length && content_[static_cast<std::size_t>(end - 1)] != u'\r') ++end;
  ContentPiece piece{start, end, {}};
  for (auto r = run_; r != runs_.end() && r->start < end; ++r) {
    piece.runs.push_back(
        {std::max(r->start, start) - start, std::min(r->end, end) - start, r->color});
  }
  while (run_ != runs_.end() && run_->end <= end) ++run_;
  start_ = end;
  return piece;
}

}  // namespace vcl::win32
