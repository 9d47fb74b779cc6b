#include "vcl/win32/Rtf.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace vcl::win32 {
namespace {

constexpr int kRussianCharset = RUSSIAN_CHARSET;

// Cyrillic А..я as the bytes of code page 1251: a quarter of the size of \u escapes, which
// the reader parses in a quarter of the time.
bool InCodePage1251Block(char16_t c) { return c >= u'\u0410' && c <= u'\u044F'; }

// The face as the font table names it. The reader ends a name at ';' even when escaped, and
// reads any other byte than ASCII in a code page of the system's (the ANSI one under Wine, the
// font's charset on Windows): such a face cannot be named.
std::optional<std::string> FaceEntry(const String& face) {
  std::string out = " ";
  for (char16_t c : face) {
    if (c < 0x20 || c >= 0x7F || c == u';') return std::nullopt;
    if (c == u'\\' || c == u'{' || c == u'}') out += '\\';
    out += static_cast<char>(c);
  }
  return out;
}

void AppendCharacter(std::string& out, char16_t c, bool cyrillicAsBytes) {
  if (c == u'\r') {
    out += "\\par\n";
  } else if (c == u'\\' || c == u'{' || c == u'}') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c == u'\t') {
    out += "\\tab ";
  } else if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
  } else if (cyrillicAsBytes && InCodePage1251Block(c)) {
    out += static_cast<char>(c - 0x410 + 0xC0);
  } else {
    out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + ' ';
  }
}

std::vector<TColor> ColourTable(const std::vector<native::ColourRun>& runs) {
  std::vector<TColor> table;
  for (const native::ColourRun& run : runs) {
    if (run.color != clWindowText &&
        std::find(table.begin(), table.end(), run.color) == table.end())
      table.push_back(run.color);
  }
  return table;
}

std::string Header(const std::string& faceEntry, const RtfFont& font,
                   const std::vector<TColor>& colours) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc0{\\fonttbl{\\f0\\fcharset" +
                    std::to_string(font.charset) + faceEntry + ";}}{\\colortbl ;";
  for (TColor colour : colours) {
    const TRgb rgb = RgbOf(colour);
    out += "\\red" + std::to_string(rgb.Red) + "\\green" + std::to_string(rgb.Green) + "\\blue" +
           std::to_string(rgb.Blue) + ';';
  }
  out += "}\\pard\\plain\\f0\\fs" + std::to_string(font.halfPoints);
  if (font.style.Contains(fsBold)) out += "\\b";
  if (font.style.Contains(fsItalic)) out += "\\i";
  if (font.style.Contains(fsUnderline)) out += "\\ul";
  if (font.style.Contains(fsStrikeOut)) out += "\\strike";
  return out + ' ';
}

constexpr std::string_view kPictureGroups[] = {"{\\pict", "{\\*\\shppict", "{\\object",
                                               "{\\nonshppict", "{\\*\\objdata"};

bool StartsPictureGroup(std::string_view rest) {
  for (std::string_view group : kPictureGroups) {
    if (rest.starts_with(group) &&
        (rest.size() == group.size() ||
         std::isalpha(static_cast<unsigned char>(rest[group.size()])) == 0))
      return true;
  }
  return false;
}

// The offset just past the group that opens at start; escaped braces do not count.
std::size_t EndOfGroup(const std::string& rtf, std::size_t start) {
  int depth = 0;
  for (std::size_t i = start; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}' && --depth == 0) {
      return i + 1;
    }
  }
  return rtf.size();
}

// The control word that starts at the backslash at `at`, without its number: "cellx" for
// "\cellx2000"; empty for a control symbol such as "\\".
std::string_view ControlWordAt(std::string_view rtf, std::size_t at) {
  std::size_t end = at + 1;
  while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])) != 0) ++end;
  return rtf.substr(at + 1, end - at - 1);
}

// The offset past the control word at `at`, its number and the space that may end it.
std::size_t PastControlWord(std::string_view rtf, std::size_t at) {
  std::size_t end = at + 1 + ControlWordAt(rtf, at).size();
  if (end < rtf.size() && rtf[end] == '-') ++end;
  while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end])) != 0) ++end;
  if (end < rtf.size() && rtf[end] == ' ') ++end;
  return end;
}

// The number of the control word at `at`: -360 for "\\fi-360".
int ParameterOf(std::string_view rtf, std::size_t at) {
  std::size_t from = at + 1 + ControlWordAt(rtf, at).size();
  const bool negative = from < rtf.size() && rtf[from] == '-';
  if (negative) ++from;
  int value = 0;
  for (; from < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[from])) != 0; ++from) {
    value = value * 10 + (rtf[from] - '0');
  }
  return negative ? -value : value;
}

