// What only the Win32 backend promises: rich text from the clipboard, the clipboard's limits,
// typed colours, a change of scale while it runs, its start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <thread>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/KeepAnswering.h"
#include "vcl/RichEdit.h"
#include "vcl/Text.h"
#include "vcl/Widgets.h"
#include "vcl/testing/TestForm.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/EditorMenu.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/Win32Control.h"
#include "vcl/win32/testing/Pixels.h"

namespace vcl {
namespace {

using testing::ColourMap;

class Win32Editor : public ::testing::Test {
 protected:
  Win32Editor() {
    form.SetClientSize(300, 200);
    editor = new TRichEdit(&form);
    editor->SetParent(&form);
    editor->SetBounds(0, 0, 300, 200);
  }

  // Rich text and its plain text on the clipboard, as a word processor copies them, then Ctrl+V.
  void PasteRichText(const std::string& rtf, const std::wstring& plain) {
    PutOnClipboard(rtf, plain);
    testing::PressKeys(*editor, "Ctrl+V");
  }

  // Each of the two only when it is not empty.
  void PutOnClipboard(const std::string& rtf, const std::wstring& plain) {
    OpenClipboard(win32::HandleOf(*editor));
    EmptyClipboard();
    if (!rtf.empty())
      Put(static_cast<UINT>(RegisterClipboardFormatW(CF_RTF)), rtf.c_str(), rtf.size() + 1);
    if (!plain.empty()) Put(CF_UNICODETEXT, plain.c_str(), (plain.size() + 1) * sizeof(wchar_t));
    CloseClipboard();
  }

  void Highlight() {
    editor->Lines().BeginUpdate();
    const String text = editor->Text();
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
      editor->SetSelStart(k);
      editor->SetSelLength(1);
      const bool letter = testing::IsAsciiLetter(text[static_cast<std::size_t>(k)]);
      editor->SelAttributes().SetColor(letter ? clRed : clWindowText);
    }
    editor->SetSelLength(0);
    editor->Lines().EndUpdate();
  }

