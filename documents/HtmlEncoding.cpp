/*
 * Turns a page's bytes into UTF-8 whose every byte can be traced back to the page, and turns
 * single characters back into the page's own bytes. A byte order mark, an XML declaration or a
 * charset label is first resolved to a PageEncoding. That value then drives both directions:
 * Utf8Page decodes with it, CanHold and Encoded write with it, so the same one has to be used for
 * a page throughout. Input that does not fit its encoding ends in a DocumentError rather than in a
 * substituted letter.
 */
#include "documents/HtmlEncoding.h"

#include <algorithm>
#include <cctype>

#include "documents/Document.h"
#include "documents/SourceText.h"
#include "documents/Unicode.h"

namespace documents::html {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes from 0x80 up are where char is signed. The length stays the same, so an offset found in
// the result also holds in the original.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// The code page is left empty, so it may be dereferenced only after the kind has been checked to
// be SingleByte.
PageEncoding Unicode(NamedEncoding::Kind kind, std::string label, std::size_t markLength) {
  return PageEncoding{NamedEncoding{kind, std::nullopt}, std::move(label), markLength};
}

// The value of a pseudo-attribute of the XML declaration: encoding="koi8-r".
std::string XmlDeclarationEncoding(std::string_view page) {
  if (!page.starts_with("<?xml")) return {};
  const std::string_view declaration = page.substr(0, page.find("?>"));
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at = declaration.find_first_of("\"'", at);
  if (at == std::string_view::npos) return {};
  // The value ends at the same kind of quote that opened it, so both encoding="koi8-r" and
  // encoding='koi8-r' give koi8-r.
  const std::size_t end = declaration.find(declaration[at], at + 1);
  if (end == std::string_view::npos) return {};
  return std::string(declaration.substr(at + 1, end - at - 1));
}

// U+043E, for example, is written as 3E 04 in little-endian order and as 04 3E in big-endian
// order.
void AppendUnits(char16_t unit, bool bigEndian, std::string& bytes) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  bytes += bigEndian ? high : low;
  bytes += bigEndian ? low : high;
}

}  // namespace

// The marks are tested first, so a page with a mark never has its declaration looked at. A
// declaration that names an unreadable encoding makes this throw through EncodingNamed instead of
// returning nothing.
std::optional<PageEncoding> AnnouncedEncoding(std::string_view page) {
  if (page.starts_with("\xEF\xBB\xBF")) return Unicode(NamedEncoding::Kind::Utf8, "UTF-8", 3);
  if (page.starts_with("\xFF\xFE")) return Unicode(NamedEncoding::Kind::Utf16LE, "UTF-16", 2);
  if (page.starts_with("\xFE\xFF")) return Unicode(NamedEncoding::Kind::Utf16BE, "UTF-16", 2);
  const std::string declared = XmlDeclarationEncoding(page);
  if (declared.empty()) return std::nullopt;
  PageEncoding encoding = EncodingNamed(declared);
  // Without a byte order mark the page's bytes are ASCII-compatible, whatever it says.
  if (encoding.encoding.kind != NamedEncoding::Kind::SingleByte) {
    encoding.encoding.kind = NamedEncoding::Kind::Utf8;
  }
  return encoding;
}

PageEncoding EncodingNamed(std::string_view label) {
  std::optional<NamedEncoding> named = EncodingLabelled(label);
  if (!named) {
    throw DocumentError("the page is in an encoding that this program does not read",
                        std::string(label));
  }
  // A page that calls itself UTF-16 without a byte order mark is read as UTF-8, as browsers do.
  if (named->kind != NamedEncoding::Kind::SingleByte) named->kind = NamedEncoding::Kind::Utf8;
  return PageEncoding{*named, std::string(label), 0};
}