// Control words that are text, not a property of the paragraph that follows.
bool IsText(std::string_view word) {
  constexpr std::string_view kText[] = {"", "par", "tab", "u", "cell", "row", "line", "page"};
  return std::find(std::begin(kText), std::end(kText), word) != std::end(kText);
}

}  // namespace

std::string WithWineIndentsMended(const std::string& rtf) {
  if (rtf.find("{\\*\\generator Wine Riched20") == std::string::npos) return rtf;
  std::string result;
  result.reserve(rtf.size() + 64);
  std::size_t i = 0;
  for (std::size_t pard; (pard = rtf.find("\\pard", i)) != std::string::npos;) {
    std::size_t at = PastControlWord(rtf, pard);
    result.append(rtf, i, at - i);
    i = at;
    if (ControlWordAt(rtf, pard) != "pard") continue;
    // What the paragraph's properties hold, up to its first text.
    std::string properties;
    std::optional<int> left;
    std::optional<int> first;
    while (at < rtf.size()) {
      if (rtf[at] == '{') {
        const std::size_t end = EndOfGroup(rtf, at);
        properties.append(rtf, at, end - at);
        at = end;
        continue;
      }
      if (rtf[at] != '\\' || IsText(ControlWordAt(rtf, at))) break;
      const std::string_view word = ControlWordAt(rtf, at);
      const std::size_t end = PastControlWord(rtf, at);
      if (word == "li") {
        left = ParameterOf(rtf, at);
      } else if (word == "fi") {
        first = ParameterOf(rtf, at);
      } else {
        properties.append(rtf, at, end - at);
      }
      at = end;
    }
    if (left || first) {
      // Wine writes the first line's indent as \fi and the other lines' offset from it as \li.
      const int offset = left.value_or(0);
      const int start = first.value_or(0);
      properties +=
          "\\li" + std::to_string(start + offset) + "\\fi" + std::to_string(-offset) + ' ';
      result += properties;
      i = at;
    }
  }
  result.append(rtf, i);
  return result;
}

std::string ReadableAgain(const std::string& rtf) {
  return WithWineIndentsMended(WithTableParagraphsMarked(rtf));
}

std::string WithTableParagraphsMarked(const std::string& rtf) {
  std::string result;
  result.reserve(rtf.size());
  for (std::size_t i = 0; i < rtf.size();) {
    if (rtf[i] != '\\' || i + 1 >= rtf.size()) {
      result += rtf[i++];
      continue;
    }
    const std::string_view word = ControlWordAt(rtf, i);
    const std::size_t end = word.empty() ? i + 2 : PastControlWord(rtf, i);
    result.append(rtf, i, end - i);
    if (word == "cell" || word == "cellx") {
      if (result.back() != ' ') result += ' ';
      result += "\\intbl ";
    }
    i = end;
  }
  return result;
}

std::string WithoutPictures(const std::string& rtf) {
  std::string result;
  result.reserve(rtf.size());
  for (std::size_t i = 0; i < rtf.size();) {
    if (rtf[i] == '{' && StartsPictureGroup(std::string_view(rtf).substr(i))) {
      i = EndOfGroup(rtf, i);
    } else if (rtf[i] == '\\' && i + 1 < rtf.size()) {
      result.append(rtf, i, 2);
      i += 2;
    } else {
      result += rtf[i++];
    }
  }
  return result;
}

std::optional<std::string> RtfOf(const String& content, const RtfFont& font,
                                 const std::vector<native::ColourRun>& runs) {
  const std::optional<std::string> faceEntry = FaceEntry(font.face);
  if (!faceEntry) return std::nullopt;
  const std::vector<TColor> colours = ColourTable(runs);
  std::string out = Header(*faceEntry, font, colours);
  out.reserve(out.size() + content.size() * 2);
  const bool cyrillicAsBytes = font.charset == kRussianCharset;
  for (const native::ColourRun& run : runs) {
    const auto entry = std::find(colours.begin(), colours.end(), run.color);
    out += "\\cf" + std::to_string(entry == colours.end() ? 0 : entry - colours.begin() + 1) + ' ';
    for (int position = run.start; position < run.end; ++position) {
      AppendCharacter(out, content[static_cast<std::size_t>(position)], cyrillicAsBytes);
    }
  }
  return out + '}';
}

}  // namespace vcl::win32
