// The letter functions on any bytes, read both as Windows-1251 text and as UTF-16 text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lookalike/Lookalike.h"

namespace {

#define CHECK(condition) \
  if (!(condition)) __builtin_trap()

template <class CharT>
struct Strings {
  // The strings rus and lat pair by index, as ReplaceSimilar reads them; letters is the whole
  // Latin alphabet, so it holds each character of lat and none of rus.
  std::basic_string<CharT> rus, lat, letters;
};

Strings<char> Windows1251() {
  return {"\xE5\xF5\xE0\xF0\xEE\xF1\xC5\xCD\xD5\xC0\xD0\xCE\xD1\xCA\xCC\xD2", "exapocEHXAPOCKMT",
          "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"};
}

Strings<char16_t> Utf16() {
  return {u"ехаросЕНХАРОСКМТ", u"exapocEHXAPOCKMT",
          u"qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"};
}

template <class CharT>
std::size_t CountOf(const std::basic_string<CharT>& text, const std::basic_string<CharT>& set) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [&](CharT c) { return lookalike::IsLatChar(c, set); }));
}

template <class CharT>
void CheckProperties(const std::basic_string<CharT>& original, const Strings<CharT>& s) {
  const std::size_t latin = lookalike::CountLat(original, s.letters);
  CHECK(latin <= original.size());
  // CountLat works with runs of codes or a table, while CountOf asks IsLatChar of each character,
  // so two separate paths must agree.
  CHECK(latin == CountOf(original, s.letters));

  auto text = original;
  lookalike::ReplaceSimilar(text, s.lat, s.rus);
  CHECK(text.size() == original.size());
  // Each look-alike that turns Cyrillic leaves the Latin count: in "Hello" H, e and o go, so 5 - 3
  // = 2.
  CHECK(lookalike::CountLat(text, s.letters) == latin - CountOf(original, s.lat));

  text = original;
  lookalike::ReplaceSimilar(text, s.rus, s.lat);
  CHECK(text.size() == original.size());
  CHECK(lookalike::CountLat(text, s.letters) == latin + CountOf(original, s.rus));
  lookalike::ReplaceSimilar(text, s.lat, s.rus);
  // The round trip restores the text only when it began without Latin look-alikes, since those
  // come back as Cyrillic letters.
  if (CountOf(original, s.lat) == 0) CHECK(text == original);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckProperties(bytes, Windows1251());

  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // The low byte comes first, and an odd last byte is dropped by size / 2.
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckProperties(units, Utf16());
  return 0;
}
