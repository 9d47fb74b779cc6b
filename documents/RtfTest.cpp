/*
 * Runs ReadRtf on short RTF strings and checks both directions: the text that comes out, and the
 * bytes that come back after a change. One table compares Text() with what a reader would see. A
 * second passes one replacement to Changed, compares the whole file byte for byte, and reads the
 * result again to compare its text. The separate tests cover input and changes that must throw
 * DocumentError, the corrections made through Fixed, and two neighbouring letters changed in one
 * call.
 */
#include "documents/Formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/DocumentTesting.h"
#include "documents/Unicode.h"

namespace documents {
namespace {

using testing::Fixed;

struct TextCase {
  // Becomes the suffix of the test's name, so it must be unique in its table and may hold only
  // letters, digits and underscores.
  const char* name;
  // Rows with 8-bit text use ordinary literals, because \xEA in a raw literal would stay four
  // characters instead of becoming one byte.
  std::string rtf;
  // A last paragraph without \par still ends in a newline, so "one\par two" gives "one\ntwo\n",
  // while a document with no content gives an empty string.
  std::string text;  // UTF-8
};

// GoogleTest finds this overload through the struct's namespace and shows the row's name in a
// failure; without it, the struct would be dumped as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RtfText : public ::testing::TestWithParam<TextCase> {};

// Compares in UTF-8, so a failure prints letters that can be read instead of UTF-16 units.
TEST_P(RtfText, IsWhatAReaderSees) {
  EXPECT_EQ(Utf8(ReadRtf(GetParam().rtf)->Text()), GetParam().text);
}

// 8-bit text is written as bytes, the letters they are in a comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfText,
    ::testing::Values(
        TextCase{"empty", R"({\rtf1})", ""},
        TextCase{"paragraphs_and_empty_ones", R"({\rtf1 one\par\par two\par})", "one\n\ntwo\n"},
        TextCase{"last_paragraph_without_par", R"({\rtf1 one\par two})", "one\ntwo\n"},
        TextCase{"word_split_by_a_group",
                 "{\\rtf1\\ansi\\ansicpg1251 \xCA\xF0{\\b a}\xF2\xEA\xEE"
                 "\xF1\xF2\xFC\\par}",  // Кр{a}ткость
                 "Кр"
                 "a"
                 "ткость\n"},
        TextCase{"control_word_ends_at_its_space", R"({\rtf1\b bold\b0  next\par})", "bold next\n"},
        TextCase{"unicode_with_fallback", R"({\rtf1\uc1\u1082?\u1086?\u1084?p\par})", "комp\n"},
        TextCase{"unicode_with_hex_fallback", R"({\rtf1\u1082\'ea\u1086\'ee\par})", "ко\n"},
        TextCase{"unicode_fallback_of_two", R"({\rtf1\uc2\u1082??x{\uc0\u1086 y}\u1084??\par})",
                 "кxоyм\n"},
        TextCase{"negative_unicode", R"({\rtf1\u-3913?\par})", "\uF0B7\n"},
        TextCase{"hex_in_the_document_code_page", R"({\rtf1\ansi\ansicpg1251 \'ea\'ee\'f2\par})",
                 "кот\n"},
        TextCase{"hex_in_the_fonts_charset",
                 R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Times;}{\f1\fcharset204 )"
                 R"(Arial;}}\f0 \'e9{\f1 \'ea\'ee\'f2}\par})",
                 "éкот\n"},
        TextCase{
            "plain_goes_back_to_the_default_font",
            R"({\rtf1\ansi\deff1{\fonttbl\f0\fcharset0 A;\f1\fcharset204 B;}\f0\'e9\plain\'e9\par})",
            "éй\n"},
        TextCase{"literal_bytes_in_the_code_page", "{\\rtf1\\ansicpg1251 \xEA\xEE\xF2\\par}",
                 "кот\n"},
        TextCase{"escaped_braces_and_symbols",
                 R"({\rtf1 \{a\}\\ b\~c\-d\_e\emdash\tab f\ldblquote g\rdblquote\par})",
                 "{a}\\ b\u00A0c\u00ADd\u2011e\u2014\tf\u201Cg\u201D\n"},
        TextCase{"line_and_cells_end_lines",
                 R"({\rtf1\trowd\cellx100\cellx200 one\cell two\cell\row after\line next\par})",
                 "one\ntwo\nafter\nnext\n"},
        TextCase{"tables_and_fonts_are_no_text",
                 R"({\rtf1{\fonttbl{\f0 Times;}}{\colortbl;\red0\green0\blue0;}{\stylesheet{\s0 )"
                 R"(Normal;}}{\info{\title Title}{\author Me}}{\*\generator W;}text\par})",
                 "text\n"},
        TextCase{"unknown_starred_destination_skipped", R"({\rtf1{\*\unknown hidden}shown\par})",
                 "shown\n"},
        TextCase{"field_result_not_instruction",
                 R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}\par})", "link\n"},
        TextCase{"picture_data_no_text", R"({\rtf1{\pict\pngblip 89504e47}\par})", "\n"},
        TextCase{"binary_data_no_text", "{\\rtf1 a{\\pict\\bin4 {}\\x}b\\par}", "ab\n"},
        TextCase{"hidden_text_skipped", R"({\rtf1 a{\v hidden}b\v c\v0 d\par})", "abd\n"},
        TextCase{"ansi_copy_of_upr_skipped",
                 R"({\rtf1{\upr{ansi copy}{\*\ud{\u1082?\u1086?\u1090?}}}\par})", "кот\n"},
        TextCase{"page_styles_copy_of_the_header_skipped",
                 R"({\rtf1{\*\pgdsctbl{\pgdsc0{\header copy\par}Standard;}}{\header Head\par})"
                 R"(body\par})",
                 "Head\nbody\n"},
        TextCase{"footnote_after_its_paragraph",
                 R"({\rtf1 one{\super\chftn}{\footnote\pard{\super\chftn} note\par} word\par )"
                 R"(two\par})",
                 "one word\n note\ntwo\n"},
        TextCase{"comment_after_its_paragraph",
                 R"({\rtf1 a{\*\atnid X}{\*\atnauthor Me}\chatn{\*\annotation{\*\atndate 1}c)"
                 R"(omment}b\par})",
                 "ab\ncomment\n"},
        TextCase{"list_numbers_for_old_readers_skipped",
                 R"({\rtf1{\listtext 1.\tab}item\par{\pntext\'b7\tab}other\par})", "item\nother\n"},
        TextCase{"text_box_and_image_description",
                 R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 202}}{\sp{\sn )"
                 R"(wzDescription}{\sv alt}}{\shptxt box\par}}{\shprslt copy}}b\par})",
                 "ab\nalt\nbox\n"},
        TextCase{"text_after_the_document_ignored", R"({\rtf1 a\par}b)", "a\n"},
        TextCase{"unbalanced_end", R"({\rtf1 a{\b b)", "ab\n"},
        TextCase{"symbol_font_no_letters",
                 R"({\rtf1{\fonttbl{\f2\fcharset2 Symbol;}}{\f2 a\'b7}\par})", "\uF061\uF0B7\n"}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

