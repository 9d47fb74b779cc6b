// The rich text that the Windows editor writes, checked as text: it includes no Windows header,
// so these run on every build.

#include "vcl/win32/Rtf.h"

#include <gtest/gtest.h>

namespace vcl::win32 {
namespace {

constexpr TColor kGreen{0x0000AA00};

std::string FontTable(const std::string& rtf) {
  const std::size_t start = rtf.find("{\\fonttbl");
  return rtf.substr(start, rtf.find("}}", start) + 2 - start);
}

std::string Body(const std::string& rtf) {
  const std::size_t fontSize = rtf.find("\\fs");
  return rtf.substr(rtf.find(' ', fontSize) + 1);
}

struct FaceCase {
  String face;
  int charset;
  std::string entry;  // empty: rich text cannot name the face
};

TEST(Rtf, TheFontTableNamesAnAsciiFaceEscapedAndNoOther) {
  const FaceCase cases[] = {
      {u"Arial", DEFAULT_CHARSET, "{\\fonttbl{\\f0\\fcharset1 Arial;}}"},
      {u"Times New Roman", RUSSIAN_CHARSET, "{\\fonttbl{\\f0\\fcharset204 Times New Roman;}}"},
      {u"A\\B {C}", DEFAULT_CHARSET, "{\\fonttbl{\\f0\\fcharset1 A\\\\B \\{C\\};}}"},
      {u"Курьер", RUSSIAN_CHARSET, ""},
      {u"Ünïcode", DEFAULT_CHARSET, ""},
      {u"Semi;colon", DEFAULT_CHARSET, ""},
      {u"Tab\there", DEFAULT_CHARSET, ""},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::optional<std::string> rtf =
        RtfOf(u"x", {c.face, 24, c.charset, {}}, {{0, 1, clWindowText}});
    if (c.entry.empty()) {
      EXPECT_FALSE(rtf.has_value());
    } else {
      ASSERT_TRUE(rtf.has_value());
      EXPECT_EQ(FontTable(*rtf), c.entry);
    }
  }
}

struct BodyCase {
  String content;
  int charset;
  std::vector<native::ColourRun> runs;
  std::string body;
};

// Escapes, breaks, Cyrillic as bytes only in a Russian font, and colours numbered in the order
// they first appear, the automatic one as 0.
TEST(Rtf, TheContentIsEscapedAndEachRunTakesItsColour) {
  const BodyCase cases[] = {
      {u"a{b}\\c", DEFAULT_CHARSET, {{0, 6, clWindowText}}, "\\cf0 a\\{b\\}\\\\c}"},
      {u"x\ry\tz", DEFAULT_CHARSET, {{0, 5, clWindowText}}, "\\cf0 x\\par\ny\\tab z}"},
      {u"Мир", RUSSIAN_CHARSET, {{0, 3, clWindowText}}, "\\cf0 \xcc\xe8\xf0}"},
      {u"Мир", DEFAULT_CHARSET, {{0, 3, clWindowText}}, "\\cf0 \\u1052 \\u1080 \\u1088 }"},
      {u"ё\u20AC\U0001F600",
       RUSSIAN_CHARSET,
       {{0, 4, clWindowText}},
       "\\cf0 \\u1105 \\u8364 \\u-10179 \\u-8704 }"},
      {u"aбc",
       RUSSIAN_CHARSET,
       {{0, 1, clRed}, {1, 2, clWindowText}, {2, 3, kGreen}},
       "\\cf1 a\\cf0 \xe1\\cf2 c}"},
      {u"abab",
       DEFAULT_CHARSET,
       {{0, 1, kGreen}, {1, 2, clRed}, {2, 3, kGreen}, {3, 4, clRed}},
       "\\cf1 a\\cf2 b\\cf1 a\\cf2 b}"},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.body);
    const std::optional<std::string> rtf = RtfOf(c.content, {u"Arial", 24, c.charset, {}}, c.runs);
    ASSERT_TRUE(rtf.has_value());
    EXPECT_EQ(Body(*rtf), c.body);
  }
}

TEST(Rtf, TheHeaderGivesTheColoursSizeAndStyles) {
  TFontStyles styles;
  styles.Include(fsBold);
  styles.Include(fsStrikeOut);
  const std::optional<std::string> rtf =
      RtfOf(u"ab", {u"Arial", 21, DEFAULT_CHARSET, styles}, {{0, 1, kGreen}, {1, 2, clRed}});
  ASSERT_TRUE(rtf.has_value());
  EXPECT_EQ(rtf->substr(0, rtf->find("\\cf")),
            "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc0{\\fonttbl{\\f0\\fcharset1 Arial;}}"
            "{\\colortbl ;\\red0\\green170\\blue0;\\red255\\green0\\blue0;}"
            "\\pard\\plain\\f0\\fs21\\b\\strike ");
}

// Pictures and embedded objects go, with everything inside their groups; escaped braces inside
// them do not end them early, and a group whose name only begins like one stays.
TEST(Rtf, WithoutPicturesDropsPictureAndObjectGroupsOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\\rtf1 a{\\pict\\wmetafile8 0a0b}b}", "{\\rtf1 ab}"},
      {"{\\rtf1 a{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 11}}b}", "{\\rtf1 ab}"},
      {"{\\rtf1 a{\\object{\\*\\objdata 0102\\}}{\\result r}}b}", "{\\rtf1 ab}"},
      {"{\\rtf1 {\\pictures kept}\\{\\pict\\}}", "{\\rtf1 {\\pictures kept}\\{\\pict\\}}"},
      {"{\\rtf1 a{\\pict unclosed", "{\\rtf1 a"},
  };
  for (const auto& [rtf, expected] : cases) {
    EXPECT_EQ(WithoutPictures(rtf), expected) << rtf;
  }
}

