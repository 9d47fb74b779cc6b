/*
 * Checks how words that mix alphabets are found and fixed, mostly by running tables of input
 * against expected output. The largest table drives the whole-text fix through a parameterised
 * suite, where each result is fixed a second time to show that it is stable. The other tests look
 * underneath that: reported positions and replacements, the fence state handed from one call to
 * the next, Windows-1251 bytes, the search for UTF-8 lines worth decoding, and the classes of
 * single code units. The tests share no mutable state, so they can run in any order.
 */
#include "lookalike/Words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookalike/Alphabets.h"

namespace lookalike {
namespace {

// One row of the table: `text` goes through the fix and has to come out as `fixed`. Where the two
// are equal, the row keeps a rule from reaching too far. The rows work against each other: the
// Latin a in «дом, a потом» is rewritten after its comma, while the A in «из пункта A в пункт B»,
// with no comma before it, stays. Loosening a rule for one row can therefore break another.
struct FixCase {
  // Becomes the last part of the test's name through the lambda that closes the table, so it has
  // to be unique there and hold nothing but ASCII letters, digits and underscores, or GoogleTest
  // refuses the suite.
  const char* name;
  std::u16string text;
  // May depend on the neighbours and not on the word alone. A word with two Cyrillic and two Latin
  // letters, Роxa, becomes Russian between two Russian words and stays as it is when it stands
  // alone; Рa, one of each, becomes Latin between English words.
  std::u16string fixed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FixCase. Without it a failing row would be shown as a dump of the struct's bytes instead of by
// its name.
void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

// Holds no set-up; it ties the parameter type to the suite name that TEST_P and the instantiation
// below both use.
class FixWords : public testing::TestWithParam<FixCase> {};

TEST_P(FixWords, FixesEachWordToItsAlphabetAndNothingElse) {
  const FixCase& c = GetParam();
  // No CanHold is passed, so the letters a fix may write are not limited by an encoding here.
  const std::u16string fixed = FixMixedWords(c.text);
  EXPECT_EQ(fixed, c.fixed);
  // Fixing has to settle in one pass, although rules of context read a word's neighbours. In «ехал
  // c другoм» the lone c is judged by its neighbour as fixed, «другом»; were it judged by the raw
  // word, it could be left for a second pass to change, and this line would catch that.
  EXPECT_EQ(FixMixedWords(fixed), fixed) << "a second fix changes more";
}

// Cyrillic letters are written as such and Latin ones as such; where a case turns on a letter
// that looks the same in both, the comment says which is which.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixWords,
    testing::Values(
        FixCase{"empty", u"", u""},
        FixCase{"latin_o_in_russian_word", u"кoмпании", u"компании"},  // o Latin
        FixCase{"words_of_lookalikes_go_to_the_majority", u"Р\u0061x Аmericana",
                u"Pax Americana"},  // Р and А Cyrillic
        FixCase{"latin_B_p_a_in_russian_name", u"Bаpвapа", u"Варвара"},
        FixCase{"latin_I_has_no_russian_double", u"Х\u0049Х век", u"XIX век"},  // Х Cyrillic
        FixCase{"stressed_latin_vowel", u"мóре", u"мо\u0301ре"},
        FixCase{"undecidable_word_stays", u"Qиwi", u"Qиwi"},
        FixCase{"english_quote_stays", u"Он сказал: «I love you».", u"Он сказал: «I love you»."},
        FixCase{"addresses_stay", u"пишите на ivan.petrov@example.com или example.com",
                u"пишите на ivan.petrov@example.com или example.com"},
        FixCase{"english_words_stay", u"Windows, Saint Petersburg, Homo sapiens",
                u"Windows, Saint Petersburg, Homo sapiens"},
        FixCase{"hyphen_parts_words", u"интернет-мaгазин", u"интернет-магазин"},
        FixCase{"treebank_tokens", u"подпиcаться вcе Аg2Te", u"подписаться все Ag2Te"},
        FixCase{"cyrillic_i_and_kha_in_english_word", u"mіхed", u"mixed"},
        FixCase{"greek_capital_in_russian_word", u"ΑЛЕКСАНДР", u"АЛЕКСАНДР"},
        FixCase{"fullwidth_latin_in_russian_word", u"кｏшка", u"кошка"},
        FixCase{"latin_e_with_diaeresis", u"ëлка", u"ёлка"},
        FixCase{"soft_hyphen_and_stress_stay_inside_the_word", u"кo\u00ADмпа\u0301ния",
                u"ко\u00ADмпа\u0301ния"},
        FixCase{"lone_latin_c_between_russian_words", u"в магазин c другом", u"в магазин с другом"},
        FixCase{"lone_latin_between_russian_words_across_punctuation", u"дом, a потом",
                u"дом, а потом"},
        FixCase{"lone_latin_first_on_a_line", u"текст\r\nA потом…", u"текст\r\nА потом…"},
        FixCase{"lone_latin_among_formulas_stays", u"x = a + b", u"x = a + b"},
        FixCase{"lone_latin_conjunction_after_code", u"exit(3), a также", u"exit(3), а также"},
        FixCase{"lone_latin_preposition_before_a_name", u"при использовании c MCL_FUTURE",
                u"при использовании с MCL_FUTURE"},
        FixCase{"lone_latin_capital_preposition_starts_a_sentence", u"Вот. B Debian можно",
                u"Вот. В Debian можно"},
        FixCase{"lone_latin_preposition_before_the_case_it_governs", u"как y него", u"как у него"},
        FixCase{"lone_latin_preposition_before_a_word_read_as_fixed", u"ехал c другoм",
                u"ехал с другом"},  // o Latin
        FixCase{"lone_latin_variables_stay", u"Если x стремится, c имеет тип, y равно нулю",
                u"Если x стремится, c имеет тип, y равно нулю"},
        FixCase{"lone_latin_capital_inside_a_sentence_is_a_name",
                u"Пакет A рекомендует, класс B наследует, витамин C содержится",
                u"Пакет A рекомендует, класс B наследует, витамин C содержится"},
        FixCase{"lone_latin_conjunction_needs_a_comma", u"из пункта A в пункт B",
                u"из пункта A в пункт B"},
        FixCase{"lone_latin_before_a_function_word_stays", u"на C и C++", u"на C и C++"},
        FixCase{"lone_latin_quoted_or_in_brackets_stays", u"букв 'K' и %C, (a) потом",
                u"букв 'K' и %C, (a) потом"},
        FixCase{"lone_latin_among_other_letters_stays", u"координатами x и y мыши",
                u"координатами x и y мыши"},
        FixCase{"lone_latin_after_a_symbol_stays", u"ESC ( ! A выбирает", u"ESC ( ! A выбирает"},
        FixCase{"lone_latin_beside_a_formula", u"Годы E = mc2 идут, похищая y нас",
                u"Годы E = mc2 идут, похищая у нас"},
        FixCase{"lone_latin_beside_a_code_span", u"`if (x == 0)` вызывается, a потом",
                u"`if (x == 0)` вызывается, а потом"},
        FixCase{"lone_latin_list_labels_stay", u"a) первое b) второе", u"a) первое b) второе"},
        FixCase{"lone_latin_in_a_code_span_stays", u"пишите `, a потом` и",
                u"пишите `, a потом` и"},
        FixCase{"lone_latin_on_a_line_of_code_stays", u"if (x) { c другом }",
                u"if (x) { c другом }"},
        FixCase{"lone_latin_without_russian_double_stays", u"пункт b закона", u"пункт b закона"},
        FixCase{"lone_latin_in_a_fenced_block_of_code_stays",
                u"Вот, a потом\n```sh\nдом, a потом\n```\nдом, a потом",
                u"Вот, а потом\n```sh\nдом, a потом\n```\nдом, а потом"},
        FixCase{"fenced_block_closes_only_on_its_own_mark_as_long",
                u"~~~~\nдом, a\n```\n~~~\nдом, a потом\n ~~~~~ \nдом, a потом",
                u"~~~~\nдом, a\n```\n~~~\nдом, a потом\n ~~~~~ \nдом, а потом"},
        FixCase{"code_span_of_three_backquotes_is_no_fence", u"```x```\nдом, a потом",
                u"```x```\nдом, а потом"},
        FixCase{"mixed_word_in_a_fenced_block_is_fixed", u"```\nputs(\"кoт\")\n```",
                u"```\nputs(\"кот\")\n```"},
        FixCase{"lone_latin_before_a_number_stays", u"в 5 c", u"в 5 c"},
        FixCase{"language_names_stay", u"C++ и C# — языки", u"C++ и C# — языки"},
        FixCase{"lone_latin_last_on_a_line_stays", u"дом a\nпотом", u"дом a\nпотом"},
        FixCase{"lone_latin_preposition_before_a_noun_in_na_or_ny",
                u"вызывает y мужчины, когда y задана", u"вызывает у мужчины, когда y задана"},
        FixCase{"lone_latin_preposition_before_a_pronoun", u"совпадает c его копией, y всех",
                u"совпадает с его копией, у всех"},
        FixCase{"lone_latin_beside_a_letter_of_a_formula", u"O(n log n) начинается c заглавной",
                u"O(n log n) начинается с заглавной"},
        FixCase{"lone_latin_listed_with_a_comma_stays", u"точки a, c лежат", u"точки a, c лежат"},
        FixCase{"lone_latin_capital_starts_a_sentence_after_a_path",
                u"в /usr/share/man. B некоторых", u"в /usr/share/man. В некоторых"},
        FixCase{"lone_latin_capital_after_a_label_stays", u"пункт b. C другой",
                u"пункт b. C другой"},
        FixCase{"lone_latin_conjunction_after_a_question_quoted", u"«Что делать?», a тот",
                u"«Что делать?», а тот"},
        FixCase{"lone_latin_conjunction_before_a_comma", u"лицо, a, напротив, красит",
                u"лицо, а, напротив, красит"},
        FixCase{"lone_latin_preposition_goes_on_with_a_sentence",
                u"c тем же\nперо... o камнях\nстрока ASCII c кодом\n(dialup) c адресами",
                u"с тем же\nперо... о камнях\nстрока ASCII с кодом\n(dialup) с адресами"},
        FixCase{"lone_latin_conjunction_at_a_lines_start",
                u"строка,\na когда сняла\na равно нулю\na больше b",
                u"строка,\nа когда сняла\na равно нулю\na больше b"},
        FixCase{"lone_latin_preposition_before_a_word_of_degree", u"мощь c очень понятным",
                u"мощь с очень понятным"},
        FixCase{"lone_latin_capital_after_a_small_russian_letter", u"Моцарт и я. A теперь",
                u"Моцарт и я. А теперь"},
        FixCase{"lone_latin_capital_among_capitals_after_a_quoted_letter",
                u"ЗАГЛАВНАЯ БУКВА «G» C СЕДИЛЬЮ", u"ЗАГЛАВНАЯ БУКВА «G» С СЕДИЛЬЮ"},
        FixCase{"lone_latin_beside_a_fixed_word", u"кoмпании c другом", u"компании с другом"},
        FixCase{"celsius_after_degree_sign", u"было 0,6°С", u"было 0,6°C"},  // С Cyrillic
        FixCase{"latin_celsius_first_on_a_line_stays", u"°C Холодно", u"°C Холодно"},
        FixCase{"tie_goes_to_russian_neighbours", u"слово Роxa слово",
                u"слово Роха слово"},  // x and a Latin
        FixCase{"tie_goes_to_english_neighbours", u"hello Рa world",
                u"hello Pa world"},  // Р Cyrillic
        FixCase{"tie_alone_stays", u"Роxa", u"Роxa"},
        FixCase{"small_k_is_no_double_of_latin_k", u"cpoк и Maкаp",
                u"срок и Макар"},  // c, p, o, M and a Latin
        FixCase{"russian_word_of_lookalikes_goes_russian_against_the_majority", u"CТРOKA и уxo",
                u"СТРОКА и ухо"},  // C, O, K, A, x, o Latin
        FixCase{"abbreviation_of_neither_language_stays", u"протокол TСР",
                u"протокол TСР"},  // T Latin
        FixCase{"capitals_of_neither_language_with_one_letter_apart", u"доменный CОКЕТ",
                u"доменный СОКЕТ"},  // C Latin
        FixCase{"yo_reads_as_ye_in_the_dictionary", u"Глупые BСЁ пропускают",
                u"Глупые ВСЁ пропускают"},  // B Latin
        FixCase{"word_of_both_languages_goes_to_a_russian_neighbour", u"в ОC Linux",
                u"в ОС Linux"},  // C Latin
        FixCase{"russian_words_typed_in_latin",
                u"He каждый. Ho пусть Bce знают: caxap, CEKCE. Te, кто",
                u"Не каждый. Но пусть Все знают: сахар, СЕКСЕ. Те, кто"},
        FixCase{"russian_word_typed_in_latin_starts_a_sentence_at_the_lines_end",
                u"каждого месяца. Ho\nпусть", u"каждого месяца. Но\nпусть"},
        FixCase{"russian_word_typed_in_latin_beside_a_neighbour_set_apart",
                u"как борзая Linux - cyx, поджар", u"как борзая Linux - сух, поджар"},
        FixCase{"function_word_typed_in_latin_read_as_fixed", u"c Тe",
                u"с Те"},  // Т Cyrillic; the tie goes Latin first, then the word is Russian
        FixCase{"lone_latin_before_a_word_typed_in_latin", u"хорош, a caxap сладок",
                u"хорош, а сахар сладок"},
        FixCase{"two_capitals_typed_in_latin_among_capitals", u"HE ОПРЕДЕЛЕНО, загрузчик OC",
                u"НЕ ОПРЕДЕЛЕНО, загрузчик OC"},
        FixCase{"english_words_beside_russian_ones_stay", u"читал Tom Сойера в TeX и Mac",
                u"читал Tom Сойера в TeX и Mac"},
        FixCase{"latin_typed_words_need_russian_neighbours", u"He said: «Bce» и Bce.txt",
                u"He said: «Bce» и Bce.txt"},
        FixCase{"latin_typed_words_in_code_stay", u"пишите `Bce` тут", u"пишите `Bce` тут"},
        FixCase{"stress_mark_after_a_space_is_outside_the_word", u"а \u0301кoт и pёс",
                u"а \u0301кот и рёс"},  // o and p Latin
        FixCase{"armenian_o_in_latin_and_russian_words", u"gօogle и кօт", u"google и кот"},
        FixCase{"cherokee_a_in_russian_word", u"Ꭺнна", u"Анна"},
        FixCase{"mathematical_letter_is_written_as_its_letter", u"𝐌осква и 𝛂збука, 𝐇ello",
                u"Москва и азбука, Hello"},
        FixCase{"mathematical_letters_alone_stay", u"𝐌𝐨𝐬𝐜𝐨𝐰 𝑥 = 𝟐", u"𝐌𝐨𝐬𝐜𝐨𝐰 𝑥 = 𝟐"},
        FixCase{"zero_width_characters_stay", u"при\u200Bвет и сло\u2060во",
                u"при\u200Bвет и сло\u2060во"},
        FixCase{"line_breaks_stay", u"кoт\r\nкoт\rкoт\n", u"кот\r\nкот\rкот\n"},
        FixCase{"emoji_between_words_stays", u"кoт😀кoт", u"кот😀кот"}),
    [](const testing::TestParamInfo<FixCase>& row) { return std::string(row.param.name); });

// Contrasts a word that can be decided with one that cannot. «Мой» and «и» keep to one alphabet
// and are not reported, which leaves two words of the four.
TEST(MixedWords, ReportsWordsWithTheLettersTheFixRewrites) {
  const std::u16string text = u"Мой кoт и Qиwi.";
  const std::vector<MixedWord> found = FindMixedWords(text);
  // ASSERT and not EXPECT, because the lines below index into the vector and must not run when it
  // is shorter.
  ASSERT_EQ(found.size(), 2u);

  // Positions count from the start of the text, not of the word: «Мой» and its space take units 0
  // to 3, so the word starts at 4 and its Latin o is at 5.
  EXPECT_EQ(found[0].start, 4u);
  EXPECT_EQ(found[0].length, 3u);
  EXPECT_EQ(found[0].alphabet, Alphabet::Cyrillic);
  // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // comma inside them would split the macro's argument. The change's length is left at its default
  // of one unit.
  EXPECT_EQ(found[0].letters, (std::vector<LetterChange>{{5, u"о"}}));
  EXPECT_EQ(FixedWord(text, found[0]), u"кот");

  EXPECT_EQ(found[1].start, 10u);
  EXPECT_FALSE(found[1].Decided());
  // In an undecided word the list names the letters that stand out among the Cyrillic ones, here
  // Q, w and i at 10, 12 and 13; the и at 11 is not in it. Their replacements are empty.
  EXPECT_EQ(found[1].letters, (std::vector<LetterChange>{{10, u""}, {12, u""}, {13, u""}}));
  // An empty replacement means "leave as is", not "delete": the pieces of the fixed word skip such
  // entries, so the word comes back whole.
  EXPECT_EQ(FixedWord(text, found[1]), u"Qиwi");
}

// Covers words reported for something other than a plain Cyrillic and Latin mix. A hidden
// character leaves the word undecided even when its letters share one alphabet, while a foreign
// letter with a Cyrillic double is replaced.
TEST(MixedWords, ReportsHiddenCharactersAndLettersOfOtherScripts) {
  struct Case {
    std::u16string text;
    std::optional<Alphabet> alphabet;
    std::vector<LetterChange> letters;
  };
  // The third number of a change is its length in code units and is written where a surrogate pair
  // is meant. In «Q𝐌и» the Q is unit 0 and 𝐌 takes units 1 and 2, hence {1, empty, 2}; a length of
  // 1 would cut the pair in half. A lone leading surrogate counts as one unit.
  const Case cases[] = {
      {u"при\u200Bвет", std::nullopt, {{3, u""}}},
      {u"Hel\u2060lo\u200B", std::nullopt, {{3, u""}}},  // the trailing one hides nothing
      {u"кօт", Alphabet::Cyrillic, {{1, u"о"}}},
      {u"𝐌осква", Alphabet::Cyrillic, {{0, u"М", 2}}},
      {u"к𝐨т", Alphabet::Cyrillic, {{1, u"о", 2}}},
      {u"Q𝐌и", std::nullopt, {{0, u""}, {1, u"", 2}}},
      {u"и\xD835", std::nullopt, {{1, u""}}},   // a pair cut short
      {u"∂𝛛аль", std::nullopt, {{1, u"", 2}}},  // a mathematical symbol has no letter
  };
  for (const Case& c : cases) {
    const std::vector<MixedWord> found = FindMixedWords(c.text);
    // Each row has to give exactly one word, since found[0] is read next; a failure here ends the
    // test and leaves the later rows unchecked. PrintToString is used because a UTF-16 string
    // cannot be streamed into a message directly.
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(c.text);
    EXPECT_EQ(found[0].alphabet, c.alphabet);
    EXPECT_EQ(found[0].letters, c.letters);
  }
  // None of these hides anything within a word: the zero-width space comes before the first
  // letter, the joiner stands between two emoji, and a soft hyphen belongs to the word without
  // being reported.
  EXPECT_TRUE(FindMixedWords(u"\u200Bпривет 👨\u200D👩 и\u00ADзба").empty());
}

// The two parts are the same text, yet a different line of each is reported, since the first call
// starts outside a block and the second inside the one that the first left open.
TEST(MixedWords, AFenceIsCarriedFromOnePartOfATextToTheNext) {
  const std::u16string text = u"дом, a потом\n```\nдом, a потом\n";
  const std::u16string more = u"дом, a потом\n```\nдом, a потом\n";
  std::vector<MixedWord> found;
  CodeFence fence;
  FindMixedWords(text, {}, found, fence);
  EXPECT_EQ(found.size(), 1u);
  // The first part opens a block and ends within it, so its mark and length come back to the
  // caller, ready for the next part.
  EXPECT_EQ(fence, (CodeFence{u'`', 3}));
  // The same vector is handed in again without being cleared. The count of one below also shows
  // that the words of the earlier call are replaced, not added to.
  FindMixedWords(more, {}, found, fence);
  ASSERT_EQ(found.size(), 1u);
  // The count alone would not show a lost fence. Starting outside a block, the call would report
  // the a at 5, then take the backquotes as an opening fence and skip the last line: still one
  // word. With the fence carried, the word is the last a, at 22, counted from the start of this
  // part.
  EXPECT_EQ(found[0].start, more.rfind(u'a'));
  EXPECT_FALSE(fence.Open());
}

// Checks the step for a single line, from the state before it to the state after it. A line that
// neither opens nor closes a block has to hand the state back unchanged, as the empty line inside
// a block does.
TEST(MixedWords, AFenceOpensAndClosesAsMarkdownSays) {
  const CodeFence closed;
  const CodeFence backquotes{u'`', 3};
  struct Case {
    CodeFence before;
    std::u16string_view line;
    CodeFence after;
  };
  // Opening and closing follow different rules. After an opening run other text may follow, though
  // for backquotes no further backquote; after a closing run only spaces may. Length matters as
  // well: four backquotes close a block opened by three, but three tildes do not close one opened
  // by four.
  const Case cases[] = {
      {closed, u"```", backquotes},
      {closed, u"   ```c++ -x", backquotes},
      {closed, u"    ```", closed},  // indented code, not a fence
      {closed, u"``", closed},
      {closed, u"``` a ` b", closed},
      {closed, u"~~~~ a ` b", {u'~', 4}},
      {backquotes, u"```", closed},
      {backquotes, u"````  ", closed},
      {backquotes, u"``` x", backquotes},
      {backquotes, u"~~~", backquotes},
      {{u'~', 4}, u"~~~", {u'~', 4}},
      {closed, u"текст", closed},
      {backquotes, u"", backquotes},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FenceAfterLine(c.before, c.line), c.after) << testing::PrintToString(c.line);
  }
}

TEST(MixedWords, Windows1251TextIsFixedByteForByte) {
  // "кoмпании, ХIХ век" with Latin o and I
  const std::string text = "\xEAo\xEC\xEF\xE0\xED\xE8\xE8, \xD5I\xD5 \xE2\xE5\xEA\r\n";
  EXPECT_EQ(FixMixedWords(text), "\xEA\xEE\xEC\xEF\xE0\xED\xE8\xE8, XIX \xE2\xE5\xEA\r\n");
  const std::vector<MixedWord> found = FindMixedWords(text);
  ASSERT_EQ(found.size(), 2u);
  // A byte position: the first word takes bytes 0 to 7, the comma is 8 and the space 9.
  EXPECT_EQ(found[1].start, 10u);
  EXPECT_EQ(found[1].alphabet, Alphabet::Latin);
}

TEST(MixedWords, Windows1251MapsEveryByteButOneAndBack) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int byte = 0; byte < 256; ++byte) {
    const char16_t c = FromWindows1251(static_cast<unsigned char>(byte));
    // Byte 0x98 stands for no character in Windows-1251, so it decodes to the replacement
    // character and is left out of the round trip.
    if (byte == 0x98) {
      EXPECT_EQ(c, 0xFFFD);
      continue;
    }
    EXPECT_EQ(ToWindows1251(c), static_cast<unsigned char>(byte)) << byte;
  }
  // The round trip alone would also pass if both directions shared the same wrong mapping; these
  // fixed pairs tie it to real characters.
  EXPECT_EQ(FromWindows1251(0xE0), u'а');
  EXPECT_EQ(FromWindows1251(0xB8), u'ё');
  EXPECT_EQ(FromWindows1251(0xB9), u'№');
}

