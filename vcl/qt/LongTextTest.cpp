// The Qt backend with long texts: layout, pastes in slices and long commands that keep the
// window answering, and stopping them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "vcl/Dialogs.h"
#include "vcl/KeepAnswering.h"
#include "vcl/Widgets.h"
#include "vcl/qt/LongCommand.h"
#include "vcl/testing/Testing.h"

namespace vcl {
namespace {

// A window with an editor and a button under it, on the screen.
class LargeTexts : public ::testing::Test {
 protected:
  LargeTexts() {
    form.SetName("form");
    form.SetClientSize(400, 300);
    editor = new TRichEdit(&form);
    editor->SetName("editor");
    editor->SetParent(&form);
    editor->SetBounds(0, 0, 400, 270);
    button = new TButton(&form);
    button->SetName("button");
    button->SetParent(&form);
    button->SetBounds(0, 270, 100, 30);
    editor->OnChange = [this](TObject*) {
      ++changes;
      lastChange = editor->Text();
    };
    testing::Activate(form);
  }

  TForm form{nullptr};
  TRichEdit* editor;
  TButton* button;
  int changes = 0;
  String lastChange;
};

String Lines(std::size_t length) {
  const String line =
      u"Съешь же ещё этих мягких французских булок, да выпей же чаю. Quick fox!\r\n";
  String text;
  while (text.size() < length) text += line;
  return text;
}

// Breaking such a run into lines took the toolkit seconds: it searched for the end of the word
// anew for every line. How long it takes now is a figure of the bench
// (ms_show_unbreakable_1mb).
TEST_F(LargeTexts, ARunWithNowhereToBreakLeavesTheWindowAnsweringAClick) {
  const String run(300'000, u'x');
  testing::PasteText(*editor, run);
  bool clicked = false;
  button->OnClick = [&](TObject*) { clicked = true; };
  testing::MillisecondsUntilClicked(*button);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(editor->Text(), run);
}

TEST_F(LargeTexts, ProseBreaksAtSpacesAndARunWithNowhereToBreakAnywhere) {
  const String words = u"мама мыла раму, а папа читал газету ";
  String prose;
  while (prose.size() < 3000) prose += words;
  const String text = prose + String(5000, u'q') + u" " + prose;
  const std::size_t runEnd = prose.size() + 5000;
  editor->SetText(text);
  int linesInRun = 0;
  for (const int start : testing::LineStartsOfFirstParagraph(*editor)) {
    const auto at = static_cast<std::size_t>(start);
    if (at > prose.size() && at < runEnd) {
      ++linesInRun;
    } else if (at > 0) {
      EXPECT_EQ(text[at - 1], u' ') << "a line begins inside a word at " << start;
    }
  }
  EXPECT_GT(linesInRun, 5);
}

// The commands wait for the paste: a click in the middle of it finds the whole text, and the
// paste is one change and one undo step.
TEST_F(LargeTexts, AHugePasteGoesInInSlicesWhileTheWindowAnswers) {
  const String text = Lines(3'000'000);
  testing::StartPasteText(*editor, text);
  EXPECT_TRUE(testing::BusyCursorShown());
  bool busyAtClick = false;
  String seenByClick;
  button->OnClick = [&](TObject*) {
    busyAtClick = testing::BusyCursorShown();
    seenByClick = editor->Text();
  };
  testing::MillisecondsUntilClicked(*button);
  EXPECT_TRUE(busyAtClick);
  EXPECT_EQ(seenByClick, text);
  EXPECT_FALSE(testing::BusyCursorShown());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(lastChange, text);
  EXPECT_EQ(testing::DocumentText(*editor), text);
  testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), u"");
}

// Between the pieces of a long command the window runs its timers; an edit or another command
// that reaches the window meanwhile is refused. (The user's own input waits in the window
// system's queue.)
TEST_F(LargeTexts, ALongCommandAnswersAndRefusesEditsAndCommands) {
  const qint64 interval = qt::LongCommand::SetAnswerInterval(0);
  QWidget* window = QApplication::activeWindow();
  ASSERT_NE(window, nullptr);
  auto* pushButton = window->findChild<QPushButton*>();
  int ticks = 0;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    ++clicks;
    QApplication::postEvent(window->findChild<QPlainTextEdit*>(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    QMetaObject::invokeMethod(pushButton, &QPushButton::click, Qt::QueuedConnection);
    for (int piece = 0; piece < 10; ++piece) KeepAnswering();
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(testing::BusyCursorShown());
    EXPECT_EQ(editor->Text(), u"");
  };
  testing::Click(*button);
  qt::LongCommand::SetAnswerInterval(interval);
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(testing::BusyCursorShown());
  EXPECT_EQ(editor->Text(), u"");
  EXPECT_TRUE(window->isVisible());
}

// Closing the window while a command runs asks whether to stop it. Going on, the command
// finishes and the window stays. Stopped, the command ends at its next answer; the text and its
// formats are as before it, the user's own typing still to undo and nothing to redo; and the
// window closes.
TEST_F(LargeTexts, ClosingWhileACommandRunsAsksWhetherToStopIt) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "going on");
    editor->SetText(u"before");
    testing::PressKeys(*editor, "Ctrl+End");
    testing::Type(*editor, u"!");
    int asked = 0;
    SetDialogAnswers({nullptr, nullptr, nullptr, nullptr, [&](const String&) {
                        ++asked;
                        return stop;
                      }});
    const qint64 interval = qt::LongCommand::SetAnswerInterval(0);
    QWidget* window = QApplication::activeWindow();
    ASSERT_NE(window, nullptr);
    bool finished = false;
    button->OnClick = [&](TObject*) {
      editor->SetText(u"after");
      editor->SetSelStart(0);
      editor->SetSelLength(2);
      editor->SelAttributes().SetColor(clRed);
      QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
      for (int piece = 0; piece < 10; ++piece) KeepAnswering();
      finished = true;
    };
    testing::Click(*button);
    qt::LongCommand::SetAnswerInterval(interval);
    SetDialogAnswers({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(finished, !stop);
    const String shown = stop ? u"before!" : u"after";
    EXPECT_EQ(editor->Text(), shown);
    EXPECT_EQ(testing::DocumentText(*editor), shown);
    EXPECT_EQ(testing::ColourMap(*editor), stop ? "......." : "rr...");
    if (stop) {
      testing::PressKeys(*editor, "Ctrl+Y");
      EXPECT_EQ(editor->Text(), u"before!");
      testing::PressKeys(*editor, "Ctrl+Z");
      EXPECT_EQ(editor->Text(), u"before");
    }
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    EXPECT_FALSE(testing::BusyCursorShown());
    EXPECT_EQ(window->isVisible(), !stop);
  }
}

// A stop ends a long command in the middle of its work on the text, whether it writes it or
// colours it, and the text is as before the command.
TEST_F(LargeTexts, AStoppedCommandOnALongTextLeavesItAsItWas) {
  const String text = Lines(1'000'000);
  const String before = u"before";
  for (const bool whileColouring : {false, true}) {
    SCOPED_TRACE(whileColouring ? "while colouring" : "while writing");
    editor->SetText(before);
    SetDialogAnswers({nullptr, nullptr, nullptr, nullptr, [](const String&) { return true; }});
    const qint64 interval = qt::LongCommand::SetAnswerInterval(0);
    QWidget* window = QApplication::activeWindow();
    ASSERT_NE(window, nullptr);
    const auto closeSoon = [window] {
      QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    };
    bool coloured = false;
    button->OnClick = [&](TObject*) {
      if (!whileColouring) closeSoon();
      editor->SetText(text);
      if (whileColouring) closeSoon();
      std::vector<TColourRun> runs;
      for (int at = 0; at + 1 < static_cast<int>(text.size()); at += 2) {
        runs.push_back({at, at + 1, clRed});
      }
      editor->ColourText(std::move(runs));
      coloured = true;
    };
    testing::Click(*button);
    qt::LongCommand::SetAnswerInterval(interval);
    SetDialogAnswers({});
    EXPECT_FALSE(coloured);
    EXPECT_EQ(editor->Text(), before);
    EXPECT_EQ(testing::DocumentText(*editor), before);
    EXPECT_EQ(testing::ColourMap(*editor), "......");
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    testing::Activate(form);
  }
}

// Colours set letter by letter in an update, right after a write that was no part of the
// command (a file opened, say), are the command's own: a stop takes them back.
TEST_F(LargeTexts, AStoppedColouringAfterAnEarlierWriteLeavesTheColoursAsTheyWere) {
  const String text = Lines(300'000);
  editor->SetText(text);
  const std::string colours = testing::ColourMap(*editor);
  SetDialogAnswers({nullptr, nullptr, nullptr, nullptr, [](const String&) { return true; }});
  const qint64 interval = qt::LongCommand::SetAnswerInterval(0);
  QWidget* window = QApplication::activeWindow();
  ASSERT_NE(window, nullptr);
  struct Update {
    explicit Update(TRichEdit& e) : editor(e) { editor.Lines().BeginUpdate(); }
    ~Update() { editor.Lines().EndUpdate(); }
    TRichEdit& editor;
  };
  bool coloured = false;
  button->OnClick = [&](TObject*) {
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    const Update update(*editor);
    for (int at = 0; at < static_cast<int>(text.size()); ++at) {
      editor->SetSelStart(at);
      editor->SetSelLength(1);
      editor->SelAttributes().SetColor(clRed);
    }
    coloured = true;
  };
  testing::Click(*button);
  qt::LongCommand::SetAnswerInterval(interval);
  SetDialogAnswers({});
  EXPECT_FALSE(coloured);
  EXPECT_EQ(editor->Text(), text);
  EXPECT_EQ(testing::ColourMap(*editor), colours);
}

// A novel's marks are drawn where they are in view: an edit then moves a screenful of them, not
// every one; scrolling draws the ones it brings into view.
TEST_F(LargeTexts, MarksAreDrawnWhereTheyAreInView) {
  const String text = Lines(200'000);
  editor->SetText(text);
  const int size = static_cast<int>(text.size());
  std::vector<TTextRange> marks;
  for (int at = 0; at < size; at += 100) {
    if (text[static_cast<std::size_t>(at)] != u'\r' &&
        text[static_cast<std::size_t>(at)] != u'\n') {
      marks.push_back({at, at + 1});
    }
  }
  editor->SetMarks({0, size}, marks);
  const auto drawn = [&] {
    const std::string map = testing::MarkMap(*editor);
    return std::count(map.begin(), map.end(), 'm');
  };
  const auto marked = [&](const TTextRange& mark) {
    return testing::MarkMap(*editor)[static_cast<std::size_t>(mark.start)] == 'm';
  };
  EXPECT_GT(drawn(), 0);
  EXPECT_LT(drawn(), static_cast<std::ptrdiff_t>(marks.size() / 10));
  EXPECT_TRUE(marked(marks.front()));
  EXPECT_FALSE(marked(marks.back()));
  testing::PressKeys(*editor, "Ctrl+End");
  EXPECT_TRUE(marked(marks.back()));
  EXPECT_FALSE(marked(marks.front()));
}

TEST(LargePaste, ClosingTheWindowInTheMiddleEndsItCleanly) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("form");
  auto* editor = new TRichEdit(form.get());
  editor->SetName("editor");
  editor->SetParent(form.get());
  testing::Activate(*form);
  testing::StartPasteText(*editor, Lines(3'000'000));
  ASSERT_TRUE(testing::BusyCursorShown());
  form.reset();
  EXPECT_FALSE(testing::BusyCursorShown());
}

}  // namespace
}  // namespace vcl
