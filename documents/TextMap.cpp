/*
 * Builds a UTF-16 text and, beside it, the pieces that tell which source bytes its stretches came
 * from. Characters go to an open line until EndLine closes it; asides met meanwhile wait in
 * pendingAsides_, and Flush then copies them in with their pieces shifted. Shadows add pieces but
 * no text, so the text they repeat has to be here first.
 */
#include "documents/TextMap.h"

namespace documents {

void TextMap::Reserve(std::size_t partBytes) {
  text_.reserve(partBytes);
  pieces_.reserve(partBytes / 16);
}

void TextMap::Add(char32_t c, Form form, std::uint32_t part, std::size_t byte, std::size_t bytes) {
  std::size_t at = text_.size();
  AppendUtf16(c, text_);
  collapsed_ = false;
  // What can never be written back needs no piece: the text a piece leaves out stays.
  if (form == Form::Fixed) return;
  // The units are measured from the text's growth, since a character above U+FFFF takes two.
  AddPiece({at, byte, static_cast<std::uint32_t>(text_.size() - at),
            static_cast<std::uint32_t>(bytes), part, form});
}

void TextMap::AddLiteralUtf8(std::string_view utf8, std::uint32_t part, std::size_t byte) {
  std::size_t at = text_.size();
  text_.reserve(at + utf8.size());
  for (std::string_view rest = utf8; !rest.empty();) {
    auto lead = static_cast<unsigned char>(rest.front());
    if (lead < 0x80) {
      text_ += static_cast<char16_t>(lead);
      rest.remove_prefix(1);
    } else if (auto c = NextUtf8(rest)) {
      AppendUtf16(*c, text_);
    } else {
      break;
    }
  }
  collapsed_ = false;
  AddPiece({at, byte, static_cast<std::uint32_t>(text_.size() - at),
            static_cast<std::uint32_t>(utf8.size()), part, Form::Literal});
}

// A literal piece that goes on from the last one, in the text and in the same bytes, becomes
// part of it.
void TextMap::AddPiece(Piece piece) {
  if (!pieces_.empty()) {
    Piece& last = pieces_.back();
    if (piece.form == Form::Literal && last.form == Form::Literal && last.part == piece.part &&
        last.byte + last.bytes == piece.byte && last.text + last.units == piece.text) {
      // Units 0 to 3 from bytes 10 to 16, then units 3 to 5 from bytes 16 to 20, become one piece
      // of 5 units and 10 bytes.
      last.units += piece.units;
      last.bytes += piece.bytes;
      return;
    }
  }
  pieces_.push_back(piece);
}

void TextMap::AddCollapsedSpace() {
  if (text_.size() == lineStart_ || collapsed_) return;
  AddMade(' ');
  collapsed_ = true;
}

void TextMap::EndLine(bool always) {
  if (collapsed_) {
    text_.pop_back();  // a made space, which has no piece
    collapsed_ = false;
  }
  if (text_.size() > lineStart_ || always) {
    AddMade('\n');
  }
  lineStart_ = text_.size();
  // Cleared before the pending asides are flushed, because Flush records them here for shadows
  // that come after the line's end.
  flushedAsides_.clear();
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

void TextMap::AddShadow(TextMap shadow) {
  // Closes the copy's line as AddAside closed the aside's, so that the two texts compare equal,
  // newline included.
  shadow.EndLine(false);
  if (shadow.text_.empty()) return;
  for (auto aside = pendingAsides_.rbegin(); aside != pendingAsides_.rend(); ++aside) {
    if (aside->text_ == shadow.text_) {
      aside->AddShadowPieces(shadow, 0);
      return;
    }
  }
  for (auto [start, length] : flushedAsides_) {
    if (std::u16string_view(text_).substr(start, length) == shadow.text_) {
      AddShadowPieces(shadow, start);
      return;
    }
  }
}

void TextMap::AddShadowLines(TextMap lines) {
  lines.EndLine(false);
  std::u16string_view text = text_, shadow = lines.text_;
  for (std::size_t start = 0, end; start < shadow.size(); start = end) {
    // EndLine has left a newline at the end of any text there is, so the search finds one and the
    // loop moves on.
    end = shadow.find(u'\n', start) + 1;
    std::u16string_view line = shadow.substr(start, end - start);
    for (std::size_t at = text.find(line); at != std::u16string_view::npos;
         at = text.find(line, at + 1)) {
      // The newline in the line keeps "Part 1" from matching "Part 10"; this test keeps it from
      // matching the tail of "See Part 1".
      if (at == 0 || text[at - 1] == u'\n') {
        AddShadowPieces(lines, at, start, line.size());
        break;
      }
    }
  }
}

void TextMap::AddShadowPieces(const TextMap& shadow, std::size_t at, std::size_t from,
                              std::size_t length) {
  for (Piece piece : shadow.pieces_) {
    // Subtracting, rather than adding length to from, keeps the default length of npos from
    // overflowing.
    if (piece.text < from || piece.text - from >= length) continue;
    piece.text = piece.text - from + at;
    shadowPieces_.push_back(piece);
  }
}

void TextMap::Append(TextMap&& other) {
  other.EndLine(false);
  if (text_.empty() && shadowPieces_.empty()) {
    *this = std::move(other);
    flushedAsides_.clear();
    return;
  }
  Flush(other);
}

void TextMap::Flush(TextMap& aside) {
  std::size_t offset = text_.size();
  text_ += aside.text_;
  for (Piece piece : aside.pieces_) {
    // Piece positions count from the aside's own start: unit 3 of an aside put at 50 becomes 53.
    piece.text += offset;
    pieces_.push_back(piece);
  }
  for (Piece piece : aside.shadowPieces_) {
    piece.text += offset;
    shadowPieces_.push_back(piece);
  }
  flushedAsides_.emplace_back(offset, aside.text_.size());
  lineStart_ = text_.size();
}

}  // namespace documents