// The lines of UTF-8 text that NextLineThatMayMix hands out, one after another.
std::vector<std::string> LinesThatMayMix(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // The loop ends when the search returns an empty optional, which converts to false.
  while (const std::optional<ByteSpan> line = NextLineThatMayMix(text, from)) {
    lines.emplace_back(text.substr(line->begin, line->end - line->begin));
    // The end of a line is the offset of its break, so the next search begins at that break. In
    // "кот\nкoт\r\n" the second line takes bytes 7 to 11, since a Cyrillic letter is two bytes and
    // the Latin o one; its end is 12, where the CR stands.
    from = line->end;
  }
  return lines;
}

// The search may hand out a line that needs no fix, such as a lone x, but must not pass over one
// that does. The line with °С is handed out although its letter is Cyrillic, because the fix
// writes a Latin C after a degree sign. Fence lines are handed out too, while the code between
// them is skipped, so that a caller can still follow the blocks.
TEST(MixedWords, Utf8LinesOfCyrillicDigitsAndPunctuationAreSkipped) {
  struct Case {
    // An ordinary literal, so it is UTF-8 only if the compiler's execution character set is UTF-8.
    const char* text;
    std::vector<std::string> lines;
  };
  // Latin letters are written as such: the o of the second line, the p of the fourth.
  const Case cases[] = {
      {"Кот и пёс — «друзья», 1 2 3…\nещё\u00A0строка – ёж\n", {}},
      {"кот\nкoт\r\nпёс\rpёс", {"кoт", "pёс"}},
      {"0,6°С\n", {"0,6°С"}},
      {"Ѐ ѐ Ә ә\nΑλφα\n", {"Αλφα"}},
      {"мир 😀\nмир\n", {"мир 😀"}},
      {"Съешь же ещё этих мягких французских булок, да выпей чаю\n"
       "Съешь же ещё этих мягких французских булoк, да выпей чаю",
       {"Съешь же ещё этих мягких французских булoк, да выпей чаю"}},
      {"x", {"x"}},
      {"при\u200Bвет\nпри\u2060вет\n", {"при\u200Bвет", "при\u2060вет"}},
      {"кօт\n𝐌осква\n", {"кօт", "𝐌осква"}},
      {"текст\n```\nкод\n~~~\n", {"```", "~~~"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesThatMayMix(c.text), c.lines) << c.text;
}

// Classes are given to single UTF-16 units, so the halves of a surrogate pair are judged apart.
// The lead of a mathematical letter counts as a foreign letter and its trail as a joiner, which
// keeps the pair within one word; the lead of an emoji is a separator and parts the words around
// it.
TEST(CharClasses, WordCharactersByKind) {
  EXPECT_EQ(ClassOf(u'ж'), CharClass::Cyrillic);
  EXPECT_EQ(ClassOf(u'ß'), CharClass::Latin);
  EXPECT_EQ(ClassOf(u'ｚ'), CharClass::Latin);
  EXPECT_EQ(ClassOf(u'λ'), CharClass::Greek);
  EXPECT_EQ(ClassOf(u'א'), CharClass::OtherLetter);
  EXPECT_EQ(ClassOf(u'7'), CharClass::Digit);
  EXPECT_EQ(ClassOf(0x0301), CharClass::Joiner);
  EXPECT_EQ(ClassOf(0x00AD), CharClass::Joiner);
  EXPECT_EQ(ClassOf(0x200E), CharClass::Joiner);
  EXPECT_EQ(ClassOf(0x200B), CharClass::Invisible);
  EXPECT_EQ(ClassOf(0x200D), CharClass::Invisible);
  EXPECT_EQ(ClassOf(0x2060), CharClass::Invisible);
  EXPECT_EQ(ClassOf(0xFEFF), CharClass::Invisible);
  // A foreign letter is one that can pass for a Cyrillic or Latin letter, unlike the Hebrew letter
  // above, which is classed as just another letter.
  EXPECT_EQ(ClassOf(u'օ'), CharClass::ForeignLetter);
  EXPECT_EQ(ClassOf(u'Ꭺ'), CharClass::ForeignLetter);
  EXPECT_EQ(ClassOf(0xD835), CharClass::ForeignLetter);  // leads 𝐌
  EXPECT_EQ(ClassOf(0xDC0C), CharClass::Joiner);
  // A hyphen parts words, so each half of «интернет-мaгазин» is decided by itself.
  EXPECT_EQ(ClassOf(u'-'), CharClass::Separator);
  EXPECT_EQ(ClassOf(u'\''), CharClass::Separator);
  EXPECT_EQ(ClassOf(0x00A0), CharClass::Separator);
  EXPECT_EQ(ClassOf(0x2029), CharClass::LineBreak);
  EXPECT_EQ(ClassOf(0xD83D), CharClass::Separator);  // leads 😀
}

}  // namespace
}  // namespace lookalike