// In "text/html; charset=koi8-r" the word is found at 11, the equals sign at 18 and the value from
// 19 to the end, 25. The search runs in a lowered copy, but the value is cut from the content
// itself and so keeps its case.
std::string CharsetOfContentType(std::string_view content) {
  const std::string lowered = Lowered(content);
  std::size_t at = lowered.find("charset");
  if (at == std::string::npos) return {};
  at = lowered.find_first_not_of(" \t\n\r\f", at + 7);
  if (at == std::string::npos || lowered[at] != '=') return {};
  at = lowered.find_first_not_of(" \t\n\r\f", at + 1);
  if (at == std::string::npos) return {};
  const bool quoted = lowered[at] == '"' || lowered[at] == '\'';
  const std::size_t begin = quoted ? at + 1 : at;
  const std::size_t end =
      quoted ? lowered.find(lowered[at], begin) : lowered.find_first_of(" \t\n\r\f;", begin);
  return std::string(
      content.substr(begin, (end == std::string::npos ? lowered.size() : end) - begin));
}

Utf8Page::Utf8Page(std::string_view page, const PageEncoding& encoding) {
  page.remove_prefix(encoding.markLength);
  // The mark has already been cut off, so it is added back to get the full size. The limit keeps
  // each offset, the end included, within the 32 bits of an entry in origins_.
  if (page.size() + encoding.markLength >= UINT32_MAX)
    throw DocumentError("the page is larger than 4 GB");
  const auto invalid = [&encoding](std::size_t offset) {
    return DocumentError("a byte of the page does not read in the page's encoding",
                         std::to_string(offset) + ", " + encoding.label);
  };
  switch (encoding.encoding.kind) {
    case NamedEncoding::Kind::Utf8:
      // The loop has no step of its own: NextUtf8 moves i past the character it reads. The pass
      // only validates, and no copy is made, so page_ goes on viewing the caller's bytes, which
      // must outlive this object.
      for (std::size_t i = 0; i < page.size();) {
        if (!NextUtf8(page, i)) throw invalid(i + encoding.markLength);
      }
      page_ = page;
      identity_ = true;
      shift_ = encoding.markLength;
      ReadReferencesPastUnicodeAsReplacement();
      return;
    case NamedEncoding::Kind::SingleByte:
      for (std::size_t i = 0; i < page.size(); ++i) {
        const std::size_t before = utf8_.size();
        AppendUtf8(encoding.encoding.codePage->CharOf(static_cast<unsigned char>(page[i])), utf8_);
        // One byte may become several in UTF-8, and each of them gets the same origin. The koi8-r
        // byte CB becomes D0 BA, two entries that both point at CB.
        origins_.insert(origins_.end(), utf8_.size() - before, static_cast<std::uint32_t>(i));
      }
      break;
    case NamedEncoding::Kind::Utf16LE:
    case NamedEncoding::Kind::Utf16BE: {
      const bool bigEndian = encoding.encoding.kind == NamedEncoding::Kind::Utf16BE;
      const auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(page[i]);
        const auto second = static_cast<unsigned char>(page[i + 1]);
        return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
      };
      for (std::size_t i = 0; i + 1 < page.size();) {
        char32_t c = unitAt(i);
        std::size_t length = 2;
        // A high surrogate counts only with a complete low one after it, hence the bound of i + 3.
        // The units D835 DC0C give 0x10000 + (0x35 << 10) + 0x0C = 0x1D40C. A surrogate of either
        // half without its partner is refused below.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < page.size() && unitAt(i + 2) >= 0xDC00 &&
            unitAt(i + 2) < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
          length = 4;
        } else if (c >= 0xD800 && c < 0xE000) {
          throw invalid(i + encoding.markLength);
        }
        const std::size_t before = utf8_.size();
        AppendUtf8(c, utf8_);
        origins_.insert(origins_.end(), utf8_.size() - before, static_cast<std::uint32_t>(i));
        i += length;
      }
      // The loop stops before a lone last byte, which is half a unit and is reported here by its
      // own offset.
      if (page.size() % 2 != 0) throw invalid(page.size() - 1 + encoding.markLength);
      break;
    }
  }
  // One entry more than there are bytes, so that OriginOf also answers for the end of the text. Up
  // to here the origins count from after the mark; the next loop makes them offsets in the whole
  // page.
  origins_.push_back(static_cast<std::uint32_t>(page.size()));
  for (std::uint32_t& origin : origins_) origin += static_cast<std::uint32_t>(encoding.markLength);
  ReadReferencesPastUnicodeAsReplacement();
}

