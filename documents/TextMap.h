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
// characters written literally, one after another, or a single character reference.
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
  // A character read from the source, or made by the markup (a tab, a space) when bytes is 0.
  void Add(char32_t c, Form form, std::uint32_t part, std::size_t byte, std::size_t bytes);
  void AddMade(char32_t c) { Add(c, Form::Fixed, 0, 0, 0); }
  // A space between words as HTML and OpenDocument read white space: none at a line's start or
  // after another.
  void AddCollapsedSpace();
  // Ends the line; an empty one too when always.
  void EndLine(bool always);
  // The aside's lines, after the line that is open now (or here if none is).
  void AddAside(TextMap aside);
  // Appends another map's text (ended lines) here.
  void Append(TextMap&& other);

  const std::u16string& Text() const { return text_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }

 private:
  void Flush(TextMap& aside);

  std::u16string text_;
  std::vector<Piece> pieces_;
  std::size_t lineStart_ = 0;
  bool collapsed_ = false;  // the last character is a collapsed space
  std::vector<TextMap> pendingAsides_;
};

}  // namespace documents
