// The editor on Win32: the Unicode rich edit control, where a paragraph break is CR. Undo
// follows the layer's rule: each whole write fills a fresh control, which takes over the
// editor's place, and the control shown until then is kept as a page of the history.

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "vcl/ScopedValue.h"
#include "vcl/UndoHistory.h"
#include "vcl/win32/EditorMenu.h"
#include "vcl/win32/EditorPage.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/Rtf.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::native {
namespace {

using win32::EditorPage;
using win32::Win32Control;

// Format properties that the colouring by rich text writes for the whole stretch.
constexpr DWORD kFontProperties =
    CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
constexpr int kTwipsPerHalfPoint = 10;
constexpr UINT kWritePending = WM_APP + 1;
// Writing this many characters takes a third of a second or more under Wine: the user sees a
// busy cursor meanwhile.
constexpr std::size_t kBusyCharacters = 100'000;

class BusyCursor {
 public:
  explicit BusyCursor(std::size_t characters)
      : busy_(characters >= kBusyCharacters),
        previous_(busy_ ? SetCursor(LoadCursorW(nullptr, IDC_WAIT)) : nullptr) {}
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  ~BusyCursor() {
    if (busy_) SetCursor(previous_);
  }

 private:
  bool busy_;
  HCURSOR previous_;
};

HWND MakeRichEdit() {
  HWND control = win32::MakeRichEditControl(win32::ParkingWindow());
  ShowWindow(control, SW_SHOWNA);
  return control;
}

CHARFORMAT2W EmptyFormat() {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  return format;
}

// Reads a stream of bytes into the control: all of a write, or one of its pieces, which
// reports how far the write has come as a share of the span of it that the piece stands for.
struct Source {
  const std::string& bytes;
  std::size_t before = 0;
  std::size_t span = bytes.size();
  std::size_t total = bytes.size();
  std::size_t offset = 0;

  static DWORD CALLBACK Read(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto& source = *reinterpret_cast<Source*>(cookie);
    const std::size_t count =
        std::min(static_cast<std::size_t>(wanted), source.bytes.size() - source.offset);
    std::copy_n(source.bytes.data() + source.offset, count, buffer);
    source.offset += count;
    *given = static_cast<LONG>(count);
    const std::size_t done =
        source.before +
        (source.bytes.empty() ? source.span : source.span * source.offset / source.bytes.size());
    return win32::LongCommand::Streamed(done, source.total) ? 0 : 1;
  }
};

// Collects what the control writes out.
struct Sink {
  static DWORD CALLBACK Write(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* taken) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer),
                                                   static_cast<std::size_t>(count));
    *taken = count;
    return 0;
  }
};