// Runs once the text is complete. Each replacement has exactly the length of what it replaces, so
// origins_ and shift_ stay right without being touched.
void Utf8Page::ReadReferencesPastUnicodeAsReplacement() {
  constexpr char32_t kPastUnicode = 0x110000;
  const std::string_view text = Text();
  for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at)) {
    at += 2;
    const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
    if (hex) ++at;
    const std::size_t digits = at;
    char32_t value = 0;
    for (; at < text.size(); ++at) {
      const auto c = static_cast<unsigned char>(text[at]);
      if (hex ? std::isxdigit(c) == 0 : c < '0' || c > '9') break;
      const char32_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      // Capping at each digit keeps the value from wrapping round, however many digits there are:
      // the largest intermediate result, 0x110000 * 16 + 15, fits in 32 bits.
      value = std::min<char32_t>(value * (hex ? 16 : 10) + digit, kPastUnicode);
    }
    if (value < kPastUnicode) continue;
    // A page that was used as it is gets copied at its first change only, and from then on
    // AsItIs() is false. The scan goes on over the old view, which is still valid and has the same
    // offsets.
    if (utf8_.empty()) utf8_ = page_;
    const std::string replacement = hex ? "110000" : std::to_string(kPastUnicode);
    // This cannot go below zero, as a value that reaches the cap has at least 6 hex or 7 decimal
    // digits. For &#x100000041; there are 9 digits, so 3 zeros are written and then 110000.
    const std::size_t zeros = at - digits - replacement.size();
    utf8_.replace(digits, zeros, zeros, '0');
    utf8_.replace(digits + zeros, replacement.size(), replacement);
  }
}

// The range is checked before the cast to 16 bits, which would otherwise turn U+1043E into U+043E
// and find a byte for the wrong letter.
bool CanHold(char32_t c, const PageEncoding& encoding) {
  return encoding.encoding.kind != NamedEncoding::Kind::SingleByte ||
         (c < 0x10000 && encoding.encoding.codePage->ByteOf(static_cast<char16_t>(c)));
}

// Yields bare bytes, with no byte order mark and no escaping. A caller that would rather write a
// reference than catch the error can ask CanHold first.
std::string Encoded(char32_t c, const PageEncoding& encoding) {
  std::string bytes;
  switch (encoding.encoding.kind) {
    case NamedEncoding::Kind::Utf8:
      AppendUtf8(c, bytes);
      break;
    case NamedEncoding::Kind::Utf16LE:
    case NamedEncoding::Kind::Utf16BE: {
      std::u16string units;
      AppendUtf16(c, units);
      // A character past U+FFFF comes as two units, and the byte order applies within each unit,
      // not to the pair.
      for (const char16_t unit : units) {
        AppendUnits(unit, encoding.encoding.kind == NamedEncoding::Kind::Utf16BE, bytes);
      }
      break;
    }
    case NamedEncoding::Kind::SingleByte: {
      const std::optional<unsigned char> byte =
          c < 0x10000 ? encoding.encoding.codePage->ByteOf(static_cast<char16_t>(c)) : std::nullopt;
      if (!byte) {
        std::string letter;
        AppendUtf8(c, letter);
        throw DocumentError("the page's encoding has no such letter",
                            letter + " (" + encoding.label + ")");
      }
      bytes += static_cast<char>(*byte);
      break;
    }
  }
  return bytes;
}

}  // namespace documents::html
