#include "cli/ChunkText.h"

#include <optional>

#include "lookalike/Words.h"

namespace cli {

void ChunkText::Read(const TextReader& reader, bool onlyLinesThatMayMix) {
  bytes_ = reader.Bytes();
  encoding_ = &reader.TextEncoding();
  text_.clear();
  starts_.clear();
  if (!onlyLinesThatMayMix || !encoding_->IsUtf8()) {
    Append(reader, 0, bytes_.size());
  } else {
    std::size_t from = 0;
    while (const std::optional<lookalike::ByteSpan> line =
               lookalike::NextLineThatMayMix(bytes_, from)) {
      Append(reader, line->begin, line->end);
      text_ += u'\n';
      from = line->end;
    }
  }
  stretch_ = 0;
  at_ = starts_.empty() ? Start{0, 0} : starts_.front();
}

void ChunkText::Append(const TextReader& reader, std::size_t begin, std::size_t end) {
  starts_.push_back({begin, text_.size()});
  reader.AppendDecoded(begin, end, text_);
}

std::size_t ChunkText::ByteOf(std::size_t unit) {
  while (stretch_ + 1 < starts_.size() && starts_[stretch_ + 1].unit <= unit) {
    at_ = starts_[++stretch_];
  }
  at_.byte = encoding_->ByteOfUnit(bytes_, at_.byte, at_.unit, unit);
  at_.unit = unit;
  return at_.byte;
}

}  // namespace cli
