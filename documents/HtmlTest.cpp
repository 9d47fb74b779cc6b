/*
 * Checks what text a page is read as, and what bytes come out when letters of that text are
 * changed. Two tables drive most of it: one pairs a page with its text, the other pairs a page and
 * one replacement with the whole page expected afterwards. The second kind also reads its result
 * again, so a change that looks right but disturbs the neighbouring text or markup still fails.
 * The remaining tests cover pages and changes that must be refused, and the fixing of words that
 * mix alphabets.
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

// The name becomes part of the test's name, so it must be unique in its table and hold only ASCII
// letters, digits and underscores. The page is a std::string so that it can contain NUL bytes,
// which then need an explicit length, as in the UTF-16 case.
struct TextCase {
  const char* name;
  std::string html;
  std::string text;  // UTF-8
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HtmlText : public ::testing::TestWithParam<TextCase> {};

// The document's text is UTF-16 and is converted first, so that a mismatch is shown as readable
// UTF-8.
TEST_P(HtmlText, IsWhatABrowserShows) {
  EXPECT_EQ(Utf8(ReadHtml(GetParam().html)->Text()), GetParam().text);
}

// 8-bit text is written as bytes, the letters they are in a comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlText,
    ::testing::Values(
        TextCase{"empty", "", ""},
        TextCase{"paragraph_at_a_line_start_is_no_word", "<p>один</p>\n<p>два</p>\n",
                 "один\nдва\n"},
        TextCase{"word_split_by_inline_tags", "<p>Кр<strong>a</strong>ткость <i>x</i>y</p>",
                 "Кр"
                 "a"
                 "ткость xy\n"},
        TextCase{"blocks_end_words",
                 "<div>a</div><div>b<br>c</div><ul><li>d<li>e</ul>"
                 "<table><tr><td>f<td>g</table>",
                 "a\nb\nc\nd\ne\nf\ng\n"},
        TextCase{"spaces_collapse", "<p>  one \n\t two  <b> three </b> </p>", "one two three\n"},
        TextCase{"preformatted_keeps_spaces_and_lines", "<pre>\n a  b\n c</pre>", " a  b\n c\n"},
        TextCase{"references_are_letters",
                 "<p>&#1082;&#x43E;&#X422; &eacute;&amp;&lt; &copy2024 &acy;&nosuch;</p>",
                 "коТ é&< ©2024 а&nosuch;\n"},
        TextCase{"references_past_unicode_are_replacement_characters",
                 "<p>&#x100000041;z &#4294967361;q &#xFFFFFFFFы &#x80000000 &#x110000; конец</p>",
                 "\uFFFDz \uFFFDq \uFFFDы \uFFFD \uFFFD конец\n"},
        TextCase{"legacy_reference_before_another", "<p>&eacute2&amp;&notit;</p>", "é2&¬it;\n"},
        TextCase{"legacy_references_in_an_attribute", "<img alt='&notit; &not=x &copy2 &copy.'>",
                 "&notit; &not=x &copy2 ©.\n"},
        TextCase{"title_then_body_and_no_scripts",
                 "<html><head><title>Заглавие</title><style>p{}</style><script>var a;</script>"
                 "</head><body><!-- note -->текст</body></html>",
                 "Заглавие\nтекст\n"},
        TextCase{"image_alt_after_its_line",
                 "<p>до <img alt=\"кар&#1090;инка\" src=x> после<img alt=2></p><img alt=3>",
                 "до после\nкартинка\n2\n3\n"},
        TextCase{"cr_lf_and_nul", std::string("<p>a\r\nb\rc\0d</p>", 14), "a b cd\n"},
        TextCase{"windows_1251_from_meta",
                 "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                 "charset=windows-1251\"></head><body><p>\xEA\xEE\xF2</p></body></html>",  // кот
                 "кот\n"},
        TextCase{"koi8_r_from_meta_charset", "<meta charset=koi8-r><p>\xCB\xCF\xD4</p>",  // кот
                 "кот\n"},
        TextCase{"xml_declaration",
                 "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                 "<html><body><p>\xEA\xEE\xF2</p></body></html>",
                 "кот\n"},
        TextCase{"utf8_byte_order_mark", "\xEF\xBB\xBF<p>кот</p>", "кот\n"},
        TextCase{"utf16_byte_order_mark", std::string("\xFF\xFE<\0p\0>\0:\x04>\x04\x42\x04", 14),
                 "кот\n"}),
    [](const ::testing::TestParamInfo<TextCase>& row) { return std::string(row.param.name); });

// In the first page EA opens a three-byte UTF-8 sequence, but EE cannot continue one, so the
// default encoding fails. In the second the bytes are plain ASCII and the label alone is the
// reason to refuse.
TEST(Html, RefusesWhatItCannotRead) {
  EXPECT_THROW(ReadHtml("<p>\xEA\xEE\xF2</p>"), DocumentError);  // no charset, and no UTF-8
  EXPECT_THROW(ReadHtml("<meta charset=shift_jis><p>a</p>"), DocumentError);
}

// The position counts UTF-16 units of the text as read, not bytes of the page: in "a\r\nк\r\no"
// each line break is one space, so the last letter is at 4. One unit is replaced there.
struct ChangeCase {
  const char* name;
  std::string html;
  std::size_t position;
  std::u16string replacement;
  std::string changed;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class HtmlChanged : public ::testing::TestWithParam<ChangeCase> {};

// The expected text is made by the same replacement on the text first read. Comparing it with the
// changed page read anew shows that the letter arrived and that nothing around it is read
// differently.
TEST_P(HtmlChanged, WritesTheLetterAsItWasWritten) {
  const ChangeCase& c = GetParam();
  const std::unique_ptr<Document> document = ReadHtml(c.html);
  const std::string changed = document->Changed({{c.position, 1, c.replacement}});
  EXPECT_EQ(changed, c.changed);
  std::u16string expected(document->Text());
  expected.replace(c.position, 1, c.replacement);
  EXPECT_EQ(ReadHtml(changed)->Text(), expected) << "read again";
}

// Several cases turn on what the new letter would do where it lands. In "a &lt;b <рaper" the text
// is "a <b <рaper", so position 6 is the Cyrillic letter; a bare Latin p there would open a tag,
// and &#112; is expected instead. With iso-8859-1 and cp1250 the Cyrillic letter has no byte, so
// U+043E appears as &#1086;. A named reference stays named if the new letter has a name, &ocirc;
// becoming &ocy;, and otherwise turns decimal, &acy; becoming &#97;.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlChanged,
    ::testing::Values(
        ChangeCase{"utf8_literal", "<p>к<b>o</b>т</p>", 1, u"о", "<p>к<b>о</b>т</p>"},
        ChangeCase{"windows_1251_literal", "<meta charset=windows-1251><p>\xEAo\xF2</p>", 1, u"о",
                   "<meta charset=windows-1251><p>\xEA\xEE\xF2</p>"},
        ChangeCase{"literal_the_encoding_lacks", "<meta charset=iso-8859-1><p>&#1082;o</p>", 1,
                   u"о", "<meta charset=iso-8859-1><p>&#1082;&#1086;</p>"},
        ChangeCase{"after_a_reference_of_many_digits",
                   "<p>&#" + std::string(45, '0') + "1082;o</p>", 1, u"о",
                   "<p>&#" + std::string(45, '0') + "1082;о</p>"},
        ChangeCase{"after_a_reference_past_unicode", "<meta charset=cp1250>&#xffffffff\xFB", 1,
                   u"о", "<meta charset=cp1250>&#xffffffff&#1086;"},
        ChangeCase{"decimal", "<p>&#1082;&#111;</p>", 1, u"о", "<p>&#1082;&#1086;</p>"},
        ChangeCase{"hex_keeps_its_case", "<p>&#X43A;&#x6F;</p>", 1, u"о", "<p>&#X43A;&#x43E;</p>"},
        ChangeCase{"hex_lower_digits", "<p>&#x6f;&#x43A;</p>", 0, u"о", "<p>&#x43e;&#x43A;</p>"},
        ChangeCase{"named_to_named", "<p>&kcy;&#111;&ocirc;</p>", 2, u"о",
                   "<p>&kcy;&#111;&ocy;</p>"},
        ChangeCase{"named_without_a_name_to_decimal", "<p>c&acy;t</p>", 1, u"a", "<p>c&#97;t</p>"},
        ChangeCase{"in_alt_text", "<img alt='к&#111;т'>", 1, u"о", "<img alt='к&#1086;т'>"},
        ChangeCase{"after_cr_lf", "<p>a\r\nк\r\no</p>", 4, u"о", "<p>a\r\nк\r\nо</p>"},
        ChangeCase{"latin_letter_that_would_open_a_tag", "<p>a &lt;b <рaper></p>", 6, u"p",
                   "<p>a &lt;b <&#112;aper></p>"},
        ChangeCase{"latin_letter_that_would_end_the_title", "<title>x</titlе></title>", 7, u"e",
                   "<title>x</titl&#101;></title>"},
        ChangeCase{"latin_letter_that_would_make_a_reference", "<p>&аmp;</p>", 1, u"a",
                   "<p>&&#97;mp;</p>"},
        ChangeCase{"utf16", std::string("\xFF\xFE:\x04o\0", 6), 1, u"о",
                   std::string("\xFF\xFE:\x04>\x04", 6)}),
    [](const ::testing::TestParamInfo<ChangeCase>& row) { return std::string(row.param.name); });

// Inside xmp a browser decodes no references, so &#1086; would be shown as those seven characters,
// and iso-8859-1 has no byte for the letter either. With both ways closed, the change has to
// throw.
TEST(Html, ALetterThatNoReferenceCanStandForIsAnError) {
  const std::unique_ptr<Document> document =
      ReadHtml("<meta charset=iso-8859-1><xmp>&#1082;o</xmp>");
  // The position used next depends on this text: the undecoded reference fills 0 to 6 and the
  // letter o stands at 7. ASSERT stops the test here if the page is read otherwise.
  ASSERT_EQ(document->Text(), u"&#1082;o\n");
  EXPECT_THROW(document->Changed({{7, 1, u"о"}}), DocumentError);
}

// In an attribute &not stays plain text while an ASCII letter, a digit or an equals sign follows
// it. Position 4 is the i just after it; a Cyrillic letter there, or the & of a reference to one,
// would let &not be read as ¬ and alter text that was not to change.
TEST(Html, ALetterThatWouldChangeTheMarkupBeforeItIsAnError) {
  const std::unique_ptr<Document> document = ReadHtml("<img alt='&notit;'>");
  ASSERT_EQ(document->Text(), u"&notit;\n");
  EXPECT_THROW(document->Changed({{4, 1, u"о"}}), DocumentError);
}

// The first mixed word is split by a tag and the second holds a reference, and both become
// Cyrillic. The third is Latin apart from &acy;, so it is that letter which changes, to &#97;. The
// pure word cat and all markup must come back byte for byte.
TEST(Html, ChangesOnlyTheLettersOfWordsThatMixAlphabets) {
  const std::string page =
      "<!DOCTYPE html>\n<html><head><title>T</title></head>\n<body>\n<p>Кр<strong>a</strong>"
      "ткость и к&#111;т</p>\n<p>cat and c&acy;t</p>\n</body></html>\n";
  const std::string fixed = Fixed(*ReadHtml(page));
  EXPECT_EQ(fixed,
            "<!DOCTYPE html>\n<html><head><title>T</title></head>\n<body>\n<p>Кр<strong>а</strong>"
            "ткость и к&#1086;т</p>\n<p>cat and c&#97;t</p>\n</body></html>\n");
  // A page already fixed has no mixed words left, so fixing it again must return it unchanged.
  EXPECT_EQ(Fixed(*ReadHtml(fixed)), fixed) << "a second fix changes more";
}

// A mathematical letter, two units of the text, is one character of the page, written or a
// reference.
TEST(Html, AMathematicalLetterIsChangedWhole) {
  // U+1D40C is the pair D835 DC0C in the text, four UTF-8 bytes in the first word and one hex
  // reference in the second. Replacing only half of the pair would leave a lone surrogate; the
  // whole becomes U+041C, written in each place in the form found there.
  const std::string fixed = Fixed(*ReadHtml("<p>𝐌ир &#x1D40C;ир</p>"));
  EXPECT_EQ(fixed, "<p>Мир &#x41C;ир</p>");
  EXPECT_EQ(ReadHtml(fixed)->Text(), u"Мир Мир\n");
}

}  // namespace
}  // namespace documents
