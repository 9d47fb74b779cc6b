/*
 * Turns a file's bytes into the editor's CR LF text and back. Reading records the encoding, byte
 * order mark and line end in a TTextForm, and writing with that form restores them. A file of
 * mixed line ends comes back with its most common one throughout.
 */
#include "ui/TextFile.h"

#include <array>

namespace {

bool IsUtf8(std::string_view bytes) {
  try {
    cli::Encoding::Utf8().Validate(bytes, true, 0);
    return true;
  } catch (const cli::DecodeError&) {
    return false;
  }
}

// The line end the file uses most; LF for a file of one line.
std::string MostCommonLineEnd(std::u16string_view text) {
  std::array<std::size_t, 3> counts{};  // LF, CR LF, CR
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      ++counts[0];
    } else if (text[i] == u'\r') {
      // CR LF counts as one break, so its LF is stepped over.
      const bool pair = i + 1 < text.size() && text[i + 1] == u'\n';
      ++counts[pair ? 1 : 2];
      i += pair ? 1 : 0;
    }
  }
  // LF wins any tie it is in, and CR LF wins over CR: one LF and one CR LF give LF.
  if (counts[1] > counts[0] && counts[1] >= counts[2]) return "\r\n";
  if (counts[2] > counts[0] && counts[2] > counts[1]) return "\r";
  return "\n";
}

}  // namespace

vcl::String WithCrLf(std::u16string_view text) {
  vcl::String result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      result += u"\r\n";
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Drops only a CR that stands before an LF; a lone CR stays.
vcl::String WithLf(std::u16string_view text) {
  vcl::String result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    result += text[i];
  }
  return result;
}

vcl::String ReadTextFile(std::string_view bytes, TTextForm& form) {
  std::size_t markLength = 0;
  form.encoding = cli::Encoding::Utf8().AsAnnounced(bytes, markLength);
  if (form.encoding.IsUtf8() && !IsUtf8(bytes.substr(markLength))) {
    const auto codePage = cli::Encoding::RussianCodePageOf(bytes);
    form.encoding = *cli::Encoding::Named(codePage.value_or("cp1251"));
    // Bytes that fail as UTF-8 are read in a code page from the very start, so nothing is set
    // aside as a mark.
    markLength = 0;
  }
  form.byteOrderMark = std::string(bytes.substr(0, markLength));
  const std::string_view body = bytes.substr(markLength);
  // One unit per byte is room enough: in UTF-8 one byte gives at most one unit, and four give two.
  // The text is then cut to the length decoded.
  std::u16string text(body.size(), u'\0');
  std::size_t length = 0;
  form.encoding.Decode(body, true, markLength, text.data(), length);
  text.resize(length);
  form.lineEnd = MostCommonLineEnd(text);
  return WithCrLf(text);
}

std::string WriteTextFile(const vcl::String& text, const TTextForm& form) {
  std::string bytes = form.byteOrderMark;
  // Encoded like the text, since a line end must be in the file's encoding too.
  const std::string lineEnd =
      form.encoding.Encode(std::u16string(form.lineEnd.begin(), form.lineEnd.end()));
  std::size_t from = 0;
  // The equal case is the empty line after a final break: "a\r\n" writes a, the line end, then
  // nothing, and stops.
  while (from <= text.size()) {
    const std::size_t lineBreak = text.find(u"\r\n", from);
    const std::size_t end = lineBreak == vcl::String::npos ? text.size() : lineBreak;
    bytes += form.encoding.Encode(std::u16string_view(text).substr(from, end - from));
    if (lineBreak == vcl::String::npos) break;
    bytes += lineEnd;
    from = lineBreak + 2;
  }
  return bytes;
}
