/*
 * Looks up single-byte code pages by number, and turns an HTML encoding label into a Unicode form
 * or one of those pages. A label is trimmed and lowercased, then matched against a fixed list
 * whose number either marks a Unicode encoding or goes on to CodePage::Numbered. A CodePage only
 * points into the constant tables here, so its copies share one table and own nothing.
 */
#include "documents/CodePages.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace documents {

namespace {

struct Table {
  int number;
  // Indexed by byte minus 0x80; the lower half is ASCII and needs no table.
  char16_t upper[128];
};

constexpr Table kTables[] = {
#include "documents/CodePages.inc"
};

std::string Lowered(std::string_view text) {
  // The cast matters: std::isspace is undefined for a negative char, which a byte above 0x7F can
  // be.
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

struct Label {
  std::string_view name;
  int codePage;  // 0 for UTF-8, 1 and 2 for UTF-16 little and big endian
};

// The labels of the encodings a Russian or Western page is likely to be in, as browsers read them.
constexpr Label kLabels[] = {
    {"utf-8", 0},
    {"utf8", 0},
    {"unicode-1-1-utf-8", 0},
    {"utf-16", 1},
    {"utf-16le", 1},
    {"utf-16be", 2},
    {"windows-1251", 1251},
    {"cp1251", 1251},
    {"x-cp1251", 1251},
    {"koi8-r", 20866},
    {"koi8", 20866},
    {"koi", 20866},
    {"cskoi8r", 20866},
    {"koi8-u", 21866},
    {"koi8-ru", 21866},
    {"ibm866", 866},
    {"cp866", 866},
    {"866", 866},
    {"csibm866", 866},
    {"iso-8859-5", 28595},
    {"iso8859-5", 28595},
    {"cyrillic", 28595},
    {"x-mac-cyrillic", 10007},
    {"windows-1252", 1252},
    {"cp1252", 1252},
    {"iso-8859-1", 1252},
    {"iso8859-1", 1252},
    {"latin1", 1252},
    {"l1", 1252},
    {"us-ascii", 1252},
    {"ascii", 1252},
    {"windows-1250", 1250},
    {"cp1250", 1250},
    {"iso-8859-2", 28592},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"windows-1257", 1257},
};

}  // namespace

std::optional<CodePage> CodePage::Numbered(int number) {
  const auto table = std::find_if(std::begin(kTables), std::end(kTables),
                                  [number](const Table& t) { return t.number == number; });
  if (table == std::end(kTables)) return std::nullopt;
  // The pointer stays good for the whole run, since kTables has static storage.
  return CodePage(number, &table->upper);
}

std::optional<unsigned char> CodePage::ByteOf(char16_t c) const {
  if (c < 0x80) return static_cast<unsigned char>(c);
  // A linear search back through the table: in Windows-1251 the Cyrillic о sits at index 110, so
  // its byte is 0x80 + 110 = 0xEE.
  const char16_t* found = std::find(std::begin(*upper_), std::end(*upper_), c);
  if (found == std::end(*upper_)) return std::nullopt;
  return static_cast<unsigned char>(0x80 + (found - std::begin(*upper_)));
}

std::optional<NamedEncoding> EncodingLabelled(std::string_view label) {
  const std::string name = Lowered(label);
  const auto found = std::find_if(std::begin(kLabels), std::end(kLabels),
                                  [&name](const Label& l) { return l.name == name; });
  if (found == std::end(kLabels)) return std::nullopt;
  switch (found->codePage) {
    case 0:
      return NamedEncoding{NamedEncoding::Kind::Utf8, std::nullopt};
    case 1:
      return NamedEncoding{NamedEncoding::Kind::Utf16LE, std::nullopt};
    case 2:
      return NamedEncoding{NamedEncoding::Kind::Utf16BE, std::nullopt};
    default: {
      const std::optional<CodePage> page = CodePage::Numbered(found->codePage);
      // A listed label still gives none when its page has no table, so a SingleByte result always
      // carries a page.
      if (!page) return std::nullopt;
      return NamedEncoding{NamedEncoding::Kind::SingleByte, page};
    }
  }
}

}  // namespace documents