// Each cell's end and each row's cell definition is followed by the mark; no other control word,
// escaped text or a word that only begins like one.
TEST(Rtf, TableParagraphsAreMarkedAfterEachCellAndCellDefinition) {
  const std::pair<std::string, std::string> cases[] = {
      {"\\trowd\\cellx2000\\cellx-40 ab\\cell cd\\cell \\row",
       "\\trowd\\cellx2000 \\intbl \\cellx-40 \\intbl ab\\cell \\intbl cd\\cell \\intbl \\row"},
      {"\\cellpadding5 a\\\\cell\\par", "\\cellpadding5 a\\\\cell\\par"},
      {"{\\rtf1 plain\\par}", "{\\rtf1 plain\\par}"},
      {"a\\cell", "a\\cell \\intbl "},
  };
  for (const auto& [rtf, expected] : cases) {
    EXPECT_EQ(WithTableParagraphsMarked(rtf), expected) << rtf;
  }
}

// Wine's \\li (the offset) and \\fi (the first line's indent) as \\li and \\fi mean them; a
// paragraph with neither, and rich text of another writer, stay.
TEST(Rtf, WinesIndentsAreMended) {
  const std::string wine = "{\\rtf1{\\*\\generator Wine Riched20 2.0;}";
  const std::pair<std::string, std::string> cases[] = {
      {wine + "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pndec}\\sl-240\\li360\\fi360 one\\par}",
       wine + "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pndec}\\sl-240\\li720\\fi-360 one\\par}"},
      {wine + "\\pard\\fi360 x\\par\\pard\\li-200 y\\par}",
       wine + "\\pard\\li360\\fi0 x\\par\\pard\\li-200\\fi200 y\\par}"},
      {wine + "\\pard\\sl-240 plain\\par\\pardeftab x}",
       wine + "\\pard\\sl-240 plain\\par\\pardeftab x}"},
      {"{\\rtf1\\pard\\li360\\fi360 one\\par}", "{\\rtf1\\pard\\li360\\fi360 one\\par}"},
  };
  for (const auto& [rtf, expected] : cases) {
    EXPECT_EQ(WithWineIndentsMended(rtf), expected) << rtf;
  }
}

}  // namespace
}  // namespace vcl::win32
