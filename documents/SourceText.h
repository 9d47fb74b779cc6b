#pragma once

// The bytes of an XML part as characters: which encoding they are in, how a stretch of
// character data or an attribute value was written (each letter a literal character or a
// reference), and how a letter is written back in the same form.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace documents {

enum class PartEncoding { Utf8, Utf16LE, Utf16BE, Windows1251, Latin1, Ascii };

// The encoding of an XML part, from its byte order mark or its declaration's encoding name.
PartEncoding EncodingOf(std::string_view bytes, std::string_view declared);

// How a character was written in the source.
enum class Form : std::uint8_t {
  Literal,   // the character itself, in the part's encoding
  Decimal,   // &#1072;
  Hex,       // &#x430;
  HexUpper,  // &#x43A; with capital digits
  Fixed,     // anything else (a named entity, a normalised line end): never written back
};

struct SourceChar {
  char32_t c = 0;
  Form form = Form::Literal;
  std::size_t bytes = 0;  // how many bytes it takes in the source
};

// The character that starts source, as written there; none for bytes that are no character.
std::optional<SourceChar> NextSourceChar(std::string_view source, PartEncoding encoding);

// c written in the form (a literal in the encoding, or a reference of the same kind); a literal
// that the encoding cannot hold becomes a decimal reference.
void AppendInForm(char32_t c, Form form, PartEncoding encoding, std::string& out);

// Reads UTF-8 as characters, for comparing with the source.
std::optional<char32_t> NextUtf8(std::string_view& utf8);

void AppendUtf16(char32_t c, std::u16string& out);

}  // namespace documents