  // The whole text in the face, as a paste in that font would leave it.
  void SetFace(const String& face) {
    HWND handle = win32::HandleOf(*editor);
    CHARRANGE all{0, -1};
    SendMessageW(handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE;
    win32::ToWide(face).copy(format.szFaceName, LF_FACESIZE - 1);
    SendMessageW(handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }

  std::string LettersRed() const {
    return testing::ColourMapWithRed(editor->Text(), testing::IsAsciiLetter);
  }

  TForm form{nullptr};
  TRichEdit* editor;

 private:
  static void Put(UINT format, const void* data, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::copy_n(static_cast<const char*>(data), size, static_cast<char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
  }
};

// Every control, whatever its window's class, hears that its window is gone when its parent's
// goes first, so that freeing it afterwards touches no stale handle.
TEST_F(Win32Editor, ControlsForgetTheirWindowsWhenTheirParentIsDestroyed) {
  auto* button = new TButton(&form);
  button->SetParent(&form);
  const win32::WindowHolder* buttonHolder = win32::HolderOf(win32::HandleOf(*button));
  const win32::WindowHolder* editorHolder = win32::HolderOf(win32::HandleOf(*editor));
  ASSERT_NE(buttonHolder, nullptr);
  ASSERT_NE(editorHolder, nullptr);
  DestroyWindow(win32::HandleOf(form));
  EXPECT_EQ(buttonHolder->Handle(), nullptr);
  EXPECT_EQ(editorHolder->Handle(), nullptr);
}

// Text of several faces, styles and colours: a pass changes the colours and nothing else.
TEST_F(Win32Editor, PastedRichTextKeepsItsFormatsAndAPassChangesOnlyColours) {
  PasteRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
      "{\\colortbl;\\red0\\green170\\blue0;}"
      "\\f1\\b Bold\\b0  \\f0\\i it\\i0  \\cf1 gr\\cf0\\par next}",
      L"Bold it gr\r\nnext");
  ASSERT_EQ(editor->Text(), u"Bold it gr\r\nnext");
  const testing::CharFormat bold = testing::FormatAt(*editor, 0);
  const testing::CharFormat italic = testing::FormatAt(*editor, 5);
  EXPECT_TRUE(bold.bold);
  EXPECT_TRUE(italic.italic);
  EXPECT_NE(bold.family, italic.family);
  EXPECT_EQ(ColourMap(*editor), "........oo||....");

  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
  EXPECT_EQ(testing::FormatAt(*editor, 0), bold);
  EXPECT_EQ(testing::FormatAt(*editor, 5), italic);
}

TEST_F(Win32Editor, TheFaceOfTheTextIsReadWhateverItsName) {
  editor->SetText(u"Text");
  SetFace(u"Курьер Ёё");
  EXPECT_EQ(testing::FormatAt(*editor, 0).family, "Курьер Ёё");
}

// A pass writes the text again in its font: the face keeps its name, whatever characters it
// holds, and the colours are right either way.
TEST_F(Win32Editor, APassKeepsTheFaceWhateverItsName) {
  for (const String face : {u"Курьер Ёё", u"A\\B {C}", u"Semi;colon", u"Ünïcode"}) {
    SCOPED_TRACE(ToUtf8(face));
    editor->SetText(u"Hi, мир\r\nnext");
    SetFace(face);
    Highlight();
    EXPECT_EQ(editor->Text(), u"Hi, мир\r\nnext");
    EXPECT_EQ(ColourMap(*editor), LettersRed());
    EXPECT_EQ(testing::FormatAt(*editor, 0).family, ToUtf8(face));
    EXPECT_EQ(testing::FormatAt(*editor, 10).family, ToUtf8(face));
  }
}

// A replace writes the text in the editor's own font: one that rich text cannot name is kept too.
TEST_F(Win32Editor, AWriteKeepsTheEditorsFontWhateverItsName) {
  TFont font = editor->Font();
  font.Name = u"Курьер;2";
  editor->SetFont(font);
  editor->SetText(u"Hi, мир\r\nnext");
  Highlight();
  EXPECT_EQ(editor->Text(), u"Hi, мир\r\nnext");
  EXPECT_EQ(ColourMap(*editor), LettersRed());
  EXPECT_EQ(testing::FormatAt(*editor, 10).family, "Курьер;2");
}

// The context menu offers Paste for whatever a paste takes: rich text, or plain text.
TEST_F(Win32Editor, TheMenuOffersPasteWhenTheClipboardHoldsRichOrPlainText) {
  struct Case {
    std::string rtf;
    std::wstring plain;
    bool offered;
    String pasted;
  };
  const Case cases[] = {{"{\\rtf1\\ansi rich}", L"", true, u"rich"},
                        {"", L"plain", true, u"plain"},
                        {"", L"", false, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.pasted));
    editor->Clear();
    PutOnClipboard(c.rtf, c.plain);
    const std::vector<testing::MenuItem> items = testing::ContextMenuItems(*editor);
    const auto paste = std::find_if(items.begin(), items.end(), [](const testing::MenuItem& i) {
      return i.caption == u"Вставить";
    });
    ASSERT_NE(paste, items.end());
    EXPECT_EQ(paste->enabled, c.offered);
    win32::RunEditorCommand(win32::HandleOf(*editor), win32::kPaste);
    EXPECT_EQ(editor->Text(), c.pasted);
  }
}

// A picture in the pasted rich text would be one more position than the text has.
TEST_F(Win32Editor, PastedRichTextBringsNoPicture) {
  PasteRichText(
      "{\\rtf1\\ansi Head {\\pict\\dibitmap0\\picw1\\pich1\\wbmbitspixel24 "
      "28000000010000000100000001001800000000000400000000000000000000000000000000000000"
      "0000ff00} tail}",
      L"Head  tail");
  EXPECT_EQ(editor->Text(), u"Head  tail");
  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
}

// The clipboard's text ends at its first NUL; everything else arrives whole and in place.
TEST_F(Win32Editor, UnusualCharactersArePastedWholeAndStayAligned) {
  String text = u"a";
  text += {char16_t{0xD800}, u'b', char16_t{0xDC00}, u'\u200F', u'c', u'\u0301', u'\u00A0'};
  text += u"\r\n\U0001F600d\u2028e";
  testing::PasteText(*editor, text);
  EXPECT_EQ(editor->Text(), text);
  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
}

TEST_F(Win32Editor, TypedTextAfterARedLetterTakesTheAutomaticColour) {
  editor->SetText(u"Hello");
  Highlight();
  ASSERT_EQ(ColourMap(*editor), "rrrrr");
  editor->SetSelStart(5);
  testing::Type(*editor, u" мир");
  EXPECT_EQ(editor->Text(), u"Hello мир");
  EXPECT_EQ(ColourMap(*editor), "rrrrr....");
}

TEST_F(Win32Editor, AReplaceAndItsColoursAreOneUndoStepEvenForALongText) {
  String text;
  for (int line = 0; line < 300; ++line) text += u"Мама мыла раму, a Pама — нет.\r\n";
  editor->SetText(u"before");
  editor->SetText(text);
  Highlight();
  EXPECT_EQ(ColourMap(*editor), LettersRed());
  testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), u"before");
  testing::PressKeys(*editor, "Ctrl+Y");
  EXPECT_EQ(editor->Text(), WithCrLfBreaks(text));
  EXPECT_EQ(ColourMap(*editor), LettersRed());
}

