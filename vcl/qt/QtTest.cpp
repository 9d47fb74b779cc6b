// What only the Qt backend promises: its reserved characters, its faces, its start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "vcl/Dialogs.h"
#include "vcl/KeepAnswering.h"
#include "vcl/Native.h"
#include "vcl/Widgets.h"
#include "vcl/qt/LongCommand.h"
#include "vcl/testing/TestForm.h"
#include "vcl/testing/Testing.h"

namespace vcl {
namespace {

class QtEditor : public ::testing::Test {
 protected:
  QtEditor() {
    form.SetName("form");
    editor->SetName("editor");
  }

  TForm form{nullptr};
  TRichEdit* editor = new TRichEdit(&form);
};

// Found by fuzzing: the toolkit took these two noncharacters for paragraph breaks.
TEST_F(QtEditor, ReservedNoncharactersStayOneCharacterEachWayIn) {
  editor->SetText(u"a\uFDD0b\uFDD1c");
  EXPECT_EQ(editor->Text(), u"a\uFFFDb\uFFFDc");
  editor->Clear();
  testing::PasteText(*editor, u"x\uFDD0y");
  testing::Type(*editor, u"\uFDD1");
  EXPECT_EQ(editor->Text(), u"x\uFFFDy\uFFFD");
}

// The text is read from a copy that follows the toolkit's change notifications: after every
// kind of edit it is what the document holds.
TEST_F(QtEditor, TextFollowsTheDocumentThroughEveryKindOfEdit) {
  testing::Activate(form);
  const std::vector<std::function<void(int)>> edits = {
      [&](int) { testing::Type(*editor, u"ab\U0001F600"); },
      [&](int) { testing::PressKeys(*editor, "Return"); },
      [&](int) { testing::PressKeys(*editor, "Backspace"); },
      [&](int) { testing::PressKeys(*editor, "Delete"); },
      [&](int) { testing::PressKeys(*editor, "Ctrl+Z"); },
      [&](int) { testing::PressKeys(*editor, "Ctrl+Y"); },
      [&](int) { testing::PressKeys(*editor, "Shift+Left"); },
      [&](int) { testing::PressKeys(*editor, "Ctrl+End"); },
      [&](int) { testing::PasteText(*editor, u"one\r\ntwo\nthree\u2028four\u00A0\r\n"); },
      [&](int) { testing::PasteHtml(*editor, "<p>a<b>b</b></p><ul><li>c</li></ul><p>d</p>"); },
      [&](int n) { editor->SetText(n % 3 == 0 ? String() : u"fresh\r\ntext"); },
      [&](int n) {
        editor->SetSelStart(n % 7);
        editor->SetSelLength(n % 5);
        editor->SelAttributes().SetColor(n % 2 == 0 ? clRed : clWindowText);
      },
      [&](int n) {
        editor->SetSelStart(n % 11);
        editor->SetSelLength(n % 4);
        testing::PressKeys(*editor, n % 2 == 0 ? "Ctrl+X" : "Ctrl+V");
      },
  };
  std::mt19937 random(12);
  for (int step = 0; step < 600; ++step) {
    const std::size_t edit = random() % edits.size();
    edits[edit](static_cast<int>(random() % 100));
    ASSERT_EQ(editor->Text(), testing::DocumentText(*editor))
        << "step " << step << ", edit " << edit;
  }
}

// Every write is a step, and the typing between writes keeps its own steps; undo goes back
// through all of them to the empty editor, redo forward to the last write with its colours.
// What the user does after an undo drops what it took back.
TEST_F(QtEditor, UndoTakesBackEveryWriteAndTheTypingBetween) {
  testing::Activate(form);
  testing::Type(*editor, u"one");
  editor->SetText(u"two");
  testing::PressKeys(*editor, "Ctrl+End");
  testing::Type(*editor, u"!");
  editor->SetText(u"three");
  editor->SetText(u"four");
  editor->Lines().BeginUpdate();
  editor->SetSelStart(1);
  editor->SetSelLength(2);
  editor->SelAttributes().SetColor(clRed);
  editor->Lines().EndUpdate();
  ASSERT_EQ(testing::ColourMap(*editor), ".rr.");
  const std::vector<std::pair<const char*, String>> steps = {
      {"Ctrl+Z", u"three"},       {"Ctrl+Z", u"two!"}, {"Ctrl+Z", u"two"},
      {"Ctrl+Z", u"one"},         {"Ctrl+Z", u""},     {"Ctrl+Z", u""},
      {"Ctrl+Y", u"one"},         {"Ctrl+Y", u"two"},  {"Ctrl+Y", u"two!"},
      {"Ctrl+Shift+Z", u"three"}, {"Ctrl+Y", u"four"}, {"Ctrl+Y", u"four"}};
  for (const auto& [keys, text] : steps) {
    testing::PressKeys(*editor, keys);
    EXPECT_EQ(editor->Text(), text) << "after " << keys;
  }
  EXPECT_EQ(testing::ColourMap(*editor), ".rr.");
  testing::PressKeys(*editor, "Ctrl+Z");
  testing::PressKeys(*editor, "Ctrl+Z");
  testing::Type(*editor, u"x");
  const String typed = editor->Text();
  testing::PressKeys(*editor, "Ctrl+Y");
  EXPECT_EQ(editor->Text(), typed);
}

TEST_F(QtEditor, TheContextMenuUndoesAWriteAsCtrlZDoes) {
  editor->SetText(u"before");
  editor->SetText(u"after");
  testing::UndoFromContextMenu(*editor);
  EXPECT_EQ(editor->Text(), u"before");
}

// The keyboard opens the context menu too, as the mouse does: the Menu key and Shift+F10.
TEST_F(QtEditor, TheKeyboardOpensTheContextMenu) {
  editor->SetParent(&form);
  editor->SetBounds(0, 0, 200, 100);
  form.Show();
  editor->SetText(u"текст");
  for (const char* keys : {"Menu", "Shift+F10"}) {
    testing::PressKeys(*editor, keys);
    QWidget* menu = QApplication::activePopupWidget();
    EXPECT_NE(menu, nullptr) << keys;
    if (menu != nullptr) menu->close();
  }
}

// A drag of text puts the text in; a drag of files goes past the editor to the window, and puts
// nothing in.
TEST_F(QtEditor, TextDropsGoInAndFileDropsGoToTheWindow) {
  editor->SetParent(&form);
  editor->SetBounds(0, 0, 200, 100);
  std::vector<std::filesystem::path> dropped;
  form.OnDropFiles = [&](const std::vector<std::filesystem::path>& paths) { dropped = paths; };
  form.Show();
  QPlainTextEdit* edit = nullptr;  // the one on the screen: this form's
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* found = qobject_cast<QPlainTextEdit*>(widget);
        found != nullptr && found->isVisible()) {
      edit = found;
    }
  }
  ASSERT_NE(edit, nullptr);
  QWidget* viewport = edit->viewport();
  const QPoint middle = viewport->rect().center();
  QMimeData text;
  text.setText("вставка");
  QDragEnterEvent enter(middle, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDropEvent drop(QPointF(middle), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(editor->Text(), u"вставка");
  EXPECT_TRUE(dropped.empty());

  testing::DropFiles(*editor, {"/tmp/a.txt", "/tmp/b.txt"});
  EXPECT_EQ(editor->Text(), u"вставка");
  EXPECT_EQ(dropped, (std::vector<std::filesystem::path>{"/tmp/a.txt", "/tmp/b.txt"}));
}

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

TEST(QtForm, WindowsFacesAreShownInInstalledLookAlikes) {
  const auto form = LoadForm<testing::TfrmTest>();
  EXPECT_EQ(testing::FontFamilyShown(*form->editor), "Liberation Sans");
  EXPECT_EQ(testing::FontFamilyShown(*form->first), "Liberation Sans Narrow");
  EXPECT_LE(testing::CaptionTextWidth(*form->second), testing::CaptionRoom(*form->second));
}

TEST(Application, TitleIsTheProgramsNameUpToItsFirstDot) {
  EXPECT_EQ(Application->Title(), u"vcl_qt_tests");
}

TEST(ApplicationDeathTest, WithoutADisplayItSaysSoOnOneLineAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        native::StartToolkit("vcl_qt_tests");
      },
      ::testing::ExitedWithCode(1), "^vcl_qt_tests: no display to open a window on");
}

}  // namespace
}  // namespace vcl
