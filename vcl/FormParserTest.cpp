/*
 * Checks the parser alone, with no form or controls. One good text covers the value kinds, nesting
 * and line numbers; a table of bad texts pairs each with the message it must give.
 */
#include "vcl/FormParser.h"
#include "vcl/testing/Expected.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vcl {
namespace {

TEST(FormParser, ReadsEveryKindOfValueAndNesting) {
  const TObjectDescription root = ParseFormDescription(
      "object frmMain: TfrmMain\n"
      "  Left = -189\n"
      "  Caption = 'It''s '#1060'orm'#13#10'!'\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  Anchors = []\n"
      "  Color = clBtnFace\n"
      "  object reMain: TRichEdit\n"
      "    Lines.Strings = (\n"
      "      'reMain'\n"
      "      'Привет')\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(root.name, "frmMain");
  EXPECT_EQ(root.className, "TfrmMain");
  ASSERT_EQ(root.properties.size(), 5u);
  EXPECT_EQ(root.properties[0].name, "Left");
  EXPECT_EQ(root.properties[0].value.integer, -189);
  EXPECT_EQ(root.properties[0].line, 2);
  // The doubled quote gives one, #1060 is U+0424, and #13#10 gives CR LF, joined to the quoted
  // parts around them.
  EXPECT_EQ(root.properties[1].value.text, u"It's \u0424orm\r\n!");
  EXPECT_EQ(root.properties[2].name, "Font.Style");
  EXPECT_EQ(root.properties[2].value.set, (std::vector<std::string>{"fsBold", "fsItalic"}));
  // The property is still recorded for [], with no members.
  EXPECT_TRUE(root.properties[3].value.set.empty());
  EXPECT_EQ(root.properties[4].value.identifier, "clBtnFace");
  ASSERT_EQ(root.children.size(), 1u);
  // Lines count from 1, and a nested object keeps the line of its own 'object' word.
  EXPECT_EQ(root.children[0].line, 7);
  EXPECT_EQ(root.children[0].properties[0].value.strings,
            (std::vector<String>{u"reMain", u"\u041F\u0440\u0438\u0432\u0435\u0442"}));
}

struct BadText {
  const char* name;
  const char* text;
  const char* message;
};

// Rows print by name, which keeps test listings short.
void PrintTo(const BadText& row, std::ostream* out) { *out << row.name; }

const BadText kBadTexts[] = {
    {"MissingEnd", "object a: TA\n  Left = 1\n",
     "line 3: 'end' was expected before the end of the text"},
    {"MissingClass", "object a\nend\n", "line 2: ':' was expected"},
    {"UnterminatedString", "object a: TA\n  Caption = 'abc\nend\n",
     "line 2: the string does not end on its line"},
    {"BadValue", "object a: TA\n  Left = ?\nend\n", "line 2: a value was expected"},
    {"NumberGlued", "object a: TA\n  Left = 12px\nend\n", "line 2: an integer was expected"},
    {"BadCharacterCode", "object a: TA\n  Caption = #55296\nend\n",
     "line 2: #55296 is not a character"},
    {"BadSet", "object a: TA\n  Anchors = [akLeft akTop]\nend\n", "line 2: ']' was expected"},
    {"TextAfterEnd", "object a: TA\nend\nobject b: TB\nend\n",
     "line 3: text after the final 'end'"},
    {"NotUtf8", "object a: TA\n  Caption = '\xFF'\nend\n", "line 2: the text is not UTF-8"},
    {"InheritedIsNotRead", "inherited a: TA\nend\n", "line 1: 'object' was expected"},
    {"Empty", "", "line 1: 'end' was expected before the end of the text"},
};

class FormParserError : public ::testing::TestWithParam<BadText> {};

TEST_P(FormParserError, NamesTheLine) {
  EXPECT_THROW_MSG(ParseFormDescription(GetParam().text), EReadError, GetParam().message);
}

// Row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(BadTexts, FormParserError, ::testing::ValuesIn(kBadTexts),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vcl
