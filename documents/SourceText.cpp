/*
 * Reads one character at a time from XML bytes, noting its form and length, and writes characters
 * back in a given form. NextSourceChar decodes a literal first and turns to NextReference when
 * that literal is an ampersand; NextReference in turn uses NextLiteral for each of its characters,
 * so references work in two-byte encodings too. AppendInForm goes the other way and falls back to
 * a decimal reference where a single-byte encoding lacks the character. No state is kept between
 * calls: the caller moves on by the returned byte count.
 */
#include "documents/SourceText.h"

#include <charconv>

#include "lookalike/Alphabets.h"

namespace documents {
namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// Decodes one character without giving & a special meaning. Empty, cut-off or malformed input
// gives none.
std::optional<SourceChar> NextLiteral(std::string_view source, PartEncoding encoding) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(source[i]); };
  switch (encoding) {
    case PartEncoding::Utf8: {
      std::string_view rest = source;
      auto c = NextUtf8(rest);
      if (!c) return std::nullopt;
      // NextUtf8 shortens rest by what it read, so the difference in size is the character's
      // length.
      return SourceChar{*c, Form::Literal, source.size() - rest.size()};
    }
    case PartEncoding::Utf16LE:
    case PartEncoding::Utf16BE: {
      auto unit = [&](std::size_t i) -> std::optional<char32_t> {
        if (source.size() < i + 2) return std::nullopt;
        return encoding == PartEncoding::Utf16LE ? byte(i) | byte(i + 1) << 8
                                                 : byte(i) << 8 | byte(i + 1);
      };
      auto first = unit(0);
      if (!first) return std::nullopt;
      // Units outside the surrogate range are whole characters of two bytes.
      if (*first < 0xD800 || *first > 0xDFFF) return SourceChar{*first, Form::Literal, 2};
      auto second = unit(2);
      // A low surrogate in first place, or a high one without a low one after it, is no character.
      if (*first > 0xDBFF || !second || *second < 0xDC00 || *second > 0xDFFF) return std::nullopt;
      // Each surrogate carries ten bits: D83D DE00 gives 10000 + F400 + 200 = 1F600 in hex.
      return SourceChar{0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00), Form::Literal, 4};
    }
    case PartEncoding::Windows1251:
      if (source.empty()) return std::nullopt;
      return SourceChar{lookalike::FromWindows1251(byte(0)), Form::Literal, 1};
    case PartEncoding::Latin1:
    case PartEncoding::Ascii:
      if (source.empty() || (encoding == PartEncoding::Ascii && byte(0) > 0x7F)) {
        return std::nullopt;
      }
      return SourceChar{byte(0), Form::Literal, 1};
  }
  return std::nullopt;
}

// The reference that source starts with ("&#1072;", "&#x430;", "&amp;"), of characters whose
// code units are one byte each or two.
std::optional<SourceChar> NextReference(std::string_view source, PartEncoding encoding) {
  // Bytes per ASCII character: "&#1072;" has 7 characters, so it takes 7 bytes, or 14 in UTF-16.
  std::size_t unit = encoding == PartEncoding::Utf16LE || encoding == PartEncoding::Utf16BE ? 2 : 1;
  std::string ascii;
  std::size_t at = 0;
  // The limit stops the search early when an ampersand has no semicolon near it; the longest
  // predefined name and the highest code point, "&#1114111;", fit well within it.
  while (at < source.size() && ascii.size() < 16) {
    auto c = NextLiteral(source.substr(at), encoding);
    if (!c || c->c > 0x7F) return std::nullopt;
    at += c->bytes;
    ascii += static_cast<char>(c->c);
    if (c->c == ';') break;
  }
  // The shortest form has one character between & and ;.
  if (ascii.size() < 3 || ascii.back() != ';') return std::nullopt;
  std::string_view body = std::string_view(ascii).substr(1, ascii.size() - 2);
  std::size_t bytes = ascii.size() * unit;
  if (body.starts_with('#')) {
    bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    // The number must fill the whole body: "&#12x;" stops early, "&#;" has no digits, and a value
    // over 32 bits sets the error.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
      return std::nullopt;
    }
    // One capital digit is enough for HexUpper; "&#x430;" has no letters among its digits and
    // counts as Hex.
    bool upper = digits.find_first_of("ABCDEF") != std::string_view::npos;
    return SourceChar{value, hex ? (upper ? Form::HexUpper : Form::Hex) : Form::Decimal, bytes};
  }
  static constexpr std::pair<std::string_view, char32_t> kPredefined[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [name, c] : kPredefined) {
    if (body == name) return SourceChar{c, Form::Fixed, bytes};
  }
  return std::nullopt;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Takes one UTF-16 unit, so characters above FFFF must be split into surrogates before the call.
