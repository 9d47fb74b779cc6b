#pragma once

// A document's text as it is put together from its parts, with where each stretch of it was
// read, so that a change of letters goes back into exactly the bytes they came from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/SourceText.h"

namespace documents {

// Units [text, text + units) of the text were read from bytes [byte, byte + bytes) of a part:
// characters written literally, one after another, or a single character reference. Text that
// no piece covers cannot be written back (made by the markup, or spelled by an entity).
struct Piece {
  std::size_t text = 0;
  std::size_t byte = 0;
  std::uint32_t units = 0;
  std::uint32_t bytes = 0;
  std::uint32_t part = 0;
  Form form = Form::Fixed;
};

// The text of one part or aside: paragraphs a line each; an aside (a footnote, a comment, a
// text box, an image's description) anchored inside a paragraph follows that paragraph whole,
// so that it never splits the paragraph's words.
class TextMap {
 public:
  // Room for the text of a part of that many bytes, which holds less than a unit a byte and
  // some bytes a piece: so that the text never moves as it grows.
  void Reserve(std::size_t partBytes);
  // A character read from the source, or made by the markup (a tab, a space) when bytes is 0.
  void Add(char32_t c, Form form, std::uint32_t part, std::size_t byte, std::size_t bytes);
  void AddMade(char32_t c) { Add(c, Form::Fixed, 0, 0, 0); }
  // Characters written literally in UTF-8 from byte on, none of them white space.
  void AddLiteralUtf8(std::string_view utf8, std::uint32_t part, std::size_t byte);
  // A space between words as HTML and OpenDocument read white space: none at a line's start or
  // after another.
  void AddCollapsedSpace();
  // Ends the line; an empty one too when always.
  void EndLine(bool always);
  // The aside's lines, after the line that is open now (or here if none is).
  void AddAside(TextMap aside);
  // A copy of an aside of this line kept for other readers (a drawing's fallback for older
  // programs, an image's second description): no text of its own, but where its letters are,
  // so that a fix changes them too. Matched with the aside whose text it repeats; dropped if
  // none does.
  void AddShadow(TextMap shadow);
  // The lines of a table of contents kept for other readers, each a shadow of the first line of
  // this text that it repeats.
  void AddShadowLines(TextMap lines);
  // Appends another map's text (ended lines) here.
  void Append(TextMap&& other);

  const std::u16string& Text() const { return text_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  // Where the copies of the text's stretches are, each piece at the position of the text it
  // copies.
  const std::vector<Piece>& ShadowPieces() const { return shadowPieces_; }

 private:
  void Flush(TextMap& aside);
  void AddPiece(Piece piece);
  // The shadow's pieces of units [from, from + length), to the text at at.
  void AddShadowPieces(const TextMap& shadow, std::size_t at, std::size_t from = 0,
                       std::size_t length = std::u16string::npos);

  std::u16string text_;
  std::vector<Piece> pieces_;
  std::vector<Piece> shadowPieces_;
  std::size_t lineStart_ = 0;
  bool collapsed_ = false;  // the last character is a collapsed space
  std::vector<TextMap> pendingAsides_;
  // Where the asides flushed since the line ended are, for their shadows to find them.
  std::vector<std::pair<std::size_t, std::size_t>> flushedAsides_;
};

}  // namespace documents
