// A long command on this backend: the window answers meanwhile, holds other commands and a
// close until it returns, and undoes it in one step.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/KeepAnswering.h"
#include "vcl/RichEdit.h"
#include "vcl/Text.h"
#include "vcl/Widgets.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/EditorFixture.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl {
namespace {

// Long enough that its highlight lasts the window's answering, every twentieth of a second,
// several times over under Wine.
String LongText() {
  String text;
  for (int line = 0; line < 3000; ++line) {
    text += u"Мама мыла раму, a Pама — нет. Latin и кириллица вперемешку, снова и снова.\r\n";
  }
  return text;
}

// The command of the window: each stretch of Latin letters red, as a step of its own.
void HighlightLatin(TRichEdit& editor) {
  const String text = editor.Text();
  std::vector<TColourRun> runs;
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    if (!testing::IsAsciiLetter(text[static_cast<std::size_t>(k)])) continue;
    if (!runs.empty() && runs.back().end == k) {
      runs.back().end = k + 1;
    } else {
      runs.push_back({k, k + 1, clRed});
    }
  }
  editor.ColourText(runs);
}

bool RedAt(TRichEdit& editor, int position) {
  HWND handle = testing::WindowOf(editor);
  CHARRANGE one{position, position + 1};
  SendMessageW(handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(handle, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return (format.dwEffects & CFE_AUTOCOLOR) == 0 && format.crTextColor == RGB(255, 0, 0);
}

// Another program's messages to the window while the test's thread runs a command: each is
// sent from a thread of its own, and noted, as the window takes it, as taken before or after the
// command ended.
class MessagesMeanwhile {
 public:
  struct Message {
    HWND window;
    UINT message;
  };

  // Returns once the first message is on its way.
  explicit MessagesMeanwhile(std::vector<Message> messages) : messages_(std::move(messages)) {
    for (const Message& m : messages_) {
      SetWindowSubclass(m.window, &Noting, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    sender_ = std::thread([this] {
      sending_ = true;
      for (const Message& m : messages_) SendMessageW(m.window, m.message, 0, 0);
      sent_ = true;
    });
    while (!sending_) Sleep(1);
  }

  // After the command: waits for the sender, serving what it still sends.
  std::vector<bool> CommandEnded() {
    ended_ = true;
    for (bool last = false; !last; Sleep(10)) {
      last = sent_;
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    sender_.join();
    for (const Message& m : messages_) {
      if (IsWindow(m.window)) RemoveWindowSubclass(m.window, &Noting, 0);
    }
    return takenDuring_;
  }

 private:
  // On the test's thread, as the window takes the message that is due next.
  static LRESULT CALLBACK Noting(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
    auto& self = *reinterpret_cast<MessagesMeanwhile*>(data);
    const std::size_t next = self.takenDuring_.size();
    if (next < self.messages_.size() && self.messages_[next].window == window &&
        self.messages_[next].message == message) {
      self.takenDuring_.push_back(!self.ended_);
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  std::vector<Message> messages_;
  std::atomic<bool> sending_ = false;
  std::atomic<bool> sent_ = false;
  bool ended_ = false;
  std::vector<bool> takenDuring_;
  std::thread sender_;
};

// While a long highlight runs, the window answers another program, a click on a button starts
// no command inside it, and undo afterwards takes the whole highlight back in one step.
TEST_F(Win32Editor, ALongCommandAnswersMeanwhileRefusesOthersAndUndoesInOneStep) {
  auto* button = new TButton(&form);
  button->SetName("button");
  button->SetParent(&form);
  button->SetBounds(0, 0, 80, 24);  // a click lands inside it
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  const String text = LongText();
  editor->SetText(text);
  const int firstLatin = 16;
  // The control counts a line break as one position.
  const std::size_t lastLine = text.rfind(u"Latin");
  const auto lastLatin =
      static_cast<int>(lastLine) -
      static_cast<int>(
          std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lastLine), u'\n'));

  MessagesMeanwhile meanwhile(
      {{testing::WindowOf(form), WM_NULL}, {testing::WindowOf(*button), BM_CLICK}});
  HighlightLatin(*editor);
  EXPECT_EQ(meanwhile.CommandEnded(), (std::vector<bool>{true, true}));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(RedAt(*editor, firstLatin));
  EXPECT_TRUE(RedAt(*editor, lastLatin));

  testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), WithCrLfBreaks(text));
  EXPECT_FALSE(RedAt(*editor, firstLatin));
  EXPECT_FALSE(RedAt(*editor, lastLatin));
}

// A command that a click starts answers whenever its own work asks the window to keep answering,
// not only while it writes: another program gets its answer, a click on another button starts
// nothing, and a close waits until the command has returned.
TEST_F(Win32Editor, AClickedCommandAnswersWhenItsWorkAsksHoldingOtherCommandsAndClose) {
  auto* command = new TButton(&form);
  command->SetName("command");
  command->SetParent(&form);
  command->SetBounds(0, 0, 80, 24);
  auto* other = new TButton(&form);
  other->SetName("other");
  other->SetParent(&form);
  other->SetBounds(100, 0, 80, 24);
  int otherClicks = 0;
  other->OnClick = [&](TObject*) { ++otherClicks; };
  HWND window = testing::WindowOf(form);
  HWND otherWindow = testing::WindowOf(*other);
  // Set by another thread once the window has answered its three messages.
  std::atomic<bool> answered = false;
  bool answeredWithin = false;
  command->OnClick = [&](TObject*) {
    std::thread asker([&] {
      const auto ask = [](HWND to, UINT message) {
        return SendMessageTimeoutW(to, message, 0, 0, SMTO_NORMAL, 5000, nullptr) != 0;
      };
      answered = ask(window, WM_NULL) && ask(otherWindow, BM_CLICK) && ask(window, WM_CLOSE);
    });
    for (int wait = 0; wait < 5000 && !answered; ++wait) {
      Sleep(1);
      KeepAnswering();
    }
    answeredWithin = answered;
    asker.join();
  };
  testing::Click(*command);
  EXPECT_TRUE(answeredWithin);
  EXPECT_EQ(otherClicks, 0);
  EXPECT_FALSE(IsWindow(window));
}

// Closing during a long highlight stops it: the editor keeps its text and colours as they were,
// and the window closes once the command has returned.
TEST_F(Win32Editor, ClosingDuringALongCommandLeavesTheTextAsItWasThenCloses) {
  const String text = LongText();
  editor->SetText(text);
  const int firstLatin = 16;
  HWND window = testing::WindowOf(form);
  MessagesMeanwhile meanwhile({{window, WM_CLOSE}});
  HighlightLatin(*editor);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(editor->Text(), WithCrLfBreaks(text));
  EXPECT_FALSE(RedAt(*editor, firstLatin));
  EXPECT_EQ(meanwhile.CommandEnded(), (std::vector<bool>{true}));
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace vcl
