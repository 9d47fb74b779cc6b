#include "vcl/win32/Win32Editor.h"

#include <algorithm>
#include <utility>

#include "vcl/BusyCursor.h"
#include "vcl/ContentPositions.h"
#include "vcl/ScopedValue.h"
#include "vcl/win32/EditorPage.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/RichTextFill.h"

namespace vcl::win32 {
namespace {

using native::CharacterReplacement;
using native::ColourRun;

// Writing this many characters takes a third of a second or more under Wine: the user sees a
// busy cursor meanwhile.
constexpr std::size_t kBusyCharacters = 100'000;
// The control removes this many characters in a blink, but takes seconds for a hundred thousand.
constexpr int kLongRemoval = 20'000;

HWND MakeRichEdit() {
  HWND control = MakeRichEditControl(ParkingWindow());
  ShowWindow(control, SW_SHOWNA);
  return control;
}

int Length(const String& text) { return static_cast<int>(text.size()); }

}  // namespace

Win32Editor::Win32Editor(native::Events& events)
    : Win32Control(MakeRichEdit(), events), fontDpi_(DpiOf(Handle())), hints_(events) {
  SetWindowSubclass(Handle(), &EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
  hints_.Show(Handle());
}

Win32Editor::~Win32Editor() {
  if (Handle() == nullptr) return;
  hints_.Hide();
  RemoveWindowSubclass(Handle(), &EditorProc, 0);
}

// The layer's own writes report themselves; recolouring changes no content. An edit of the
// user's makes what undo took back unreachable.
void Win32Editor::Notified(WORD code) {
  if (code != EN_CHANGE) return;
  read_.reset();
  if (ownEdit_) return;
  if (!stepping_) {
    history_.Edited();
    redoSteps_ = 0;
  }
  events_.ContentChanged();
}

void Win32Editor::SetVisible(bool visible) {
  visible_ = visible;
  Win32Control::SetVisible(visible);
}

std::u16string_view Win32Editor::Content() const {
  if (pending_) return *pending_;
  if (!read_) read_ = ReadContent();
  return *read_;
}

// A fresh control takes the editor's place at once, so that whoever holds the editor's window
// from now on holds the one that shows the text. The text reaches it at the latest when
// anything looks at the control or the loop runs again; a pass that follows at once writes it
// together with its colours, and a long text is written once instead of twice.
void Win32Editor::ReplaceContent(const String& content) {
  WritePending();  // each write is an undo step of its own
  Commit([](HWND) {}, Step::New, sizeof(char16_t) * content.size());
  pending_ = content;
  PostMessageW(Handle(), kWritePending, 0, 0);
  events_.ContentChanged();
}

int Win32Editor::SelectionStart() const { return pending_ ? 0 : SelectionOf(Handle()).cpMin; }

int Win32Editor::SelectionEnd() const { return pending_ ? 0 : SelectionOf(Handle()).cpMax; }

void Win32Editor::SetSelection(int start, int end) {
  Select(Handle(), {start, end});
  Send(EM_SCROLLCARET);
}

void Win32Editor::SetRedraw(bool redraw) {
  redraw_ = redraw;
  Send(WM_SETREDRAW, redraw ? TRUE : FALSE);
  if (redraw) InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32Editor::ApplyColours(std::vector<ColourRun> runs, bool joinPreviousStep) {
  if (runs.empty()) return;
  if (joinPreviousStep && pending_) {
    WritePendingIn(std::move(runs));
    return;
  }
  Recolour(runs, joinPreviousStep ? Step::JoinPrevious : Step::New);
}

// Each replacing text goes in over the character it replaces and takes its format, in a copy
// of the content that takes the editor's place: the edit is one step of the history.
void Win32Editor::ReplaceCharacters(const std::vector<CharacterReplacement>& replacements) {
  WritePending();
  const CHARRANGE selection = SelectionOf(Handle());
  const View view = ViewOf(Handle());
  const int length = static_cast<int>(Content().size());
  std::size_t characters = Content().size();
  for (const CharacterReplacement& replacement : replacements) {
    characters += replacement.text.size() - static_cast<std::size_t>(replacement.length);
  }
  Commit(
      [&](HWND page) {
        CopyInto(Handle(), length, page);
        if (LongCommand::Stopping()) return;
        for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
          Select(page, {r->position, r->position + r->length});
          const std::wstring text = ToWide(r->text);
          SendMessageW(page, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        }
        Select(page, {Moved(selection.cpMin, replacements), Moved(selection.cpMax, replacements)});
      },
      Step::New, sizeof(char16_t) * characters,
      View{view.scrolled, Moved(view.firstShown, replacements), view.firstShownTop});
  events_.ContentChanged();
}

void Win32Editor::SetMarks(const std::vector<native::Range>& marks) {
  if (marks == marks_) return;
  marks_ = marks;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void Win32Editor::SetCommands(const std::vector<native::MenuCommand>& commands) {
  commands_ = commands;
}

void Win32Editor::SetVerticalScrollBar(bool asNeeded) {
  scrollBarAsNeeded_ = asNeeded;
  Send(EM_SHOWSCROLLBAR, SB_VERT, asNeeded ? TRUE : FALSE);
}

void Win32Editor::ClearUndo() {
  WritePending();
  Send(EM_EMPTYUNDOBUFFER);
  history_.Clear();
  redoSteps_ = 0;
}

// A font for the control is a change of format over the whole text, an undo step that would
// also take the fonts of pasted text: at another scale the text is shown zoomed instead.
void Win32Editor::Rescale() {
  {
    const ScopedValue rescaling(rescaling_, true);
    Win32Control::Rescale();
  }
  Zoom();
}

LRESULT Win32Editor::ToControl(UINT message) const {
  const ScopedValue direct(direct_, true);
  return Send(message);
}

String Win32Editor::ReadContent() const {
  GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS, 1200};
  const auto count = static_cast<std::size_t>(Send(EM_GETTEXTLENGTHEX, &length));
  std::wstring text(count + 1, L'\0');
  GETTEXTEX request{static_cast<DWORD>((count + 1) * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr,
                    nullptr};
  text.resize(static_cast<std::size_t>(Send(EM_GETTEXTEX, &request, text.data())));
  return FromWide(text);
}

// The one way the layer changes the editor, as one undo step: fill gives a fresh control its
// content, and the control takes the editor's place; the one shown until now becomes a page of
// the history, or, when the change joins the step before, is dropped.
void Win32Editor::Commit(const std::function<void(HWND)>& fill, Step step, std::size_t textBytes,
                         std::optional<View> view) {
  const BusyCursor busy(textBytes / sizeof(char16_t) >= kBusyCharacters);
  const View oldView = ViewOf(Handle());
  HWND page = MakeRichEditControl(GetParent(Handle()));
  RECT bounds = BoundsInParent();
  SetWindowPos(page, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(page, WM_SETFONT, reinterpret_cast<WPARAM>(FontShown(Handle())), FALSE);
  bool stopped = false;
  {
    const UndoSuspended noSteps(page);
    const LongCommand write(Handle(), step == Step::New);
    fill(page);
    stopped = LongCommand::Stopping();
  }
  if (stopped) {  // the editor stays as it was
    DestroyLater(page);
    return;
  }
  const int oldFontDpi = std::exchange(fontDpi_, DpiOf(Handle()));
  HWND old = TakeOver(page, view);
  redoSteps_ = 0;
  if (step == Step::JoinPrevious) {
    DestroyLater(old);
    return;
  }
  history_.Written(std::make_unique<EditorPage>(old, oldFontDpi, 0, oldView), textBytes);
}

RECT Win32Editor::BoundsInParent() const {
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// The control takes the place of the one shown, in the tab order too, with the keyboard if that
// had it; the one shown until now is handed back.
HWND Win32Editor::TakeOver(HWND next, std::optional<View> view) {
  const ScopedValue own(ownEdit_, true);
  HWND old = Handle();
  const RECT bounds = BoundsInParent();
  const bool focused = GetFocus() == old;
  RemoveWindowSubclass(old, &EditorProc, 0);
  hints_.Hide();
  if (GetParent(next) != GetParent(old)) ::SetParent(next, GetParent(old));
  SetWindowPos(next, old, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOACTIVATE);
  Reattach(next);
  SetWindowSubclass(next, &EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
  hints_.Show(next);
  if (scrollBarAsNeeded_) Send(EM_SHOWSCROLLBAR, SB_VERT, *scrollBarAsNeeded_ ? TRUE : FALSE);
  if (visible_) ShowWindow(next, SW_SHOWNA);
  if (!redraw_) Send(WM_SETREDRAW, FALSE);
  if (focused) SetFocus(next);
  ShowWindow(old, SW_HIDE);
  read_.reset();
  Zoom();
  if (view) Show(next, *view);
  return old;
}

// The text shown at the window's scale, though its font was made at another. Setting a zoom
// lays the whole text out again: a fresh control at its font's scale is left as it is.
void Win32Editor::Zoom() const {
  const int dpi = DpiOf(Handle());
  int numerator = 0;
  int denominator = 0;
  Send(EM_GETZOOM, &numerator, &denominator);
  const bool unzoomed = numerator == denominator;
  if (dpi == fontDpi_) {
    if (!unzoomed) Send(EM_SETZOOM, 0, 0);
  } else if (unzoomed || numerator * fontDpi_ != denominator * dpi) {
    Send(EM_SETZOOM, dpi, fontDpi_);
  }
}

// The text of the last write, in the editor's font and the automatic colour, into the control
// that shows nothing yet.
void Win32Editor::WritePending() {
  if (!pending_) return;
  const String content = *std::exchange(pending_, std::nullopt);
  const BusyCursor busy(content.size() >= kBusyCharacters);
  const ScopedValue own(ownEdit_, true);
  const UndoSuspended noSteps(Handle());
  Fill(Handle(), content, {{0, Length(content), clWindowText}});
  read_.reset();
}

// The text of the last write with the colours of the pass that follows it, as part of its
// step: into a fresh control, which the control takes far less time to fill with many colours
// than the one shown.
void Win32Editor::WritePendingIn(std::vector<ColourRun> colours) {
  const String content = *std::exchange(pending_, std::nullopt);
  colours = Covering(colours, 0, Length(content));
  Commit([&](HWND page) { Fill(page, content, colours); }, Step::JoinPrevious,
         sizeof(char16_t) * content.size());
}

// The content again with the runs' colours, keeping its other formats, the selection and what
// is scrolled into view: from rich text of its own where the text has one format but its
// colour, or else copied and coloured stretch by stretch.
void Win32Editor::Recolour(const std::vector<ColourRun>& runs, Step step) {
  const CHARRANGE selection = SelectionOf(Handle());
  const View view = ViewOf(Handle());
  const String content(Content());
  const std::optional<RichText> recoloured = RecolouredAsRichText(Handle(), content, runs);
  Select(Handle(), selection);
  Show(Handle(), view);
  Commit(
      [&](HWND page) {
        if (!recoloured ||
            !StreamInPieces(page, recoloured->content, recoloured->font, recoloured->runs)) {
          CopyInto(Handle(), Length(content), page);
          ColourStretchByStretch(page, runs);
        }
        Select(page, selection);
      },
      step, sizeof(char16_t) * content.size(), view);
}

bool Win32Editor::RemovesMost() const {
  if (pending_) return false;
  const CHARRANGE selection = SelectionOf(Handle());
  const int removed = selection.cpMax - selection.cpMin;
  return removed >= kLongRemoval && 2 * removed > static_cast<int>(Content().size());
}

void Win32Editor::ReplaceMost(const std::function<void(HWND)>& insert) {
  const CHARRANGE removed = SelectionOf(Handle());
  const auto length = static_cast<int>(Content().size());
  const BusyCursor busy(static_cast<std::size_t>(length) >= kBusyCharacters);
  const auto kept = static_cast<std::size_t>(length - (removed.cpMax - removed.cpMin));
  Commit(
      [&](HWND page) {
        AppendStretch(Handle(), {0, removed.cpMin}, page);
        insert(page);
        const CHARRANGE caret = SelectionOf(page);
        AppendStretch(Handle(), {removed.cpMax, length}, page);
        Select(page, caret);
      },
      Step::New, sizeof(char16_t) * kept);
  Send(EM_SCROLLCARET);
  events_.ContentChanged();
}

void Win32Editor::Undo() {
  WritePending();
  const ScopedValue stepping(stepping_, true);
  history_.Undo(*this);
}

void Win32Editor::Redo() {
  WritePending();
  const ScopedValue stepping(stepping_, true);
  history_.Redo(*this);
}

bool Win32Editor::CanUndoInPage() const { return ToControl(EM_CANUNDO) != 0; }

bool Win32Editor::CanRedoInPage() const { return redoSteps_ > 0 && ToControl(EM_CANREDO) != 0; }

void Win32Editor::UndoInPage() {
  ToControl(EM_UNDO);
  ++redoSteps_;
}

void Win32Editor::RedoInPage() {
  ToControl(EM_REDO);
  --redoSteps_;
}

// Shows the page as it was set aside, caret, scroll position and steps included.
std::unique_ptr<UndoPage> Win32Editor::ShowPage(std::unique_ptr<UndoPage> page) {
  auto& shown = static_cast<EditorPage&>(*page);
  const int fontDpi = std::exchange(fontDpi_, shown.FontDpi());
  const int redoSteps = std::exchange(redoSteps_, shown.RedoSteps());
  const View view = ViewOf(Handle());
  HWND old = TakeOver(shown.Release(), shown.Shown());
  events_.ContentChanged();
  return std::make_unique<EditorPage>(old, fontDpi, redoSteps, view);
}

}  // namespace vcl::win32

namespace vcl::native {

std::unique_ptr<Editor> CreateEditor(Events& events) {
  return std::make_unique<win32::Win32Editor>(events);
}

}  // namespace vcl::native
