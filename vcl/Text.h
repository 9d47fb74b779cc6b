#pragma once

// Conversions of text that every part of the layer, its backends and their tests share.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vcl/String.h"

namespace vcl {

void AppendCodePoint(String& out, char32_t code);
// The code point that starts at text[at], and how many bytes it takes; none where no
// well-formed sequence starts.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8At(std::string_view text, std::size_t at);
// Bytes that are not UTF-8 become U+FFFD, as do lone surrogates on the way back.
String FromUtf8(std::string_view text);
String IntToStr(long long value);
std::string ToUtf8(const String& text);

// Every line break, whether CR LF, lone CR, lone LF or a paragraph separator, as CR LF.
String WithCrLfBreaks(const String& text);
// The editor's content, where a paragraph break is the one character paragraphBreak, as text
// with CR LF breaks, and back.
// The text is written into the string given, whose memory is used again.
void ContentToText(std::u16string_view content, char16_t paragraphBreak, String& text);
String TextToContent(const String& text, char16_t paragraphBreak);

}  // namespace vcl