// Long enough that its highlight takes the window's answering several times under Wine.
String LongText() {
  String text;
  for (int line = 0; line < 600; ++line) {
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
  HWND handle = win32::HandleOf(editor);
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

  // Returns once the first message is on its way; until CommandEnded the window answers on
  // every read of a long write.
  explicit MessagesMeanwhile(std::vector<Message> messages)
      : messages_(std::move(messages)),
        previousInterval_(win32::LongCommand::SetAnswerInterval(0)) {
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
    win32::LongCommand::SetAnswerInterval(previousInterval_);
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
  std::uint64_t previousInterval_;
  std::thread sender_;
};

// While a long highlight runs, the window answers another program, a click on a button starts
// no command inside it, and undo afterwards takes the whole highlight back in one step.
TEST_F(Win32Editor, ALongCommandAnswersMeanwhileRefusesOthersAndUndoesInOneStep) {
  auto* button = new TButton(&form);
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
      {{win32::HandleOf(form), WM_NULL}, {win32::HandleOf(*button), BM_CLICK}});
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
  command->SetParent(&form);
  command->SetBounds(0, 0, 80, 24);
  auto* other = new TButton(&form);
  other->SetParent(&form);
  other->SetBounds(100, 0, 80, 24);
  int otherClicks = 0;
  other->OnClick = [&](TObject*) { ++otherClicks; };
  HWND window = win32::HandleOf(form);
  // Set by another thread once the window has answered its three messages.
  std::atomic<bool> answered = false;
  bool answeredWithin = false;
  command->OnClick = [&](TObject*) {
    std::thread asker([&] {
      const auto ask = [](HWND to, UINT message) {
        return SendMessageTimeoutW(to, message, 0, 0, SMTO_NORMAL, 5000, nullptr) != 0;
      };
      answered =
          ask(window, WM_NULL) && ask(win32::HandleOf(*other), BM_CLICK) && ask(window, WM_CLOSE);
    });
    for (int wait = 0; wait < 5000 && !answered; ++wait) {
      Sleep(1);
      KeepAnswering();
    }
    answeredWithin = answered;
    asker.join();
  };
  const std::uint64_t interval = win32::LongCommand::SetAnswerInterval(0);
  testing::Click(*command);
  win32::LongCommand::SetAnswerInterval(interval);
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
  HWND window = win32::HandleOf(form);
  MessagesMeanwhile meanwhile({{window, WM_CLOSE}});
  HighlightLatin(*editor);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(editor->Text(), WithCrLfBreaks(text));
  EXPECT_FALSE(RedAt(*editor, firstLatin));
  EXPECT_EQ(meanwhile.CommandEnded(), (std::vector<bool>{true}));
  EXPECT_FALSE(IsWindow(window));
}

// What the editor shows: its text, each character's colour, and the format of each character.
struct Shown {
  String text;
  std::string colours;
  std::vector<testing::CharFormat> formats;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << ToUtf8(shown.text) << " [" << shown.colours << "]";
}

Shown ShownBy(TRichEdit& editor) {
  Shown shown{editor.Text(), ColourMap(editor), {}};
  for (int k = 0; k < static_cast<int>(shown.text.size()); ++k) {
    shown.formats.push_back(testing::FormatAt(editor, k));
  }
  return shown;
}

constexpr const char* kMixedRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
    "{\\colortbl;\\red0\\green170\\blue0;}"
    "\\f1\\b Bold\\b0  \\f0\\fs30\\i it\\i0  \\cf1 gr\\cf0\\par next}";

// Rich text pasted, a pass, a write and its pass: three steps back give the highlighted text,
// the text as pasted with every format, and the empty editor of the start, which further steps
// keep; redo brings each again.
TEST_F(Win32Editor, UndoGivesBackPastedRichTextWithItsFormatsThenTheEmptyEditor) {
  editor->ClearUndo();
  PasteRichText(kMixedRtf, L"Bold it gr\r\nnext");
  const Shown pasted = ShownBy(*editor);
  ASSERT_EQ(pasted.colours, "........oo||....");
  Highlight();
  const Shown highlighted = ShownBy(*editor);
  editor->SetText(u"Bold it gr\r\nnеxt");
  Highlight();
  const Shown replaced = ShownBy(*editor);
  for (const Shown& expected : {highlighted, pasted, Shown{}, Shown{}}) {
    testing::PressKeys(*editor, "Ctrl+Z");
    EXPECT_EQ(ShownBy(*editor), expected);
  }
  for (const Shown& expected : {pasted, highlighted, replaced, replaced}) {
    testing::PressKeys(*editor, "Ctrl+Y");
    EXPECT_EQ(ShownBy(*editor), expected);
  }
}

// Typing and pasting are taken back in the control's own steps, before and after a command
// alike; an edit after undo leaves nothing to redo.
TEST_F(Win32Editor, TypingAndPastingUndoInTheirOwnStepsAroundACommand) {
  editor->ClearUndo();
  testing::Type(*editor, u"ab");
  testing::PasteText(*editor, u"cd");
  Highlight();
  editor->SetSelStart(4);
  testing::PasteText(*editor, u"ef");
  ASSERT_EQ(editor->Text(), u"abcdef");
  const std::pair<String, std::string> steps[] = {
      {u"abcd", "rrrr"}, {u"abcd", "...."}, {u"ab", ".."}};
  for (const auto& [text, colours] : steps) {
    testing::PressKeys(*editor, "Ctrl+Z");
    EXPECT_EQ(editor->Text(), text);
    EXPECT_EQ(ColourMap(*editor), colours);
  }
  for (int press = 0; press < 4; ++press) testing::PressKeys(*editor, "Ctrl+Z");
  EXPECT_EQ(editor->Text(), u"");
  testing::PressKeys(*editor, "Ctrl+Y");
  const String redone = editor->Text();
  EXPECT_NE(redone, u"");
  testing::Type(*editor, u"x");
  testing::PressKeys(*editor, "Ctrl+Y");
  EXPECT_EQ(editor->Text(), redone + u"x");
}

// A write fills its control with the control's own undo off: typing after it is a step of its
// own again, and the write is one step, whether a pass followed it or not.
TEST_F(Win32Editor, TypingAfterAWriteUndoesInItsOwnStepThenTheWriteInOne) {
  for (const bool highlighted : {false, true}) {
    editor->SetText(u"before");
    editor->ClearUndo();
    editor->SetText(u"Мама мыла раму, a Pама — нет.");
    if (highlighted) Highlight();
    editor->SetSelStart(0);
    testing::Type(*editor, u"x");
    for (const String expected : {u"Мама мыла раму, a Pама — нет.", u"before"}) {
      testing::PressKeys(*editor, "Ctrl+Z");
      EXPECT_EQ(editor->Text(), expected) << "highlighted: " << highlighted;
    }
  }
}

// The context menu's Undo and Redo, and whether it offers them, follow the same history.
TEST_F(Win32Editor, TheMenusUndoAndRedoFollowTheHistory) {
  HWND handle = win32::HandleOf(*editor);
  const auto offered = [&](const String& caption) {
    for (const testing::MenuItem& item : testing::ContextMenuItems(*editor)) {
      if (item.caption == caption) return item.enabled;
    }
    ADD_FAILURE() << "no menu item " << ToUtf8(caption);
    return false;
  };
  editor->ClearUndo();
  EXPECT_FALSE(offered(u"Отменить"));
  editor->SetText(u"Hello");
  Highlight();
  EXPECT_TRUE(offered(u"Отменить"));
  EXPECT_FALSE(offered(u"Повторить"));
  testing::UndoFromContextMenu(*editor);
  EXPECT_EQ(editor->Text(), u"");
  EXPECT_FALSE(offered(u"Отменить"));
  EXPECT_TRUE(offered(u"Повторить"));
  testing::ChooseFromContextMenu(*editor, u"Повторить");
  EXPECT_EQ(editor->Text(), u"Hello");
  EXPECT_EQ(ColourMap(*editor), "rrrrr");
  EXPECT_NE(win32::HandleOf(*editor), handle);
}

// The window as the system moves it to a monitor of another scale: WM_DPICHANGED with the new DPI
// and the rectangle it suggests, here the window's frame around a client area of one of the
// test form's layouts at that scale.
class DpiChange : public ::testing::Test {
 protected:
  DpiChange() { testing::Activate(*form); }

  RECT Suggested(int dpi, int clientWidth, int clientHeight) const {
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int left = outer.left + 10;
    const int top = outer.top + 5;
    return {left, top, left + (outer.right - outer.left) - client.right + Scale(clientWidth, dpi),
            top + (outer.bottom - outer.top) - client.bottom + Scale(clientHeight, dpi)};
  }

  void Change(int dpi, const RECT& suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }

  static int Scale(int pixels, int dpi) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }

  static TBounds Scale(const TBounds& b, int dpi) {
    return {Scale(b.Left, dpi), Scale(b.Top, dpi), Scale(b.Width, dpi), Scale(b.Height, dpi)};
  }

  // Where the control's window lies in its parent, in the parent's pixels.
  static TBounds PixelBounds(const TControl& control) {
    HWND handle = win32::HandleOf(control);
    RECT rect;
    GetWindowRect(handle, &rect);
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  }

  // Where the editor's second line begins below its first: the height of a line as shown.
  int LineHeight() const {
    HWND editor = win32::HandleOf(*form->editor);
    POINTL first{};
    POINTL second{};
    SendMessageW(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    SendMessageW(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&second),
                 SendMessageW(editor, EM_LINEINDEX, 1, 0));
    return second.y - first.y;
  }

  static int FontHeightShown(const TControl& control) {
    LOGFONTW font{};
    GetObjectW(win32::FontShown(win32::HandleOf(control)), sizeof font, &font);
    return font.lfHeight;
  }

  std::unique_ptr<testing::TfrmTest> form = LoadForm<testing::TfrmTest>();
  HWND window = win32::HandleOf(*form);
};

