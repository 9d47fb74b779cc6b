#pragma once

// The encoding an HTML or XHTML page is in, and its bytes as the UTF-8 that gumbo reads, with
// where each byte came from.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/CodePages.h"

namespace documents::html {

struct PageEncoding {
  NamedEncoding encoding;
  std::string label;       // as the page names it, for messages
  std::size_t markLength;  // of the byte order mark
};

// From a byte order mark or the XML declaration; none when neither says, for the page's <meta>
// to decide.
std::optional<PageEncoding> AnnouncedEncoding(std::string_view page);

// The encoding a <meta charset> or http-equiv Content-Type's content names. Throws DocumentError
// for a label this tool cannot read.
PageEncoding EncodingNamed(std::string_view label);

// The content of a Content-Type (text/html; charset=koi8-r): its charset; empty when none.
std::string CharsetOfContentType(std::string_view content);

// The page in UTF-8; for each of its bytes and for its end, the offset in the page of the
// character it belongs to. A numeric character reference past Unicode is written as another of
// the same length that reads, as the standard says, as U+FFFD: gumbo keeps the number in an int,
// so that one past 32 bits reads as some other character, or swallows the text after it.
class Utf8Page {
 public:
  // Throws DocumentError for bytes that are no text in the encoding.
  Utf8Page(std::string_view page, const PageEncoding& encoding);

  std::string_view Text() const { return AsItIs() ? page_ : std::string_view(utf8_); }
  std::size_t OriginOf(std::size_t utf8Offset) const {
    return identity_ ? utf8Offset + shift_ : origins_[utf8Offset];
  }
  // Whether Text() is the page's own bytes.
  bool AsItIs() const { return identity_ && utf8_.empty(); }

 private:
  void ReadReferencesPastUnicodeAsReplacement();

  std::string_view page_;
  std::string utf8_;
  std::vector<std::uint32_t> origins_;
  bool identity_ = false;
  std::size_t shift_ = 0;
};

bool CanHold(char32_t c, const PageEncoding& encoding);
// A character written as the page's encoding has it. Throws DocumentError when it cannot.
std::string Encoded(char32_t c, const PageEncoding& encoding);

}  // namespace documents::html
