/*
 * Checks how marks move, stay or go, with texts and marks written as one bracketed string. Parse
 * splits such a string into text and ranges, MarksOf loads them into a TextMarks, and Written puts
 * the ranges back as brackets, so that a result can be compared as a string. Two tables drive
 * Follow and Set case by case; the tests after them cover changes in a row, random edits with and
 * without a told change, and marks set anew on another text.
 */
#include "vcl/TextMarks.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "vcl/Text.h"

namespace vcl {
namespace {

// A text with its marks written in brackets: "ab[c]d" marks the c.
struct Marked {
  String text;
  std::vector<TTextRange> marks;
};

// Brackets must come in pairs and not nested, since a closing one sets the end of the latest mark.
// Positions count the text without brackets: "co[O]t" gives "coOt" and {2, 3}.
Marked Parse(const String& written) {
  Marked parsed;
  for (const char16_t c : written) {
    if (c == u'[') {
      // The end is 0 only until the closing bracket is read.
      parsed.marks.push_back({static_cast<int>(parsed.text.size()), 0});
    } else if (c == u']') {
      parsed.marks.back().end = static_cast<int>(parsed.text.size());
    } else {
      parsed.text += c;
    }
  }
  return parsed;
}

// The inverse of Parse for marks that are not empty; an empty one would show as a lone opening
// bracket and so fail a comparison.
String Written(const String& text, const std::vector<TTextRange>& marks) {
  String written;
  // Runs one position past the last character, where a mark at the end of the text closes.
  for (int position = 0; position <= static_cast<int>(text.size()); ++position) {
    // Closing comes before opening, so that marks that touch, such as {3, 4} and {4, 5}, read
    // "[d][e]".
    for (const TTextRange& mark : marks) {
      if (mark.end == position && mark.start < position) written += u']';
    }
    for (const TTextRange& mark : marks) {
      if (mark.start == position) written += u'[';
    }
    if (position < static_cast<int>(text.size()))
      written += text[static_cast<std::size_t>(position)];
  }
  return written;
}

// TextMarks keeps its own copy of the text, so the Marked given may be a temporary.
TextMarks MarksOf(const Marked& marked) {
  TextMarks marks;
  marks.Set(marked.text, {0, static_cast<int>(marked.text.size())}, marked.marks);
  return marks;
}

struct FollowCase {
  // Becomes part of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  const char16_t* before;  // marked
  const char16_t* after;   // the text as it is now
  const char16_t* marked;  // after, with the marks that stayed
};

// Capitals stand for the marked letters, so that each case reads at a glance.
const FollowCase kFollowCases[] = {
    {"InsertBeforeMovesIt", u"co[O]t", u"a coOt", u"a co[O]t"},
    {"InsertAfterLeavesIt", u"co[O]t", u"coOt naps", u"co[O]t naps"},
    {"InsertRightBeforeTheLetter", u"co[O]t", u"cooOt", u"coo[O]t"},
    {"InsertRightAfterTheLetter", u"co[O]t", u"coOot", u"co[O]ot"},
    {"TheLetterDeleted", u"co[O]t", u"cot", u"cot"},
    {"TheLetterReplaced", u"co[O]t", u"coot", u"coot"},
    {"TheLetterTypedOverWithMore", u"co[O]t", u"coXYt", u"coXYt"},
    {"OthersStayWhenOneGoes", u"[A]bc[D]", u"bcD", u"bc[D]"},
    {"AStretchOfTheSameLengthKeepsWhatIsTheSameUnderIt", u"[A]b[C]d[E]", u"abCde", u"ab[C]de"},
    {"AStretchThatGrewTakesTheMarksInIt", u"[A]b[C]d[E]", u"abCdee", u"abCdee"},
    {"LinesAbove", u"one\r\n[O]n", u"zero\r\none\r\nOn", u"zero\r\none\r\n[O]n"},
    {"EverythingReplaced", u"[A]b", u"xyz", u"xyz"},
    {"EverythingDeleted", u"[A]b", u"", u""},
    {"ASurrogatePairMarkedWhole", u"x[\U0001D41A]y", u"zx\U0001D41Ay", u"zx[\U0001D41A]y"},
    {"AHalfOfThePairChanged", u"x[\U0001D41A]y", u"x\U0001D41By", u"x\U0001D41By"},
};

class TextMarksFollow : public ::testing::TestWithParam<FollowCase> {};

// In "[A]b[C]d[E]" to "abCde" the first and last letters differ, so the whole text counts as one
// changed stretch of unchanged length, and only the mark over the same C stays. Where half of a
// surrogate pair changes, the stretch is one code unit inside the mark, and the mark goes.
TEST_P(TextMarksFollow, MarksFollowTheText) {
  const FollowCase& c = GetParam();
  TextMarks marks = MarksOf(Parse(c.before));
  marks.Follow(c.after);
  // Compared as UTF-8 so that a failure prints readable text.
  EXPECT_EQ(ToUtf8(Written(c.after, marks.Ranges())), ToUtf8(c.marked));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMarksFollow, ::testing::ValuesIn(kFollowCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Changes one after another, each compared with the text of the one before.
TEST(TextMarks, FollowsChangesInTurn) {
  TextMarks marks = MarksOf(Parse(u"c[O]t and m[A]ma"));
  // Moves {1, 2} and {9, 10} to {3, 4} and {11, 12}; the next call drops the second, whose letter
  // is no longer the same, and the last adds text behind the first.
  marks.Follow(u"a cOt and mAma");
  marks.Follow(u"a cOt and mama");
  marks.Follow(u"a cOt and mama\r\nnaps");
  EXPECT_EQ(ToUtf8(Written(u"a cOt and mama\r\nnaps", marks.Ranges())),
            ToUtf8(u"a c[O]t and mama\r\nnaps"));
}

struct SetCase {
  const char* name;
  const char16_t* before;
  TTextRange within;
  std::vector<TTextRange> marks;
  const char16_t* marked;
};

// In the second case {0, 1} and {4, 5} only touch the stretch {1, 4} and stay, while {2, 3} gives
// way to {3, 4}.
const SetCase kSetCases[] = {
    {"WithinTheWholeText", u"[a]b[c]d", {0, 4}, {{1, 2}}, u"a[b]cd"},
    {"OnlyThoseWithinGive", u"[a]b[c]d[e]", {1, 4}, {{3, 4}}, u"[a]bc[d][e]"},
    {"NoneLeavesTheOthers", u"[a]b[c]d[e]", {1, 4}, {}, u"[a]bcd[e]"},
    {"AnEmptyRangeAddsOnly", u"[a]bcd", {2, 2}, {{2, 3}}, u"[a]b[c]d"},
    {"IntoNoMarks", u"abcd", {0, 4}, {{0, 1}, {3, 4}}, u"[a]bc[d]"},
};

class TextMarksSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(TextMarksSet, MarksWithinGiveWayToTheNewOnes) {
  const SetCase& c = GetParam();
  TextMarks marks = MarksOf(Parse(c.before));
  const String text = Parse(c.before).text;
  marks.Set(text, c.within, c.marks);
  EXPECT_EQ(ToUtf8(Written(text, marks.Ranges())), ToUtf8(c.marked));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMarksSet, ::testing::ValuesIn(kSetCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Told where the text changed, as the editor's text tells it edit by edit, the marks follow it
// exactly as a comparison of the whole text does.
TEST(TextMarks, FollowingWhereTheTextChangedEqualsComparingItWhole) {
  // A fixed seed, so that a failing edit comes up again on the next run.
  std::mt19937 random(5);
  // So few letters make an inserted one often equal its neighbours, where the edge of a change can
  // be placed in more than one way.
  const String letters = u"aB|";
  String content = u"aBaBa|BaB|aBaB";
  EditorText text(u'|');
  text.Read(content);
  TextMarks told;
  TextMarks compared;
  EditorText::Change changed{};
  for (int edit = 0; edit < 3000; ++edit) {
    // What changed has gathered is not reset here, so it may still cover edits from before the
    // marking, as at edit 80, which follows edit 79 without a Follow between. That only widens the
    // stretch compared.
    if (edit % 40 == 0) {  // mark every capital again
      std::vector<TTextRange> capitals;
      for (std::size_t i = 0; i < text.Text().size(); ++i) {
        if (text.Text()[i] == u'B')
          capitals.push_back({static_cast<int>(i), static_cast<int>(i) + 1});
      }
      const TTextRange all{0, static_cast<int>(text.Text().size())};
      told.Set(text.Text(), all, capitals);
      compared.Set(text.Text(), all, capitals);
    }
    const auto size = static_cast<int>(content.size());
    const int position = std::uniform_int_distribution<int>(0, size)(random);
    // Capped by what is left after position, so at the end of the content nothing is removed.
    const int removed = std::uniform_int_distribution<int>(0, std::min(3, size - position))(random);
    String inserted;
    for (int k = std::uniform_int_distribution<int>(0, 3)(random); k > 0; --k) {
      inserted += letters[std::uniform_int_distribution<std::size_t>(0, 2)(random)];
    }
    // Edit is handed the content as it is after the change, so this comes first.
    content.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(removed),
                    inserted);
    changed.Add(text.Edit(content, position, removed, static_cast<int>(inserted.size())));
    if (edit % 3 != 0) continue;  // several edits before the marks follow
    // Starting again from the text's size on both counts says that all of it is known to be the
    // same, until the next edit is added.
    told.Follow(text.Text(), std::exchange(changed, {text.Text().size(), text.Text().size()}));
    compared.Follow(text.Text());
    // Stops at the first difference, as later rounds would start from marks that already disagree.
    ASSERT_EQ(told.Ranges(), compared.Ranges()) << "after edit " << edit;
  }
}

// Marks set after a change follow from the text they were set on.
TEST(TextMarks, FollowsFromTheTextItWasLastSetOn) {
  TextMarks marks = MarksOf(Parse(u"[a]bc"));
  marks.Set(u"xxabc", {0, 5}, {{2, 3}});
  marks.Follow(u"yxxabc");
  // Had Set kept the old text "abc", the growth would be 3 and the mark would land on {5, 6}.
  EXPECT_EQ(marks.Ranges(), (std::vector<TTextRange>{{3, 4}}));
  marks.Clear();
  EXPECT_TRUE(marks.Empty());
}

}  // namespace
}  // namespace vcl
