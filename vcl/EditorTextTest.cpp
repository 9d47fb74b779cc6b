#include "vcl/EditorText.h"

#include <gtest/gtest.h>

#include <random>

#include "vcl/Text.h"

namespace vcl {
namespace {

// After every edit, the text and the map kept in step equal those read from the content whole.
void ExpectInStep(const EditorText& kept, const String& content, int edit) {
  EditorText read(u'|');
  read.Read(content);
  ASSERT_EQ(kept.Text(), read.Text()) << "after edit " << edit;
  ASSERT_EQ(kept.Map().TextLength(), read.Map().TextLength()) << "after edit " << edit;
  for (int position = 0; position <= static_cast<int>(content.size()); ++position) {
    ASSERT_EQ(kept.Map().ToText(position), read.Map().ToText(position))
        << "content position " << position << " after edit " << edit;
  }
  for (int position = 0; position <= read.Map().TextLength(); ++position) {
    ASSERT_EQ(kept.Map().ToContent(position), read.Map().ToContent(position))
        << "text position " << position << " after edit " << edit;
  }
}

// Random edits of a short content that is dense with breaks: breaks removed, added, replaced,
// at either end, and edits that change no character, as a change of colour reports.
TEST(EditorText, KeptInStepEqualsTheContentReadWhole) {
  std::mt19937 random(7);
  const String letters = u"ab|й|";
  String content = u"|a|b||";
  EditorText kept(u'|');
  kept.Read(content);
  for (int edit = 0; edit < 2000; ++edit) {
    const auto size = static_cast<int>(content.size());
    const int position = std::uniform_int_distribution<int>(0, size)(random);
    int removed = std::uniform_int_distribution<int>(0, std::min(4, size - position))(random);
    String inserted;
    if (edit % 5 == 0) {
      inserted =
          content.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(removed));
    } else {
      const int length = std::uniform_int_distribution<int>(0, 4)(random);
      for (int k = 0; k < length; ++k) {
        inserted += letters[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
      }
    }
    if (edit % 97 == 0) removed = size - position;
    content.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(removed),
                    inserted);
    kept.Edit(content, position, removed, static_cast<int>(inserted.size()));
    ASSERT_NO_FATAL_FAILURE(ExpectInStep(kept, content, edit));
  }
}

// The change taken after a few edits covers every character that differs from the text taken
// before, counted from either end; a read is a change of everything.
TEST(EditorText, ItsChangeCoversWhatDiffersSinceItWasLastTaken) {
  std::mt19937 random(11);
  String content = u"ab|cd|ef";
  EditorText kept(u'|');
  kept.Read(content);
  EXPECT_EQ(kept.TakeChange().start, 0U);
  for (int round = 0; round < 300; ++round) {
    const String before = kept.Text();
    for (int edits = std::uniform_int_distribution<int>(0, 3)(random); edits > 0; --edits) {
      const auto size = static_cast<int>(content.size());
      const int position = std::uniform_int_distribution<int>(0, size)(random);
      const int removed =
          std::uniform_int_distribution<int>(0, std::min(3, size - position))(random);
      const String inserted = round % 2 == 0 ? u"x|" : u"";
      content.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(removed),
                      inserted);
      kept.Edit(content, position, removed, static_cast<int>(inserted.size()));
    }
    const String& after = kept.Text();
    const EditorText::Change change = kept.TakeChange();
    ASSERT_LE(change.start, std::min(before.size(), after.size())) << round;
    ASSERT_LE(change.keptAtEnd, std::min(before.size(), after.size())) << round;
    EXPECT_EQ(before.substr(0, change.start), after.substr(0, change.start)) << round;
    EXPECT_EQ(before.substr(before.size() - change.keptAtEnd),
              after.substr(after.size() - change.keptAtEnd))
        << round;
  }
}

}  // namespace
}  // namespace vcl