// Each control's pixels are its place in the layout at the window's new size, at the new scale;
// so are the heights of the fonts, and of the editor's lines (to a pixel: a zoom of its text).
// Back at 96 everything is as it was.
TEST_F(DpiChange, ControlsAndFontsFollowTheNewScaleAndTheLayoutHolds) {
  const int lineHeight = LineHeight();
  // The first keeps the layer's client size: only the new scale moves the controls.
  const std::pair<int, testing::Layout> cases[] = {{144, testing::kLayouts[0]},
                                                   {120, testing::kLayouts[2]},
                                                   {144, testing::kLayouts[1]},
                                                   {96, testing::kLayouts[0]}};
  for (const auto& [dpi, layout] : cases) {
    SCOPED_TRACE(dpi);
    const RECT suggested = Suggested(dpi, layout.clientWidth, layout.clientHeight);
    Change(dpi, suggested);
    RECT placed;
    GetWindowRect(window, &placed);
    EXPECT_TRUE(EqualRect(&placed, &suggested));
    EXPECT_EQ(form->ClientWidth(), layout.clientWidth);
    EXPECT_EQ(form->ClientHeight(), layout.clientHeight);
    for (const auto& [control, bounds] : layout.Of(*form)) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(control->BoundsRect(), bounds);
      EXPECT_EQ(PixelBounds(*control), Scale(bounds, dpi));
    }
    EXPECT_EQ(PixelBounds(*form->label), Scale(form->label->BoundsRect(), dpi));
    for (const TControl* control :
         {static_cast<TControl*>(form->editor), static_cast<TControl*>(form->label),
          static_cast<TControl*>(form->first)}) {
      SCOPED_TRACE(control->Name());
      EXPECT_EQ(FontHeightShown(*control), Scale(control->Font().Height, dpi));
    }
    EXPECT_NEAR(LineHeight(), Scale(lineHeight, dpi), 1);
  }
}

