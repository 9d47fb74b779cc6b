/*
 * Builds expected colour maps; breaks are sorted out before red is asked, so "a\r\nb" gives four
 * characters.
 */
#include "vcl/testing/Expected.h"

namespace vcl::testing {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::string ColourMapWithRed(const String& text, const std::function<bool(char16_t)>& red) {
  std::string map;
  for (char16_t c : text) map += c == u'\r' || c == u'\n' ? '|' : red(c) ? 'r' : '.';
  return map;
}

}  // namespace vcl::testing