class Win32Editor : public Win32Control<Editor>, private PagedEditor {
 public:
  explicit Win32Editor(Events& events) : Win32Control(MakeRichEdit(), events) {
    fontDpi_ = win32::DpiOf(Handle());
    SetWindowSubclass(Handle(), &EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
    TOOLINFOW tool = CharacterTool();
    SendMessageW(win32::ToolTips(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  ~Win32Editor() override {
    if (Handle() == nullptr) return;
    TOOLINFOW tool = CharacterTool();
    SendMessageW(win32::ToolTips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    RemoveWindowSubclass(Handle(), &EditorProc, 0);
  }

  // The layer's own writes report themselves; recolouring changes no content. An edit of the
  // user's makes what undo took back unreachable.
  void Notified(WORD code) override {
    if (code != EN_CHANGE) return;
    read_.reset();
    if (ownEdit_) return;
    if (!stepping_) {
      history_.Edited();
      redoSteps_ = 0;
    }
    events_.ContentChanged();
  }

  void SetVisible(bool visible) override {
    visible_ = visible;
    Win32Control::SetVisible(visible);
  }

  char16_t ParagraphBreak() const override { return u'\r'; }
  // EN_CHANGE says that the text changed, not where.
  bool ReportsEdits() const override { return false; }

  std::u16string_view Content() const override {
    if (pending_) return *pending_;
    if (!read_) read_ = ReadContent();
    return *read_;
  }

  // A fresh control takes the editor's place at once, so that whoever holds the editor's
  // window from now on holds the one that shows the text. The text reaches it at the latest
  // when anything looks at the control or the loop runs again; a pass that follows at once
  // writes it together with its colours, and a long text is written once instead of twice.
  void ReplaceContent(const String& content) override {
    WritePending();  // each write is an undo step of its own
    Commit([](HWND) {}, Step::New, sizeof(char16_t) * content.size());
    pending_ = content;
    PostMessageW(Handle(), kWritePending, 0, 0);
    events_.ContentChanged();
  }

  int SelectionStart() const override { return pending_ ? 0 : Selection().cpMin; }
  int SelectionEnd() const override { return pending_ ? 0 : Selection().cpMax; }

  void SetSelection(int start, int end) override {
    Select(start, end);
    Send(EM_SCROLLCARET);
  }

  void SetRedraw(bool redraw) override {
    redraw_ = redraw;
    Send(WM_SETREDRAW, redraw ? TRUE : FALSE);
    if (redraw) InvalidateRect(Handle(), nullptr, TRUE);
  }

  void ApplyColours(std::vector<ColourRun> runs, bool joinPreviousStep) override {
    if (runs.empty()) return;
    if (joinPreviousStep && pending_) {
      WritePendingIn(std::move(runs));
      return;
    }
    Recolour(runs, joinPreviousStep ? Step::JoinPrevious : Step::New);
  }

  // Each replacing text goes in over the character it replaces and takes its format, in a copy
  // of the content that takes the editor's place: the edit is one step of the history.
  void ReplaceCharacters(const std::vector<CharacterReplacement>& replacements,
                         std::vector<ColourRun> colours) override {
    WritePending();
    const CHARRANGE selection = Selection();
    POINT scrolled{};
    Send(EM_GETSCROLLPOS, 0, &scrolled);
    std::size_t characters = Content().size();
    for (const CharacterReplacement& replacement : replacements) {
      characters += replacement.text.size() - 1;
    }
    Commit(
        [&](HWND page) {
          CopyInto(page);
          if (win32::LongCommand::Stopping()) return;
          for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
            Select(page, {r->position, r->position + 1});
            const std::wstring text = win32::ToWide(r->text);
            SendMessageW(page, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
          }
          ColourStretchByStretch(page, colours);
          Select(page,
                 {Moved(selection.cpMin, replacements), Moved(selection.cpMax, replacements)});
          SendMessageW(page, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
        },
        Step::New, sizeof(char16_t) * characters);
    events_.ContentChanged();
  }

  void SetCommands(const std::vector<MenuCommand>& commands) override { commands_ = commands; }

  void SetVerticalScrollBar(bool asNeeded) override {
    scrollBarAsNeeded_ = asNeeded;
    Send(EM_SHOWSCROLLBAR, SB_VERT, asNeeded ? TRUE : FALSE);
  }

  void ClearUndo() override {
    WritePending();
    Send(EM_EMPTYUNDOBUFFER);
    history_.Clear();
    redoSteps_ = 0;
  }

  // A font for the control is a change of format over the whole text, an undo step that would
  // also take the fonts of pasted text: at another scale the text is shown zoomed instead.
  void Rescale() override {
    {
      const ScopedValue rescaling(rescaling_, true);
      Win32Control::Rescale();
    }
    Zoom();
  }

 private:
  enum class Step { New, JoinPrevious };

  template <class W = int, class L = int>
  LRESULT Send(UINT message, W wParam = 0, L lParam = 0) const {
    return SendMessageW(Handle(), message, (WPARAM)wParam, (LPARAM)lParam);
  }

  // A message that the control answers itself, past the history's handling of undo and redo.
  LRESULT ToControl(UINT message) const {
    const ScopedValue direct(direct_, true);
    return Send(message);
  }

  static int Length(const String& text) { return static_cast<int>(text.size()); }

  // Where a position stands after the replacements: it moves with the text before it.
  static LONG Moved(LONG position, const std::vector<CharacterReplacement>& replacements) {
    LONG moved = position;
    for (const CharacterReplacement& replacement : replacements) {
      if (replacement.position >= position) break;
      moved += static_cast<LONG>(replacement.text.size()) - 1;
    }
    return moved;
  }

  String ReadContent() const {
    GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS, 1200};
    const auto count = static_cast<std::size_t>(Send(EM_GETTEXTLENGTHEX, &length));
    std::wstring text(count + 1, L'\0');
    GETTEXTEX request{static_cast<DWORD>((count + 1) * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr,
                      nullptr};
    text.resize(static_cast<std::size_t>(Send(EM_GETTEXTEX, &request, text.data())));
    return win32::FromWide(text);
  }

  CHARRANGE Selection() const {
    CHARRANGE range{};
    Send(EM_EXGETSEL, 0, &range);
    return range;
  }

  void Select(int start, int end) const { Select(Handle(), {start, end}); }

  static void Select(HWND control, CHARRANGE range) {
    SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  }

  CHARFORMAT2W FormatOf(int start, int end) const {
    Select(start, end);
    CHARFORMAT2W format = EmptyFormat();
    Send(EM_GETCHARFORMAT, SCF_SELECTION, &format);
    return format;
  }

  static win32::RtfFont FontOf(const CHARFORMAT2W& format) {
    win32::RtfFont font{win32::FromWide(format.szFaceName),
                        static_cast<int>(format.yHeight) / kTwipsPerHalfPoint,
                        format.bCharSet,
                        {}};
    if ((format.dwEffects & CFE_BOLD) != 0) font.style.Include(fsBold);
    if ((format.dwEffects & CFE_ITALIC) != 0) font.style.Include(fsItalic);
    if ((format.dwEffects & CFE_UNDERLINE) != 0) font.style.Include(fsUnderline);
    if ((format.dwEffects & CFE_STRIKEOUT) != 0) font.style.Include(fsStrikeOut);
    return font;
  }

  static win32::RtfFont DefaultFontOf(HWND control) {
    CHARFORMAT2W format = EmptyFormat();
    SendMessageW(control, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return FontOf(format);
  }

  // Into an empty control, which records no undo steps meanwhile; over the selection, so that
  // a last paragraph break of the text stays.
  static void StreamInto(HWND control, const std::string& rtf, UINT how = SF_RTF | SFF_SELECTION) {
    Source source{rtf};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &Source::Read};
    SendMessageW(control, EM_STREAMIN, how, reinterpret_cast<LPARAM>(&stream));
  }

  // The content as rich text in pieces of whole paragraphs, each a document of its own made just
  // before it goes in at the end: the control takes about as long for them all as for the text
  // in one piece, while the window answers as each piece is made and goes in, not only at the
  // start. False, with nothing written, when rich text cannot name the font.
  static bool StreamInPieces(HWND control, const String& content, const win32::RtfFont& font,
                             const std::vector<ColourRun>& runs) {
    constexpr int kPieceLength = 8000;
    if (!win32::RtfOf(String(), font, {})) return false;
    const int length = Length(content);
    auto run = runs.begin();
    int start = 0;
    do {
      if (win32::LongCommand::Stopping()) return true;
      int end = std::min(start + kPieceLength, length);
      while (end < length && content[static_cast<std::size_t>(end - 1)] != u'\r') ++end;
      std::vector<ColourRun> inPiece;
      for (auto r = run; r != runs.end() && r->start < end; ++r) {
        inPiece.push_back(
            {std::max(r->start, start) - start, std::min(r->end, end) - start, r->color});
      }
      while (run != runs.end() && run->end <= end) ++run;
      const String piece =
          content.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
      const std::string rtf = *win32::RtfOf(piece, font, inPiece);
      Select(control, {-1, -1});
      Source source{rtf, static_cast<std::size_t>(start), piece.size(),
                    static_cast<std::size_t>(length)};
      EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &Source::Read};
      SendMessageW(control, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
      start = end;
    } while (start < length);
    return true;
  }

  std::string StreamOut() const {
    std::string rtf;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, &Sink::Write};
    Send(EM_STREAMOUT, SF_RTF, &stream);
    return rtf;
  }

  // The one way the layer changes the editor, as one undo step: fill gives a fresh control its
  // content, and the control takes the editor's place; the one shown until now becomes a page
  // of the history, or, when the change joins the step before, is dropped.
  void Commit(const std::function<void(HWND)>& fill, Step step, std::size_t textBytes) {
    const BusyCursor busy(textBytes / sizeof(char16_t));
    HWND page = win32::MakeRichEditControl(GetParent(Handle()));
    RECT bounds = BoundsInParent();
    SetWindowPos(page, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(page, WM_SETFONT, reinterpret_cast<WPARAM>(win32::FontShown(Handle())), FALSE);
    bool stopped = false;
    {
      const win32::UndoSuspended noSteps(page);
      const win32::LongCommand write(Handle(), step == Step::New);
      fill(page);
      stopped = win32::LongCommand::Stopping();
    }
    if (stopped) {  // the editor stays as it was
      win32::DestroyLater(page);
      return;
    }
    const int oldFontDpi = std::exchange(fontDpi_, win32::DpiOf(Handle()));
    HWND old = TakeOver(page);
    redoSteps_ = 0;
    if (step == Step::JoinPrevious) {
      win32::DestroyLater(old);
      return;
    }
    history_.Written(std::make_unique<EditorPage>(old, oldFontDpi, 0), textBytes);
  }

  RECT BoundsInParent() const {
    RECT bounds;
    GetWindowRect(Handle(), &bounds);
    MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
  }

  // The control takes the place of the one shown, in the tab order too, with the keyboard if
  // that had it; the one shown until now is handed back.
  HWND TakeOver(HWND next) {
    const ScopedValue own(ownEdit_, true);
    HWND old = Handle();
    const RECT bounds = BoundsInParent();
    const bool focused = GetFocus() == old;
    RemoveWindowSubclass(old, &EditorProc, 0);
    TOOLINFOW tool = CharacterTool();
    SendMessageW(win32::ToolTips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (GetParent(next) != GetParent(old)) ::SetParent(next, GetParent(old));
    SetWindowPos(next, old, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOACTIVATE);
    Reattach(next);
    SetWindowSubclass(next, &EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
    hintPosition_.reset();
    hintRect_ = {};
    tool = CharacterTool();
    SendMessageW(win32::ToolTips(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (scrollBarAsNeeded_) Send(EM_SHOWSCROLLBAR, SB_VERT, *scrollBarAsNeeded_ ? TRUE : FALSE);
    if (visible_) ShowWindow(next, SW_SHOWNA);
    if (!redraw_) Send(WM_SETREDRAW, FALSE);
    if (focused) SetFocus(next);
    ShowWindow(old, SW_HIDE);
    read_.reset();
    Zoom();
    return old;
  }

  // The text shown at the window's scale, though its font was made at another. Setting a zoom
  // lays the whole text out again: a fresh control at its font's scale is left as it is.
  void Zoom() const {
    const int dpi = win32::DpiOf(Handle());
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
  void WritePending() {
    if (!pending_) return;
    const String content = *std::exchange(pending_, std::nullopt);
    const BusyCursor busy(content.size());
    const ScopedValue own(ownEdit_, true);
    const win32::UndoSuspended noSteps(Handle());
    Fill(Handle(), content, {{0, Length(content), clWindowText}});
    read_.reset();
  }

  // The text of the last write with the colours of the pass that follows it, as part of its
  // step: into a fresh control, which the control takes far less time to fill with many
  // colours than the one shown.
  void WritePendingIn(std::vector<ColourRun> colours) {
    const String content = *std::exchange(pending_, std::nullopt);
    colours = Covering(colours, 0, Length(content));
    Commit([&](HWND page) { Fill(page, content, colours); }, Step::JoinPrevious,
           sizeof(char16_t) * content.size());
  }

  // Plain text in the editor's font with these colours, into an empty control, with the caret
  // at the start.
  static void Fill(HWND control, const String& content, const std::vector<ColourRun>& colours) {
    if (!StreamInPieces(control, content, DefaultFontOf(control), colours)) {
      const std::wstring text = win32::ToWide(content);
      SETTEXTEX how{ST_DEFAULT | ST_UNICODE, 1200};
      SendMessageW(control, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                   reinterpret_cast<LPARAM>(text.c_str()));
      ColourStretchByStretch(control, colours);
    }
    Select(control, {0, 0});
  }

  // The content again with the runs' colours, keeping its other formats, the selection and
  // what is scrolled into view: from rich text of its own where the text has one format but
  // its colour, or else copied and coloured stretch by stretch.
  void Recolour(const std::vector<ColourRun>& runs, Step step) {
    const CHARRANGE selection = Selection();
    POINT scrolled{};
    Send(EM_GETSCROLLPOS, 0, &scrolled);
    const std::optional<RichText> recoloured = RecolouredAsRichText(runs);
    Select(Handle(), selection);
    Commit(
        [&](HWND page) {
          if (!recoloured ||
              !StreamInPieces(page, recoloured->content, recoloured->font, recoloured->runs)) {
            CopyInto(page);
            ColourStretchByStretch(page, runs);
          }
          Select(page, selection);
          SendMessageW(page, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
        },
        step, sizeof(char16_t) * Content().size());
  }

  // The whole content with its formats: as rich text, which keeps paragraphs and colours, then
  // each stretch of one font again in its exact format, which rich text can only approach (a
  // size between half points, a face that it cannot name).
  void CopyInto(HWND page) const {
    const CHARRANGE selection = Selection();
    StreamInto(page, StreamOut(), SF_RTF);
    for (const FontRun& run : FontRuns(static_cast<int>(Content().size()))) {
      Select(page, CHARRANGE{run.start, run.end});
      SendMessageW(page, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&run.format));
    }
    Select(Handle(), selection);
  }

  struct FontRun {
    int start;
    int end;
    CHARFORMAT2W format;  // without its colour
  };

  // The stretches of one format but the colour, each found by doubling its length until the
  // format differs, then halving the difference: a few questions per stretch.
  std::vector<FontRun> FontRuns(int length) const {
    std::vector<FontRun> runs;
    for (int start = 0; start < length;) {
      CHARFORMAT2W format = FormatOf(start, start + 1);
      format.dwMask &= ~DWORD{CFM_COLOR};
      const auto oneFont = [&](int end) {
        return (FormatOf(start, end).dwMask | DWORD{CFM_COLOR}) ==
               (format.dwMask | DWORD{CFM_COLOR});
      };
      int same = start + 1;
      int differs = length + 1;
      for (int step = 1; same < length; step *= 2) {
        const int end = std::min(same + step, length);
        if (!oneFont(end)) {
          differs = end;
          break;
        }
        same = end;
      }
      while (differs - same > 1) {
        const int middle = same + (differs - same) / 2;
        (oneFont(middle) ? same : differs) = middle;
      }
      runs.push_back({start, same, format});
      start = same;
    }
    return runs;
  }

  // What rich text needs to give the content again: its one font, and a colour for every
  // stretch.
  struct RichText {
    String content;
    win32::RtfFont font;
    std::vector<ColourRun> runs;
  };

  // Only where everything of the format but the colour is the same all along, and the colour
  // of each stretch that no run covers is one colour.
  std::optional<RichText> RecolouredAsRichText(const std::vector<ColourRun>& runs) const {
    RichText recoloured{String(Content()), {}, {}};
    const CHARFORMAT2W format = FormatOf(0, Length(recoloured.content));
    if ((format.dwMask & kFontProperties) != kFontProperties) return std::nullopt;
    if (format.yHeight % kTwipsPerHalfPoint != 0) return std::nullopt;
    if (!WithGaps(runs, Length(recoloured.content), recoloured.runs)) return std::nullopt;
    recoloured.font = FontOf(format);
    return recoloured;
  }

  // The runs, and runs for the gaps before, between and after them in the colour each has now.
  bool WithGaps(const std::vector<ColourRun>& runs, int length, std::vector<ColourRun>& all) const {
    const auto addGap = [&](int start, int end) {
      if (start >= end) return true;
      const std::optional<TColor> gap = ColourOf(start, end);
      if (gap) all.push_back({start, end, *gap});
      return gap.has_value();
    };
    for (const ColourRun& run : runs) {
      if (!addGap(all.empty() ? 0 : all.back().end, run.start)) return false;
      all.push_back(run);
    }
    return addGap(all.back().end, length);
  }

  std::optional<TColor> ColourOf(int start, int end) const {
    const CHARFORMAT2W format = FormatOf(start, end);
    if ((format.dwMask & CFM_COLOR) == 0) return std::nullopt;
    if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return clWindowText;
    return static_cast<TColor>(format.crTextColor);
  }

  static std::vector<ColourRun> Covering(const std::vector<ColourRun>& runs, int start, int end) {
    std::vector<ColourRun> all;
    all.reserve(2 * runs.size() + 1);
    int next = start;
    for (const ColourRun& run : runs) {
      if (next < run.start) all.push_back({next, run.start, clWindowText});
      all.push_back(run);
      next = run.end;
    }
    if (next < end) all.push_back({next, end, clWindowText});
    return all;
  }

  // Text of mixed fonts keeps them: each stretch is coloured on its own.
  static void ColourStretchByStretch(HWND control, const std::vector<ColourRun>& runs) {
    for (const ColourRun& run : runs) {
      Select(control, {run.start, run.end});
      CHARFORMAT2W format = EmptyFormat();
      format.dwMask = CFM_COLOR;
      format.dwEffects = run.color == clWindowText ? CFE_AUTOCOLOR : 0;
      format.crTextColor = win32::ToColorRef(run.color);
      SendMessageW(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
  }

  void Undo() {
    WritePending();
    const ScopedValue stepping(stepping_, true);
    history_.Undo(*this);
  }

  void Redo() {
    WritePending();
    const ScopedValue stepping(stepping_, true);
    history_.Redo(*this);
  }

  bool CanUndoInPage() const override { return ToControl(EM_CANUNDO) != 0; }
  bool CanRedoInPage() const override { return redoSteps_ > 0 && ToControl(EM_CANREDO) != 0; }

  void UndoInPage() override {
    ToControl(EM_UNDO);
    ++redoSteps_;
  }

  void RedoInPage() override {
    ToControl(EM_REDO);
    --redoSteps_;
  }

  // Shows the page as it was set aside, caret, scroll position and steps included.
  std::unique_ptr<UndoPage> ShowPage(std::unique_ptr<UndoPage> page) override {
    auto& shown = static_cast<EditorPage&>(*page);
    const int fontDpi = std::exchange(fontDpi_, shown.FontDpi());
    const int redoSteps = std::exchange(redoSteps_, shown.RedoSteps());
    HWND old = TakeOver(shown.Release());
    events_.ContentChanged();
    return std::make_unique<EditorPage>(old, fontDpi, redoSteps);
  }

  // Typed text takes the automatic colour, whatever colour its neighbour has.
  static void TypeInAutomaticColour(HWND editor) {
    CHARRANGE range{};
    SendMessageW(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    if (range.cpMin != range.cpMax) return;
    CHARFORMAT2W format = EmptyFormat();
    SendMessageW(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return;
    format.dwMask = CFM_COLOR;
    format.dwEffects = CFE_AUTOCOLOR;
    SendMessageW(editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }

  // A paste takes rich text, or else plain text, from the clipboard, as one undo step; never a
  // picture or an embedded object.
  static void Paste(HWND editor) {
    std::string rtf;
    if (ClipboardBytes(RegisterClipboardFormatW(CF_RTF), rtf)) {
      const std::string text = win32::WithoutPictures(rtf);
      Source source{text};
      EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &Source::Read};
      SendMessageW(editor, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
    } else if (std::string plain; ClipboardBytes(CF_UNICODETEXT, plain)) {
      SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(plain.c_str()));
    }
    SendMessageW(editor, EM_SCROLLCARET, 0, 0);
  }

  static bool ClipboardBytes(UINT format, std::string& bytes) {
    if (!IsClipboardFormatAvailable(format) || !OpenClipboard(nullptr)) return false;
    HANDLE data = GetClipboardData(format);
    if (data != nullptr) {
      bytes.assign(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
      GlobalUnlock(data);
      bytes.push_back('\0');  // a wide text needs two zero bytes at its end
      bytes.push_back('\0');
    }
    CloseClipboard();
    return data != nullptr;
  }

  HMENU MakeMenu() {
    std::vector<win32::LayerItem> items;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
      String text = commands_[i].caption + u"\t" + ShortCutToText(commands_[i].shortcut);
      items.push_back({win32::ToWide(text), events_.CommandEnabled(static_cast<int>(i))});
    }
    return win32::MakeEditorMenu(Handle(), items);
  }

  void RunCommand(int index) {
    const win32::LongCommand command;
    events_.CommandChosen(index);
  }

  void Choose(UINT item) {
    if (item >= win32::kFirstLayerItem && item < win32::kFirstLayerItem + commands_.size()) {
      RunCommand(static_cast<int>(item - win32::kFirstLayerItem));
    } else {
      win32::RunEditorCommand(Handle(), item);
    }
  }

  // At the mouse, or under the caret when the keyboard asked for the menu.
  void ShowMenu(LPARAM where) {
    POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
      GetCaretPos(&point);
      ClientToScreen(Handle(), &point);
    }
    HMENU menu = MakeMenu();
    const auto item = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                       point.x, point.y, 0, Handle(), nullptr));
    DestroyMenu(menu);
    Choose(item);
  }

  // The character that a key with Ctrl makes (Ctrl+H is a backspace) must not follow it in.
  bool LayerCommandKey(WPARAM key) {
    const TShortCut pressed{static_cast<std::uint16_t>(key), GetKeyState(VK_CONTROL) < 0,
                            GetKeyState(VK_SHIFT) < 0};
    for (std::size_t i = 0; i < commands_.size(); ++i) {
      if (!(commands_[i].shortcut == pressed)) continue;
      MSG typed;
      PeekMessageW(&typed, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE);
      RunCommand(static_cast<int>(i));
      return true;
    }
    return false;
  }

  // One tool over the character under the mouse: moving to another character leaves the tool,
  // so that the tip shows again for the new one.
  TOOLINFOW CharacterTool() {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = 1;
    tool.rect = hintRect_;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    return tool;
  }

  POINTL PointOf(LPARAM position) const {
    POINTL point{};
    Send(EM_POSFROMCHAR, &point, position);
    return point;
  }

  // The character whose box holds the point; none past the end of a line. A box reaches down
  // to the next line, and across to the next character or, last on its line, half a line.
  std::optional<int> CharacterAt(POINT point, RECT& box) const {
    POINTL at{point.x, point.y};
    const LRESULT position = Send(EM_CHARFROMPOS, 0, &at);
    const POINTL start = PointOf(position);
    const POINTL next = PointOf(position + 1);
    RECT client{};
    GetClientRect(Handle(), &client);
    const LRESULT nextLine = Send(EM_LINEINDEX, Send(EM_EXLINEFROMCHAR, 0, position) + 1);
    const LONG bottom = nextLine >= 0 ? PointOf(nextLine).y : client.bottom;
    const LONG right = next.y == start.y ? next.x : start.x + (bottom - start.y) / 2;
    box = {start.x, start.y, right, bottom};
    if (!PtInRect(&box, point) || position >= static_cast<LRESULT>(Content().size()) ||
        Content()[static_cast<std::size_t>(position)] == u'\r')
      return std::nullopt;
    return static_cast<int>(position);
  }

  void FollowMouse(LPARAM where) {
    RECT box{};
    const std::optional<int> position =
        CharacterAt({static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))}, box);
    if (position == hintPosition_) return;
    hintPosition_ = position;
    hintRect_ = position ? box : RECT{};
    TOOLINFOW tool = CharacterTool();
    SendMessageW(win32::ToolTips(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }

  void GiveHint(NMTTDISPINFOW& request) {
    hintText_ = hintPosition_ ? win32::ToWide(events_.HintAt(*hintPosition_)) : std::wstring();
    request.lpszText = hintText_.data();
  }

  // Undo on Ctrl+Z, redo on Ctrl+Y and Ctrl+Shift+Z, both by the history; Shift+Enter makes a
  // line break as Enter does, not a break inside the paragraph. True when the key is done with.
  bool EditingKey(HWND editor, WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if ((control && key == 'V') || (shift && key == VK_INSERT)) {
      Paste(editor);
      return true;
    }
    if (control && key == 'Z' && !shift) {
      Undo();
      return true;
    }
    if (control && (key == 'Y' || (key == 'Z' && shift))) {
      Redo();
      return true;
    }
    if (key == VK_RETURN && shift && !control) {
      SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r"));
      return true;
    }
    return false;
  }

  // Tab moves the focus on instead of being typed: the control asks for every key. Tabbing in
  // keeps the caret and selection: the dialog manager would select all.
  static LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
    auto& self = *reinterpret_cast<Win32Editor*>(data);
    if (win32::LongCommand::Refuses(message)) return 0;
    if (message == kWritePending) {
      self.WritePending();
      return 0;
    }
    // While the window answers in the middle of a command, it shows the text as it was: the
    // command's write follows.
    if (self.pending_ && !self.ownEdit_ && !win32::LongCommand::Answering() &&
        message != WM_SETREDRAW && message != WM_DESTROY && message != WM_NCDESTROY)
      self.WritePending();
    if (message == WM_SETFONT) {
      if (self.rescaling_) return 0;
      self.fontDpi_ = win32::DpiOf(editor);
      SendMessageW(editor, EM_SETZOOM, 0, 0);
    }
    if (message == WM_KEYDOWN && (self.LayerCommandKey(wParam) || self.EditingKey(editor, wParam)))
      return 0;
    if (message == WM_SYSKEYDOWN && wParam == VK_BACK) {  // Alt+Backspace, the old undo key
      self.Undo();
      return 0;
    }
    if (!self.direct_) {
      switch (message) {
        case EM_UNDO:
        case WM_UNDO:
          self.Undo();
          return TRUE;
        case EM_REDO:
          self.Redo();
          return TRUE;
        case EM_CANUNDO:
          return self.history_.CanUndo(self) ? TRUE : FALSE;
        case EM_CANREDO:
          return self.history_.CanRedo(self) ? TRUE : FALSE;
        default:
          break;
      }
    }
    if (message == WM_MOUSEMOVE) self.FollowMouse(lParam);
    if (message == WM_NOTIFY) {
      auto* request = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      if (request->hdr.code == TTN_GETDISPINFOW && request->hdr.idFrom == 1) {
        self.GiveHint(*request);
        return 0;
      }
    }
    if (message == win32::kMakeMenu) return reinterpret_cast<LRESULT>(self.MakeMenu());
    if (message == win32::kChooseMenuItem) {
      self.Choose(static_cast<UINT>(wParam));
      return 0;
    }
    if (message == WM_PASTE) {
      Paste(editor);
      return 0;
    }
    if (message == WM_CONTEXTMENU) {
      self.ShowMenu(lParam);
      return 0;
    }
    if (message == WM_GETDLGCODE) {
      const LRESULT code = DefSubclassProc(editor, message, wParam, lParam);
      const LRESULT kept = code & ~(DLGC_WANTTAB | DLGC_HASSETSEL);
      return wParam == VK_TAB ? kept & ~(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE) : kept;
    }
    if (message == WM_CHAR && wParam >= 0x20) TypeInAutomaticColour(editor);
    return DefSubclassProc(editor, message, wParam, lParam);
  }

  // Content written by the layer that the control does not show yet.
  std::optional<String> pending_;
  // The control's content as last read, until it changes.
  mutable std::optional<String> read_;
  bool ownEdit_ = false;
  // The scale that the control's font was made at.
  int fontDpi_;
  bool rescaling_ = false;
  UndoHistory history_;
  // How many of the control's own steps undo took back, which redo may bring again.
  int redoSteps_ = 0;
  // Set while the history steps, so that its changes are not taken for the user's.
  bool stepping_ = false;
  mutable bool direct_ = false;
  // What the layer asked of the control, for each control that takes its place.
  bool visible_ = true;
  bool redraw_ = true;
  std::optional<bool> scrollBarAsNeeded_;
  std::vector<MenuCommand> commands_;
  // The character under the mouse, its box, and the tip for it while it shows.
  std::optional<int> hintPosition_;
  RECT hintRect_{};
  std::wstring hintText_;
};

}  // namespace

std::unique_ptr<Editor> CreateEditor(Events& events) {
  return std::make_unique<Win32Editor>(events);
}

}  // namespace vcl::native