// Only the way the text is shown changes: its formats, its colours and the undo history stay.
TEST_F(DpiChange, TheEditorKeepsItsFormatsAndUndoHistory) {
  form->editor->SetText(u"after");
  form->editor->SetSelStart(0);
  form->editor->SetSelLength(3);
  form->editor->SelAttributes().SetColor(clRed);
  const testing::CharFormat format = testing::FormatAt(*form->editor, 0);
  Change(144, Suggested(144, 400, 300));
  EXPECT_EQ(testing::FormatAt(*form->editor, 0), format);
  EXPECT_EQ(ColourMap(*form->editor), "rrr..");
  testing::PressKeys(*form->editor, "Ctrl+Z");  // the colour
  testing::PressKeys(*form->editor, "Ctrl+Z");  // the write
  EXPECT_EQ(form->editor->Text(), u"first\r\nsecond");
}

// The tooltip's tool for a control's hint, as the tooltip lists it: found by the control alone,
// since a lookup by control and parent would find only a tool that is right already.
TOOLINFOW HintTool(HWND control, wchar_t (&text)[256]) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text;
  for (UINT i = 0;
       SendMessageW(win32::ToolTips(), TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool)) != 0;
       ++i) {
    if (tool.uId == reinterpret_cast<UINT_PTR>(control)) return tool;
    tool.lpszText = text;
  }
  return {};
}

