/*
 * Converts between UTF-8 bytes, UTF-16 text and the editor's content, whose paragraph break is a
 * single character. The UTF-8 functions go one code point at a time and put U+FFFD for what is
 * malformed, so bad input does not stop them. Line breaks take two steps: WithCrLfBreaks brings
 * the kinds it knows to CR LF, and TextToContent, which folds CR LF pairs alone, expects that
 * done.
 */
#include "vcl/Text.h"

#include <algorithm>

namespace vcl {
namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kParagraphSeparator = u'\u2029';
constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  // The number of bytes after the lead. U+20AC needs two: the lead is 0xE0 | 2, or E2, and six
  // bits each give 82 and AC.
  const int extra = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  const unsigned lead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(lead[extra] | (code >> (6 * extra)));
  for (int k = extra - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
}

}  // namespace

std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8At(std::string_view text,
                                                             std::size_t at) {
  // The caller must keep at below text.size().
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return std::pair<char32_t, std::size_t>{lead, 1};
  const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // Refuses a continuation byte as lead, leads that could only pass U+10FFFF, and a sequence cut
  // off by the end of the text.
  if (extra == 0 || lead > 0xF4 || at + extra >= text.size()) return std::nullopt;
  // The mask keeps the lead's own bits: 0x1F, 0x0F or 0x07 for one, two or three further bytes.
  char32_t code = lead & (0x3Fu >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3Fu);
  }
  const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  // The smallest values rule out overlong forms: C0 80 decodes to 0, below 0x80, and is refused.
  if (code < smallest[extra] || code > 0x10FFFF || IsSurrogate(code)) return std::nullopt;
  return std::pair{code, extra + 1};
}

void AppendCodePoint(String& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten DE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
}

String IntToStr(long long value) {
  const std::string digits = std::to_string(value);
  return String(digits.begin(), digits.end());
}

String FromUtf8(std::string_view text) {
  String result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // A malformed place costs one byte, so a good sequence right after it is still found.
    const auto [code, length] = DecodeUtf8At(text, i).value_or(std::pair{kReplacement, 1});
    AppendCodePoint(result, code);
    i += length;
  }
  return result;
}

std::string ToUtf8(const String& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    const bool pair = code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) {
      // The increment steps over the low half, which must not be read again as a lone surrogate.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsSurrogate(code)) {
      code = kReplacement;
    }
    AppendUtf8(result, code);
  }
  return result;
}

String WithCrLfBreaks(const String& text) {
  String result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kCR || text[i] == kLF || text[i] == kParagraphSeparator) {
      result += u"\r\n";
      // CR LF is one break, but LF CR makes two.
      if (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Copied a paragraph at a time into memory used again: this runs on every keystroke, over the
// whole text, and fresh memory of that size costs more than the copy.
void ContentToText(std::u16string_view content, char16_t paragraphBreak, String& text) {
  // Counted first so that text has its exact size before the copy writes into it.
  const auto breaks =
      static_cast<std::size_t>(std::count(content.begin(), content.end(), paragraphBreak));
  text.resize(content.size() + breaks);
  auto out = text.begin();
  for (auto paragraph = content.begin();;) {
    const auto end = std::find(paragraph, content.end(), paragraphBreak);
    out = std::copy(paragraph, end, out);
    // Tested after the copy, so the last paragraph, even an empty one, gets no break.
    if (end == content.end()) break;
    *out++ = kCR;
    *out++ = kLF;
    paragraph = end + 1;
  }
}

String TextToContent(const String& text, char16_t paragraphBreak) {
  String content;
  content.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR or LF on its own is copied as it is.
    if (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
      content += paragraphBreak;
      ++i;
    } else {
      content += text[i];
    }
  }
  return content;
}

}  // namespace vcl
