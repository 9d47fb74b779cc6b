#include "lookalike/MixedWordTracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

namespace lookalike {
namespace {

void ExpectSameWords(const std::vector<MixedWord>& followed, const std::vector<MixedWord>& found) {
  ASSERT_EQ(followed.size(), found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(followed[i].start, found[i].start) << i;
    EXPECT_EQ(followed[i].length, found[i].length) << i;
    EXPECT_EQ(followed[i].alphabet, found[i].alphabet) << i;
    EXPECT_EQ(followed[i].letters, found[i].letters) << i;
  }
}

// Every word the tracker holds, as it hands them out one by one and by stretches.
std::vector<MixedWord> Followed(const MixedWordTracker& tracker) {
  std::vector<MixedWord> words;
  for (std::size_t i = 0; i < tracker.Count(); ++i) words.push_back(tracker[i]);
  const std::vector<MixedWord> between = tracker.WordsBetween(0, SIZE_MAX);
  EXPECT_EQ(between.size(), words.size());
  return words;
}

std::vector<MixedWord> Follow(MixedWordTracker& tracker, std::u16string_view text,
                              TextChange change) {
  tracker.Follow(text, change);
  return Followed(tracker);
}

std::vector<MixedWord> Follow(MixedWordTracker& tracker, std::u16string_view text) {
  return Follow(tracker, text, TextChange{});
}

// A fence typed or taken away changes how every line after it reads, however far.
TEST(MixedWordTracker, AFenceChangesTheLinesAfterIt) {
  std::u16string text;
  for (int line = 0; line < 100; ++line) text += u"дом, a потом\n";
  MixedWordTracker tracker;
  EXPECT_EQ(Follow(tracker, text).size(), 100u);
  text.insert(13 * 10, u"```\n");
  EXPECT_EQ(Follow(tracker, text, TextChange{13 * 10, text.size() - 13 * 10 - 4}).size(), 10u);
  text.insert(13 * 50 + 4, u"~~~\n");
  ASSERT_NO_FATAL_FAILURE(ExpectSameWords(Follow(tracker, text), FindMixedWords(text)));
  text.insert(13 * 60 + 8, u"```\n");
  ASSERT_NO_FATAL_FAILURE(ExpectSameWords(Follow(tracker, text), FindMixedWords(text)));
  EXPECT_EQ(tracker.Count(), 50u);
  text.erase(13 * 10, 4);  // the ~~~ opens a block now, which the ``` inside does not close
  ASSERT_NO_FATAL_FAILURE(ExpectSameWords(Follow(tracker, text), FindMixedWords(text)));
  EXPECT_EQ(tracker.Count(), 50u);
}

// Edits anywhere, line breaks of every kind among them, and whole new texts: the words followed
// are always those found in the whole text.
TEST(MixedWordTracker, FollowsEditsAsIfItFoundTheWordsAgain) {
  const std::u16string pieces[] = {u"кoт", u"Qиwi", u" ", u"\r\n", u"\n", u"\r", u"мóре",
                                   u"a",   u"с",    u"и", u"°С",   u"",   u"``", u"Рax Аmericana",
                                   u"~~~"};
  std::mt19937 random(17);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  MixedWordTracker tracker;
  std::u16string text;
  for (int edit = 0; edit < 2000; ++edit) {
    if (pick(50) == 0) text.clear();
    const std::size_t at = pick(text.size() + 1);
    text.replace(at, std::min(pick(4), text.size() - at), pieces[pick(std::size(pieces))]);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWords(Follow(tracker, text), FindMixedWords(text)))
        << "after edit " << edit;
  }
}

// Told where the text changed, over a few edits at a time, the tracker compares only there and
// still finds the words found in the whole text.
TEST(MixedWordTracker, FollowsEditsItIsToldOfAsIfItFoundTheWordsAgain) {
  const std::u16string pieces[] = {u"кoт", u"Qиwi", u" ", u"\r\n", u"\n", u"c", u"", u"°С"};
  std::mt19937 random(29);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  MixedWordTracker tracker;
  std::u16string text = u"мама мыла рaму\r\nкoт и Qиwi\r\n";
  tracker.Follow(text);
  for (int round = 0; round < 500; ++round) {
    TextChange change{text.size(), text.size()};
    for (std::size_t edits = 1 + pick(3); edits > 0; --edits) {
      const std::size_t at = pick(text.size() + 1);
      const std::size_t removed = std::min(pick(4), text.size() - at);
      const std::u16string& inserted = pieces[pick(std::size(pieces))];
      text.replace(at, removed, inserted);
      change.start = std::min(change.start, at);
      change.keptAtEnd = std::min(change.keptAtEnd, text.size() - at - inserted.size());
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSameWords(Follow(tracker, text, change), FindMixedWords(text)))
        << "after round " << round;
  }
}

// A change of a whole long text is found a stretch of lines at a time, with a call between
// stretches, and gives the words found in the whole text: among them lone letters and words
// of look-alikes, whose decisions look along their lines.
TEST(MixedWordTracker, FindsALongChangeInStretchesOfLinesCallingMeanwhile) {
  std::u16string text;
  for (int line = 0; line < 3000; ++line) {
    text += line % 3 == 0 ? u"A потом кoт и Qиwi, c другом: Рax Аmericana.\r\n"
                          : u"кoмпании кoмпании кoмпании кoмпании\n";
  }
  MixedWordTracker tracker;
  tracker.Follow(u"");
  int calls = 0;
  tracker.Follow(text, [&calls] { ++calls; });
  ASSERT_NO_FATAL_FAILURE(ExpectSameWords(Followed(tracker), FindMixedWords(text)));
  EXPECT_GT(calls, 1);
}

// A call that meanwhile leaves by an exception, anywhere in a long change, leaves the tracker
// able to follow on: the next call gives the words of the whole text.
TEST(MixedWordTracker, FollowsOnAfterMeanwhileThrew) {
  std::u16string before;
  std::u16string after;
  for (int line = 0; line < 80000; ++line) {
    before += u"кoт и Qиwi, рaмa\n";
    after += line % 7 == 0 ? u"мама мыла раму\n" : u"A потом кoт и Qиwi\n";
  }
  MixedWordTracker counting;
  counting.Follow(before);
  int calls = 0;
  counting.Follow(after, [&] { ++calls; });
  ASSERT_GT(calls, 3);
  // The first and the last call, the latter in the copy of the text.
  for (const int throwAt : {1, calls / 2, calls - 1, calls}) {
    SCOPED_TRACE(throwAt);
    MixedWordTracker tracker;
    tracker.Follow(before);
    int call = 0;
    EXPECT_THROW(tracker.Follow(after,
                                [&] {
                                  if (++call == throwAt) throw std::runtime_error("stopped");
                                }),
                 std::runtime_error);
    tracker.Follow(after);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWords(Followed(tracker), FindMixedWords(after)));
  }
}