// The first input has no RTF header. The second has one, but declares code page 932, where 82 A0
// is a single two-byte character, and the reader must throw instead of returning wrong letters.
TEST(Rtf, RefusesWhatIsNoRtf) {
  EXPECT_THROW(ReadRtf("plain text"), DocumentError);
  EXPECT_THROW(ReadRtf(R"({\rtf1\ansicpg932 \'82\'a0})"), DocumentError);
}

// One replacement of a single UTF-16 unit, with the file expected after it.
struct ChangeCase {
  const char* name;
  std::string rtf;
  std::size_t position;
  // May be longer than the unit it replaces, as in the row that puts о and a combining accent in
  // place of one letter.
  std::u16string replacement;
  // The complete file, so a row also fails if bytes around the letter change.
  std::string changed;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RtfChanged : public ::testing::TestWithParam<ChangeCase> {};

// Checks the bytes first and then their meaning: the new file, read again, must give the old text
// with just this replacement made, which shows that the letter did not merge with the control word
// or escape beside it.
TEST_P(RtfChanged, WritesTheLetterInTheFormItWasRead) {
  const ChangeCase& c = GetParam();
  const std::unique_ptr<Document> document = ReadRtf(c.rtf);
  const std::string changed = document->Changed({{c.position, 1, c.replacement}});
  EXPECT_EQ(changed, c.changed);
  std::u16string expected(document->Text());
  expected.replace(c.position, 1, c.replacement);
  EXPECT_EQ(ReadRtf(changed)->Text(), expected) << "read again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfChanged,
    ::testing::Values(
        ChangeCase{"literal_byte_in_the_code_page", "{\\rtf1\\ansicpg1251 \xEA{\\b a}\\par}", 1,
                   u"а", "{\\rtf1\\ansicpg1251 \xEA{\\b \xE0}\\par}"},
        ChangeCase{"literal_the_code_page_lacks", R"({\rtf1\ansicpg1252 \u1082?a\par})", 1, u"а",
                   R"({\rtf1\ansicpg1252 \u1082?\u1072?\par})"},
        ChangeCase{"hex_stays_hex", R"({\rtf1\ansicpg1251 \'ea\'e0\par})", 1, u"a",
                   R"({\rtf1\ansicpg1251 \'ea\'61\par})"},
        ChangeCase{"hex_the_code_page_lacks", R"({\rtf1\ansicpg1252 \'e9\par})", 0, u"к",
                   R"({\rtf1\ansicpg1252 \u1082?\par})"},
        ChangeCase{"unicode_keeps_a_fallback_the_font_shows",
                   R"({\rtf1{\fonttbl{\f1\fcharset204 A;}}\f1\u1082\'ea\u97a\par})", 1, u"а",
                   R"({\rtf1{\fonttbl{\f1\fcharset204 A;}}\f1\u1082\'ea\u1072\'e0\par})"},
        ChangeCase{"unicode_to_latin", R"({\rtf1 x\u1077?\par})", 1, u"e",
                   R"({\rtf1 x\u101e\par})"},
        ChangeCase{"unicode_with_two_fallbacks", R"({\rtf1\uc2 \u1077??\par})", 0, u"e",
                   R"({\rtf1\uc2 \u101e?\par})"},
        ChangeCase{"unicode_without_fallback", R"({\rtf1\uc0 \u1077 1\par})", 0, u"e",
                   R"({\rtf1\uc0 \u101 1\par})"},
        ChangeCase{"letter_after_a_control_word", "{\\rtf1\\ansicpg1251\\b\xEC\\par}", 0, u"m",
                   "{\\rtf1\\ansicpg1251\\b m\\par}"},
        ChangeCase{"escape_after_a_star", R"({\rtf1\ansicpg1252 \*a\par})", 0, u"а",
                   R"({\rtf1\ansicpg1252 \*{}\u1072?\par})"},
        ChangeCase{"hex_digit_after_a_lone_quote",
                   "{\\rtf1\\ansicpg1251 \\'\xF1"
                   "1\\par}",
                   0, u"c", "{\\rtf1\\ansicpg1251 \\'{}c1\\par}"},
        ChangeCase{"hex_digit_after_a_quote_and_a_digit", "{\\rtf1\\ansicpg1251 \\'e\xC0\\par}", 1,
                   u"A", "{\\rtf1\\ansicpg1251 \\'e{}A\\par}"},
        ChangeCase{"letter_after_a_control_word_in_a_fallback",
                   "{\\rtf1\\ansicpg1251 \\u1082\\b\xEC\\par}", 1, u"m",
                   "{\\rtf1\\ansicpg1251 \\u1082\\b m\\par}"},
        ChangeCase{"two_letters_for_one", "{\\rtf1\\ansicpg1251 \xEC\xF3\\par}", 1, u"о\u0301",
                   "{\\rtf1\\ansicpg1251 \xEC\xEE\\u769?\\par}"}),
    [](const ::testing::TestParamInfo<ChangeCase>& row) { return std::string(row.param.name); });

// The bold group splits the first word, so the mix shows only if letters are joined across groups.
// The last word is wholly Latin and must stay as it is.
TEST(Rtf, ChangesOnlyTheLettersOfWordsThatMixAlphabets) {
  // A Latin a in bold inside «Кр?ткость», a Latin o as \u escape's neighbour in «кoт».
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251 \xCA\xF0{\\b a}\xF2\xEA\xEE\xF1\xF2\xFC \\u1082?o\\u1090? "
      "cat\\par}";
  const std::unique_ptr<Document> document = ReadRtf(rtf);
  const std::string fixed = Fixed(*document);
  // The Latin a becomes the byte E0 and the Latin o the byte EE, both literal as before, since
  // code page 1251 has these letters. The escapes on either side of the o keep their numbers and
  // fallbacks.
  EXPECT_EQ(fixed,
            "{\\rtf1\\ansi\\ansicpg1251 \xCA\xF0{\\b \xE0}\xF2\xEA\xEE\xF1\xF2\xFC "
            "\\u1082?\xEE\\u1090? cat\\par}");
  EXPECT_EQ(Utf8(ReadRtf(fixed)->Text()), "Краткость кот cat\n");
  // Once corrected, no word mixes alphabets, so another run must return the same bytes.
  EXPECT_EQ(Fixed(*ReadRtf(fixed)), fixed) << "a second fix changes more";
}

// A Latin C written straight after \p would be read with the following letters as the control word
// \pCar, and the text would be lost. The literal is split after \xD1 because the a that follows is
// a hex digit and would be taken into the escape.
TEST(Rtf, NeighboursChangedTogetherStayApart) {
  // The \u's fallback of two holds the control word \p, after which the С (\xD1) came.
  const std::string rtf =
      "{\\rtf1\\ansicpg1251\\uc2 \\u1077?\\p\xD1"
      "ar\\par}";
  const std::unique_ptr<Document> document = ReadRtf(rtf);
  ASSERT_EQ(Utf8(document->Text()), "еСar\n");
  // Both replacements go in one call, with positions that refer to the text before either is made.
  const std::string changed = document->Changed({{0, 1, u"e"}, {1, 1, u"C"}});
  EXPECT_EQ(Utf8(ReadRtf(changed)->Text()), "eCar\n") << changed;
}

// The text is "ab\n", so 2 is the newline that \par gave, which has no letter in the file to
// rewrite, and 3 is past the end.
TEST(Rtf, RefusesChangesOutsideTheLetters) {
  const std::unique_ptr<Document> document = ReadRtf(R"({\rtf1 ab\par})");
  EXPECT_THROW(document->Changed({{2, 1, u"x"}}), DocumentError);  // the line's end
  EXPECT_THROW(document->Changed({{3, 1, u"x"}}), DocumentError);
}

}  // namespace
}  // namespace documents