void AppendUnit16(char32_t unit, PartEncoding encoding, std::string& out) {
  char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
  if (encoding == PartEncoding::Utf16LE) {
    out += low;
    out += high;
  } else {
    out += high;
    out += low;
  }
}

// An ASCII string in the part's encoding.
void AppendAscii(std::string_view text, PartEncoding encoding, std::string& out) {
  for (char c : text) {
    if (encoding == PartEncoding::Utf16LE || encoding == PartEncoding::Utf16BE) {
      AppendUnit16(static_cast<unsigned char>(c), encoding, out);
    } else {
      out += c;
    }
  }
}

// The byte for c in a single-byte encoding, or none if it has no place there; the Unicode
// encodings always give none.
std::optional<unsigned char> SingleByte(char32_t c, PartEncoding encoding) {
  switch (encoding) {
    case PartEncoding::Windows1251:
      // Must come before the cast, which would cut 10430 to 0430 and turn another character into
      // а.
      if (c > 0xFFFF) return std::nullopt;
      return lookalike::ToWindows1251(static_cast<char16_t>(c));
    case PartEncoding::Latin1:
      if (c > 0xFF) return std::nullopt;
      return static_cast<unsigned char>(c);
    case PartEncoding::Ascii:
      if (c > 0x7F) return std::nullopt;
      return static_cast<unsigned char>(c);
    default:
      return std::nullopt;
  }
}

}  // namespace

PartEncoding EncodingOf(std::string_view bytes, std::string_view declared) {
  // The bytes outrank the declared name. The length is given because a plain "<\0" would end at
  // its zero byte and match any file that starts with <.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0", 2))) {
    return PartEncoding::Utf16LE;
  }
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<", 2))) {
    return PartEncoding::Utf16BE;
  }
  std::string name = Lower(declared);
  if (name == "windows-1251" || name == "cp1251" || name == "x-cp1251") {
    return PartEncoding::Windows1251;
  }
  if (name == "iso-8859-1" || name == "latin1") return PartEncoding::Latin1;
  if (name == "us-ascii") return PartEncoding::Ascii;
  return PartEncoding::Utf8;
}

// Removes the character from the view only on success; on failure the view stays as it was.
std::optional<char32_t> NextUtf8(std::string_view& utf8) {
  if (utf8.empty()) return std::nullopt;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  unsigned char lead = byte(0);
  // Continuation bytes, 80 to BF, cannot start a character and get length 0.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || utf8.size() < length) return std::nullopt;
  // Keeps the lead byte's payload bits: for D0 B0 the mask is 1F, leaving 10, and the loop adds 30
  // to make 430.
  char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (byte(i) & 0x3F);
  }
  utf8.remove_prefix(length);
  return c;
}

std::optional<SourceChar> NextSourceChar(std::string_view source, PartEncoding encoding) {
  auto literal = NextLiteral(source, encoding);
  // An ampersand that starts no readable reference gives none, not a literal &.
  if (literal && literal->c == '&') return NextReference(source, encoding);
  return literal;
}

void AppendInForm(char32_t c, Form form, PartEncoding encoding, std::string& out) {
  if (form == Form::Literal) {
    switch (encoding) {
      case PartEncoding::Utf8:
        return AppendUtf8(c, out);
      case PartEncoding::Utf16LE:
      case PartEncoding::Utf16BE:
        // Higher characters go out as two units, the high surrogate first.
        if (c < 0x10000) return AppendUnit16(c, encoding, out);
        AppendUnit16(0xD800 + ((c - 0x10000) >> 10), encoding, out);
        return AppendUnit16(0xDC00 + ((c - 0x10000) & 0x3FF), encoding, out);
      default:
        if (auto byte = SingleByte(c, encoding)) {
          out += static_cast<char>(*byte);
          return;
        }
        // The encoding lacks c, so the code below writes a reference instead: а in Latin-1 becomes
        // "&#1072;".
        form = Form::Decimal;
    }
  }
  char digits[16];
  bool hex = form == Form::Hex || form == Form::HexUpper;
  auto end =
      std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(c), hex ? 16 : 10)
          .ptr;
  std::string reference = hex ? "&#x" : "&#";
  for (char* d = digits; d != end; ++d) {
    // to_chars writes small hex digits, so 43a is raised to 43A here when the source had capitals.
    reference += form == Form::HexUpper && *d >= 'a' ? static_cast<char>(*d - 'a' + 'A') : *d;
  }
  reference += ';';
  // The reference is built in ASCII and encoded last, since in UTF-16 each of its characters takes
  // two bytes.
  AppendAscii(reference, encoding, out);
}

// Adds one unit, or two for characters above FFFF, so positions in the result count units and not
// characters.
void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

}  // namespace documents