// The tool that shows a control's hint belongs to the parent the control has now, which gets
// the tooltip's notifications about it.
TEST(Hint, ItsToolMovesWithItsControlToAnotherParent) {
  const std::unique_ptr<testing::TfrmTest> form = LoadForm<testing::TfrmTest>();
  HWND button = win32::HandleOf(*form->first);
  wchar_t text[256] = {};
  ASSERT_EQ(HintTool(button, text).hwnd, win32::HandleOf(*form->strip));
  form->first->SetParent(form.get());
  EXPECT_EQ(HintTool(button, text).hwnd, win32::HandleOf(*form));
  EXPECT_EQ(win32::FromWide(text), u"The first button");
}

// The first and last columns of the pixels that are darker than mid-grey: where the ink of a
// black text on a light ground begins and ends.
std::pair<int, int> InkColumns(const std::vector<std::uint32_t>& pixels, int width) {
  std::pair<int, int> ink{width, -1};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint32_t p = pixels[i];
    if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 3 * 128) continue;
    const int column = static_cast<int>(i % static_cast<std::size_t>(width));
    ink = {std::min(ink.first, column), std::max(ink.second, column)};
  }
  return ink;
}

// How wide the text's ink is, drawn unclipped in the font.
int InkWidth(const std::wstring& text, HFONT font) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1000, 60);
  const HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
  const HGDIOBJ previousFont = SelectObject(memory, font);
  RECT area{0, 0, 1000, 60};
  FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkMode(memory, TRANSPARENT);
  RECT at{10, 10, 1000, 60};
  DrawTextW(memory, text.c_str(), -1, &at, DT_SINGLELINE | DT_NOCLIP);
  const std::pair<int, int> ink = InkColumns(win32::PixelsOf(memory, area), 1000);
  SelectObject(memory, previousFont);
  SelectObject(memory, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ink.second - ink.first + 1;
}

// The tooltip as the mouse resting on the control brings it up.
HWND ShowTooltipOf(HWND control) {
  POINT point{4, 4};
  ClientToScreen(control, &point);
  SetCursorPos(point.x, point.y);
  MSG move{control, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4), GetTickCount(), point};
  SendMessageW(win32::ToolTips(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  SendMessageW(win32::ToolTips(), TTM_POPUP, 0, 0);
  for (int wait = 0; wait < 100 && !IsWindowVisible(win32::ToolTips()); ++wait) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
  UpdateWindow(win32::ToolTips());
  return win32::ToolTips();
}

// The whole hint shows, its last letter too: as wide on screen as the same text drawn unclipped.
TEST(Hint, TheTooltipShowsTheWholeText) {
  const std::unique_ptr<testing::TfrmTest> form = LoadForm<testing::TfrmTest>();
  const std::wstring hint = L"Заменить кириллицу на похожую латиницу";
  form->first->SetHint(win32::FromWide(hint));
  testing::Activate(*form);
  HWND tips = ShowTooltipOf(win32::HandleOf(*form->first));
  ASSERT_TRUE(IsWindowVisible(tips));
  RECT shown;
  GetWindowRect(tips, &shown);
  HDC screen = GetDC(nullptr);
  const std::pair<int, int> ink =
      InkColumns(win32::PixelsOf(screen, shown), shown.right - shown.left);
  ReleaseDC(nullptr, screen);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(tips, WM_GETFONT, 0, 0));
  EXPECT_EQ(ink.second - ink.first + 1, InkWidth(hint, font));
}

TEST(Application, TitleIsTheProgramsNameUpToItsFirstDot) {
  EXPECT_EQ(Application->Title(), u"vcl_win32_tests");
}

}  // namespace
}  // namespace vcl
