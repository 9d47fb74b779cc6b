/*
 * Converts text between UTF-8, UTF-16 and whole code points. Utf8 goes through CodePoints, which
 * joins surrogate pairs, and AppendUtf8; Utf16 steps through the bytes with NextUtf8, which moves
 * the index only when it succeeds.
 */
#include "documents/Unicode.h"

#include "documents/SourceText.h"

namespace documents {

void AppendUtf8(char32_t c, std::string& utf8) {
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& i) {
  // The caller makes sure that i is inside the bytes; it is read before any check.
  const auto lead = static_cast<unsigned char>(utf8[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above would pass U+10FFFF.
  const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  if (length == 0 || i + length > utf8.size()) return std::nullopt;
  // The mask keeps the lead's own bits, 0x1F for two bytes: 0xD0 0x96 gives 0x10, then 0x10 << 6 |
  // 0x16 = 0x416.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Indexed by length: 0xE0 0x80 0x80 decodes to 0, below the 0x800 that three bytes start at, and
  // is refused.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
  i += length;
  return c;
}

std::u32string CodePoints(std::u16string_view text) {
  std::u32string characters;
  characters.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the index moves past the second half
    // here.
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    characters += c;
  }
  return characters;
}

std::string Utf8(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size() * 2);
  for (const char32_t c : CodePoints(text)) AppendUtf8(c, utf8);
  return utf8;
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, i);
    if (c) {
      AppendUtf16(*c, text);
    } else {
      text += u'\uFFFD';
      // NextUtf8 left i where it was, so without this step the loop would not end.
      ++i;
    }
  }
  return text;
}

}  // namespace documents
