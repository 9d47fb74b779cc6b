/*
 * Checks the text conversions on short literals: mixed line breaks, content to text and back, and
 * UTF-8 with malformed input.
 */
#include "vcl/Text.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

TEST(Text, EveryKindOfLineBreakBecomesCrLf) {
  EXPECT_EQ(WithCrLfBreaks(u"a\nb\rc\r\nd\n\ne\u2029f\r"), u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\nf\r\n");
  EXPECT_EQ(WithCrLfBreaks(u"\u2028 stays"), u"\u2028 stays");
}

TEST(Text, ContentAndTextConvertBothWays) {
  const String text = u"one\r\n\r\ntwo \U0001F600\r\n";
  const String content = TextToContent(text, u'\u2029');
  EXPECT_EQ(content, u"one\u2029\u2029two \U0001F600\u2029");
  // Longer than the result, so leftovers from the old contents would show.
  String back = u"longer than the text, whose memory is used again";
  ContentToText(content, u'\u2029', back);
  EXPECT_EQ(back, text);
  ContentToText(u"", u'\r', back);
  EXPECT_EQ(back, u"");
}

TEST(Text, Utf8RoundTripAndReplacementOfWhatIsNotUtf8) {
  const String text = u"Мама \U0001F600 e\u0301";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  // The literal is split because a hex escape would take the b after it as one more digit.
  EXPECT_EQ(FromUtf8("a\xFF"
                     "b\xD0"),
            u"a\uFFFDb\uFFFD");
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
  EXPECT_EQ(ToUtf8(String(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vcl