// A stretch hands out the words that reach into it, and only their letters inside it: what a
// command on a selection acts on.
TEST(MixedWordTracker, HandsOutTheWordsAndLettersOfAStretch) {
  const std::u16string text = u"кoт и Qиwi\r\nрaмa";
  MixedWordTracker tracker;
  tracker.Follow(text);
  const std::vector<MixedWord> found = FindMixedWords(text);
  ASSERT_EQ(tracker.Count(), 3u);
  struct Case {
    const char* name;
    std::size_t from, to;
    std::size_t firstWord, words;
    std::vector<std::size_t> letters;
  };
  const Case cases[] = {
      {"the whole text", 0, text.size(), 0, 3, {1, 6, 8, 9, 13, 15}},
      {"the middle of a word", 7, 9, 1, 1, {8}},
      {"between the words", 3, 6, 0, 0, {}},
      {"the end of one word and the start of the next", 8, 14, 1, 2, {8, 9, 13}},
      {"nothing", 5, 5, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MixedWord> words = tracker.WordsBetween(c.from, c.to);
    ASSERT_EQ(words.size(), c.words);
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(words[i].start, found[c.firstWord + i].start);
      EXPECT_EQ(words[i].letters, found[c.firstWord + i].letters);
    }
    std::vector<std::size_t> positions;
    for (const TrackedLetter& letter : tracker.LettersBetween(c.from, c.to)) {
      positions.push_back(letter.position);
      EXPECT_EQ(letter.decided, letter.position < 6 || letter.position > 9);
    }
    EXPECT_EQ(positions, c.letters);
    EXPECT_EQ(tracker.AnyLetterBetween(c.from, c.to), !c.letters.empty());
  }
  EXPECT_EQ(tracker.FirstStartingFrom(1), 1u);
  EXPECT_EQ(tracker.FirstEndingAfter(text.size()), 3u);
}

}  // namespace
}  // namespace lookalike
