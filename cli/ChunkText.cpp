/*
 * Decodes a chunk to UTF-16, whole or in chosen lines only, noting where each decoded stretch
 * starts so that a position in the text can be traced back to its byte.
 */
#include "cli/ChunkText.h"

#include <optional>

#include "cli/LinesThatMayMix.h"

namespace cli {

void ChunkText::Read(std::string_view bytes, const Encoding& encoding, bool onlyLinesThatMayMix) {
  bytes_ = bytes;
  encoding_ = &encoding;
  text_.clear();
  starts_.clear();
  if (!onlyLinesThatMayMix || !encoding_->IsUtf8()) {
    Append(0, bytes_.size());
  } else {
    std::size_t from = 0;
    while (const std::optional<lookalike::ByteSpan> line = NextLineThatMayMix(bytes_, from)) {
      Append(line->begin, line->end);
      text_ += u'\n';
      from = line->end;
    }
  }
  stretch_ = 0;
  at_ = starts_.empty() ? Start{0, 0} : starts_.front();
}

void ChunkText::Append(std::size_t begin, std::size_t end) {
  starts_.push_back({begin, text_.size()});
  std::size_t length = text_.size();
  // Grown by one unit per byte, then cut to the length the decoder leaves: a two-byte Cyrillic
  // letter in UTF-8 ends as one unit.
  text_.resize(length + (end - begin));
  encoding_->DecodeChecked(bytes_.substr(begin, end - begin), text_.data(), length);
  text_.resize(length);
}

std::size_t ChunkText::ByteOf(std::size_t unit) {
  // With stretches at units 0 and 10, unit 12 moves on to the second start, which jumps over the
  // bytes of the lines left out.
  while (stretch_ + 1 < starts_.size() && starts_[stretch_ + 1].unit <= unit) {
    at_ = starts_[++stretch_];
  }
  at_.byte = encoding_->ByteOfUnit(bytes_, at_.byte, at_.unit, unit);
  at_.unit = unit;
  return at_.byte;
}

}  // namespace cli
