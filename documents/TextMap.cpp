#include "documents/TextMap.h"

namespace documents {

void TextMap::Add(char32_t c, Form form, std::uint32_t part, std::size_t byte, std::size_t bytes) {
  std::size_t at = text_.size();
  AppendUtf16(c, text_);
  auto units = static_cast<std::uint32_t>(text_.size() - at);
  collapsed_ = false;
  if (!pieces_.empty()) {
    Piece& last = pieces_.back();
    bool continues = form == Form::Literal && last.form == Form::Literal && last.part == part &&
                     last.byte + last.bytes == byte && last.text + last.units == at;
    if (continues) {
      last.units += units;
      last.bytes += static_cast<std::uint32_t>(bytes);
      return;
    }
  }
  if (form == Form::Fixed && bytes == 0 && !pieces_.empty() && pieces_.back().form == Form::Fixed &&
      pieces_.back().bytes == 0 && pieces_.back().text + pieces_.back().units == at) {
    pieces_.back().units += units;
    return;
  }
  pieces_.push_back({at, byte, units, static_cast<std::uint32_t>(bytes), part, form});
}

void TextMap::AddCollapsedSpace() {
  if (text_.size() == lineStart_ || collapsed_) return;
  AddMade(' ');
  collapsed_ = true;
}

void TextMap::EndLine(bool always) {
  if (collapsed_) {
    text_.pop_back();
    if (--pieces_.back().units == 0) pieces_.pop_back();
    collapsed_ = false;
  }
  if (text_.size() > lineStart_ || always) {
    AddMade('\n');
  }
  lineStart_ = text_.size();
  for (TextMap& aside : pendingAsides_) Flush(aside);
  pendingAsides_.clear();
}

void TextMap::AddAside(TextMap aside) {
  aside.EndLine(false);
  if (text_.size() == lineStart_) {
    Flush(aside);
  } else {
    pendingAsides_.push_back(std::move(aside));
  }
}

void TextMap::Append(TextMap&& other) {
  other.EndLine(false);
  Flush(other);
}

void TextMap::Flush(TextMap& aside) {
  std::size_t offset = text_.size();
  text_ += aside.text_;
  for (Piece piece : aside.pieces_) {
    piece.text += offset;
    pieces_.push_back(piece);
  }
  lineStart_ = text_.size();
}

}  // namespace documents
