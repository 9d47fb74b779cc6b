#pragma once

// UTF-8 and UTF-16, as the formats' libraries and the documents' text need them; AppendUtf16 is
// SourceText.h's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace documents {

void AppendUtf8(char32_t c, std::string& utf8);

// The character that starts at i, i moved past it; none, and i unmoved, for bytes that are no
// UTF-8 (a surrogate or an overlong form among them).
std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& i);

std::string Utf8(std::u16string_view text);
// U+FFFD for each byte that is no UTF-8.
std::u16string Utf16(std::string_view utf8);
// The characters of the text, a surrogate pair one of them.
std::u32string CodePoints(std::u16string_view text);

}  // namespace documents
