// The undo rule over pages of a toolkit-less editor: the text of each page, and the steps
// that typing made inside it.

#include "vcl/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vcl {
namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

struct Page : UndoPage {
  std::vector<std::string> states{""};  // the page's text after each of its steps
  std::size_t shown = 0;                // which of them it shows
  std::size_t bytes = 1;
  std::size_t Bytes() const override { return bytes; }
  const std::string& Text() const { return states[shown]; }
};

class Editor : public PagedEditor {
 public:
  const std::string& Text() const { return page_->Text(); }

  void Type(const std::string& text) {
    page_->states.resize(page_->shown + 1);
    page_->states.push_back(Text() + text);
    ++page_->shown;
    history.Edited();
  }

  // A command: the page shown is set aside, with nothing left to redo in it; the text written
  // counts textBytes.
  void Write(const std::string& text, std::size_t pageBytes = 1, std::size_t textBytes = 1) {
    page_->states.resize(page_->shown + 1);
    page_->bytes = pageBytes;
    auto written = std::make_unique<Page>();
    written->states = {text};
    history.Written(std::exchange(page_, std::move(written)), textBytes);
  }

  bool CanUndoInPage() const override { return page_->shown > 0; }
  bool CanRedoInPage() const override { return page_->shown + 1 < page_->states.size(); }
  void UndoInPage() override { --page_->shown; }
  void RedoInPage() override { ++page_->shown; }
  std::unique_ptr<UndoPage> ShowPage(std::unique_ptr<UndoPage> page) override {
    std::unique_ptr<Page> shown(static_cast<Page*>(page.release()));
    return std::exchange(page_, std::move(shown));
  }

  UndoHistory history;

 private:
  std::unique_ptr<Page> page_ = std::make_unique<Page>();
};

// The texts shown after each undo until nothing more changes, and after each redo.
std::vector<std::string> Walk(Editor& editor, void (UndoHistory::*step)(PagedEditor&), int times) {
  std::vector<std::string> texts;
  for (int i = 0; i < times; ++i) {
    (editor.history.*step)(editor);
    texts.push_back(editor.Text());
  }
  return texts;
}

TEST(UndoRule, TakesBackTypingAndCommandsInOrderToTheStartAndNoFurther) {
  Editor editor;
  editor.Type("a");
  editor.Type("b");
  editor.Write("AB");
  editor.Type("c");
  editor.Write("ab");
  EXPECT_EQ(Walk(editor, &UndoHistory::Undo, 6),
            (std::vector<std::string>{"ABc", "AB", "ab", "a", "", ""}));
  EXPECT_FALSE(editor.history.CanUndo(editor));
  EXPECT_EQ(Walk(editor, &UndoHistory::Redo, 6),
            (std::vector<std::string>{"a", "ab", "AB", "ABc", "ab", "ab"}));
  EXPECT_FALSE(editor.history.CanRedo(editor));
}

// Steps undone before a command are gone with it: redo after undoing the command goes to the
// command's text, never to the undone typing.
TEST(UndoRule, WhatWasUndoneBeforeACommandIsNotBroughtBack) {
  Editor editor;
  editor.Type("a");
  editor.Type("b");
  editor.history.Undo(editor);
  editor.Write("A");
  editor.history.Undo(editor);
  ASSERT_EQ(editor.Text(), "a");
  editor.history.Redo(editor);
  EXPECT_EQ(editor.Text(), "A");
}

TEST(UndoRule, AnEditAfterUndoDropsWhatWasTakenBack) {
  Editor editor;
  editor.Write("one");
  editor.Write("two");
  editor.history.Undo(editor);
  editor.history.Undo(editor);
  editor.Type("!");
  EXPECT_FALSE(editor.history.CanRedo(editor));
  EXPECT_EQ(Walk(editor, &UndoHistory::Undo, 2), (std::vector<std::string>{"", ""}));
}

// 128 MB, or eight times the text when that is more; the oldest pages go first.
TEST(UndoRule, KeepsPagesWithinTheBudgetDroppingTheOldest) {
  struct Case {
    std::size_t pageBytes;
    std::size_t textBytes;
    std::size_t pagesKept;
  };
  for (const Case& c : {Case{50 * kMegabyte, 10, 2}, Case{40 * kMegabyte, 20 * kMegabyte, 4},
                        Case{200 * kMegabyte, 10, 1}}) {
    SCOPED_TRACE(c.pageBytes);
    Editor editor;
    for (int write = 0; write < 6; ++write) editor.Write("x", c.pageBytes, c.textBytes);
    EXPECT_EQ(editor.history.Pages(), c.pagesKept);
  }
}

}  // namespace
}  // namespace vcl
