// The editor on Win32: the Unicode rich edit control, where a paragraph break is CR.

#include <optional>
#include <utility>
#include <vector>

#include "vcl/win32/EditorMenu.h"
#include "vcl/win32/Rtf.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::native {
namespace {

using win32::Win32Control;

constexpr DWORD kEditorStyle =
    WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
// Format properties that the colouring by rich text writes for the whole stretch.
constexpr DWORD kFontProperties =
    CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
constexpr int kTwipsPerHalfPoint = 10;
constexpr UINT kWritePending = WM_APP + 1;

HWND MakeRichEdit() {
  static const HMODULE library = LoadLibraryW(L"msftedit.dll");
  static_cast<void>(library);
  return CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"",
                         WS_CHILD | WS_VISIBLE | kEditorStyle, 0, 0, 0, 0, win32::ParkingWindow(),
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

CHARFORMAT2W EmptyFormat() {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  return format;
}

// Reads a stream of bytes into the control.
struct Source {
  const std::string& bytes;
  std::size_t offset = 0;

  static DWORD CALLBACK Read(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto& source = *reinterpret_cast<Source*>(cookie);
    const std::size_t count =
        std::min(static_cast<std::size_t>(wanted), source.bytes.size() - source.offset);
    std::copy_n(source.bytes.data() + source.offset, count, buffer);
    source.offset += count;
    *given = static_cast<LONG>(count);
    return 0;
  }
};

class Win32Editor : public Win32Control<Editor> {
 public:
  explicit Win32Editor(Events& events) : Win32Control(MakeRichEdit(), events) {
    Send(EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTILEVELUNDO);
    Send(EM_SETUNDOLIMIT, 100);
    Send(EM_SETTARGETDEVICE, 0, 0);  // wrap at the editor's width
    Send(EM_SETEVENTMASK, 0, ENM_CHANGE);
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

  // The layer's own writes report themselves; recolouring changes no content.
  void Notified(WORD code) override {
    if (code != EN_CHANGE) return;
    read_.reset();
    if (!ownEdit_) events_.ContentChanged();
  }

  char16_t ParagraphBreak() const override { return u'\r'; }
  // EN_CHANGE says that the text changed, not where.
  bool ReportsEdits() const override { return false; }

  std::u16string_view Content() const override {
    if (pending_) return *pending_;
    if (!read_) read_ = ReadContent();
    return *read_;
  }

  // The text reaches the control at the latest when anything looks at the control or the loop
  // runs again; a pass that follows at once writes it together with its colours, as one undo
  // step, and a long text is written once instead of twice.
  void ReplaceContent(const String& content) override {
    WritePending();  // each write is an undo step of its own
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
    Send(WM_SETREDRAW, redraw ? TRUE : FALSE);
    if (redraw) InvalidateRect(Handle(), nullptr, TRUE);
  }

  void ApplyColours(std::vector<ColourRun> runs, bool joinPreviousStep) override {
    if (runs.empty()) return;
    if (joinPreviousStep && pending_) {
      const String content = *std::exchange(pending_, std::nullopt);
      Write(content, Covering(runs, 0, Length(content)));
      return;
    }
    const CHARRANGE selection = Selection();
    if (!RecolourAsRichText(runs)) RecolourStretchByStretch(runs);
    Select(selection.cpMin, selection.cpMax);
  }

  // Each replacing text goes in over the character it replaces and takes its format.
  void ReplaceCharacters(const std::vector<CharacterReplacement>& replacements,
                         std::vector<ColourRun> colours) override {
    WritePending();
    const CHARRANGE selection = Selection();
    POINT scroll{};
    Send(EM_GETSCROLLPOS, 0, &scroll);
    {
      const win32::ScopedFlag own(ownEdit_);
      for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
        Select(r->position, r->position + 1);
        Send(EM_REPLACESEL, TRUE, win32::ToWide(r->text).c_str());
      }
      if (!colours.empty() && !RecolourAsRichText(colours)) RecolourStretchByStretch(colours);
    }
    Select(Moved(selection.cpMin, replacements), Moved(selection.cpMax, replacements));
    Send(EM_SETSCROLLPOS, 0, &scroll);
    events_.ContentChanged();
  }

  void SetCommands(const std::vector<MenuCommand>& commands) override { commands_ = commands; }

  void SetVerticalScrollBar(bool asNeeded) override {
    Send(EM_SHOWSCROLLBAR, SB_VERT, asNeeded ? TRUE : FALSE);
  }

  void ClearUndo() override {
    WritePending();
    Send(EM_EMPTYUNDOBUFFER);
  }

  // A font for the control is a change of format over the whole text, an undo step that would
  // also take the fonts of pasted text: at another scale the text is shown zoomed instead.
  void Rescale() override {
    {
      const win32::ScopedFlag rescaling(rescaling_);
      Win32Control::Rescale();
    }
    Send(EM_SETZOOM, win32::DpiOf(Handle()), fontDpi_);
  }

 private:
  template <class W = int, class L = int>
  LRESULT Send(UINT message, W wParam = 0, L lParam = 0) const {
    return SendMessageW(Handle(), message, (WPARAM)wParam, (LPARAM)lParam);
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

  void Select(int start, int end) const {
    CHARRANGE range{start, end};
    Send(EM_EXSETSEL, 0, &range);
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

  win32::RtfFont EditorFont() const {
    CHARFORMAT2W format = EmptyFormat();
    Send(EM_GETCHARFORMAT, SCF_DEFAULT, &format);
    return FontOf(format);
  }

  void StreamOver(int start, int end, const std::string& rtf) {
    const win32::ScopedFlag own(ownEdit_);
    Select(start, end);
    Source source{rtf};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &Source::Read};
    Send(EM_STREAMIN, SF_RTF | SFF_SELECTION, &stream);
  }

  // The whole content replaced by plain text in the editor's font with these colours, as one
  // undo step, with the caret at the start; in steps of their own when rich text cannot name
  // the font.
  void Write(const String& content, const std::vector<ColourRun>& colours) {
    if (const std::optional<std::string> rtf = win32::RtfOf(content, EditorFont(), colours)) {
      StreamOver(0, -1, *rtf);
    } else {
      WritePlain(content);
      RecolourStretchByStretch(colours);
    }
    Select(0, 0);
  }

  void WritePlain(const String& content) {
    const win32::ScopedFlag own(ownEdit_);
    const std::wstring text = win32::ToWide(content);
    SETTEXTEX how{ST_KEEPUNDO | ST_UNICODE, 1200};
    Send(EM_SETTEXTEX, &how, text.c_str());
  }

  void WritePending() {
    if (!pending_) return;
    const String content = *std::exchange(pending_, std::nullopt);
    Write(content, {{0, Length(content), clWindowText}});
  }

  // The stretch from the first run to the last, written again with its colours in one step;
  // only where everything of the format but the colour is the same all along, and the colour
  // of each gap between runs is one colour.
  bool RecolourAsRichText(const std::vector<ColourRun>& runs) {
    const int start = runs.front().start;
    const int end = runs.back().end;
    const CHARFORMAT2W format = FormatOf(start, end);
    if ((format.dwMask & kFontProperties) != kFontProperties) return false;
    if (format.yHeight % kTwipsPerHalfPoint != 0) return false;
    std::vector<ColourRun> all;
    if (!WithGaps(runs, all)) return false;
    const String content(
        Content().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    for (ColourRun& run : all) {
      run.start -= start;
      run.end -= start;
    }
    const std::optional<std::string> rtf = win32::RtfOf(content, FontOf(format), all);
    if (!rtf) return false;
    StreamOver(start, end, *rtf);
    return true;
  }

  // The runs, and between them runs for the gaps in the colour the gap has now.
  bool WithGaps(const std::vector<ColourRun>& runs, std::vector<ColourRun>& all) const {
    for (const ColourRun& run : runs) {
      if (!all.empty() && all.back().end < run.start) {
        const std::optional<TColor> gap = ColourOf(all.back().end, run.start);
        if (!gap) return false;
        all.push_back({all.back().end, run.start, *gap});
      }
      all.push_back(run);
    }
    return true;
  }

  std::optional<TColor> ColourOf(int start, int end) const {
    const CHARFORMAT2W format = FormatOf(start, end);
    if ((format.dwMask & CFM_COLOR) == 0) return std::nullopt;
    if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return clWindowText;
    return static_cast<TColor>(format.crTextColor);
  }

  static std::vector<ColourRun> Covering(const std::vector<ColourRun>& runs, int start, int end) {
    std::vector<ColourRun> all;
    int next = start;
    for (const ColourRun& run : runs) {
      if (next < run.start) all.push_back({next, run.start, clWindowText});
      all.push_back(run);
      next = run.end;
    }
    if (next < end) all.push_back({next, end, clWindowText});
    return all;
  }

  // Text of mixed fonts keeps them: each stretch is coloured on its own, one undo step each.
  void RecolourStretchByStretch(const std::vector<ColourRun>& runs) {
    for (const ColourRun& run : runs) {
      Select(run.start, run.end);
      SetSelectionColour(run.color);
    }
  }

  void SetSelectionColour(TColor color) const {
    CHARFORMAT2W format = EmptyFormat();
    format.dwMask = CFM_COLOR;
    format.dwEffects = color == clWindowText ? CFE_AUTOCOLOR : 0;
    format.crTextColor = win32::ToColorRef(color);
    Send(EM_SETCHARFORMAT, SCF_SELECTION, &format);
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

  void Choose(UINT item) {
    if (item >= win32::kFirstLayerItem && item < win32::kFirstLayerItem + commands_.size()) {
      events_.CommandChosen(static_cast<int>(item - win32::kFirstLayerItem));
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
      events_.CommandChosen(static_cast<int>(i));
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

  // Redo on Ctrl+Y and Ctrl+Shift+Z; Shift+Enter makes a line break as Enter does, not a
  // break inside the paragraph. True when the key is done with.
  static bool EditingKey(HWND editor, WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if ((control && key == 'V') || (shift && key == VK_INSERT)) {
      Paste(editor);
      return true;
    }
    if (control && (key == 'Y' || (key == 'Z' && shift))) {
      SendMessageW(editor, EM_REDO, 0, 0);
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
    if (message == kWritePending) {
      self.WritePending();
      return 0;
    }
    if (self.pending_ && !self.ownEdit_ && message != WM_SETREDRAW && message != WM_DESTROY &&
        message != WM_NCDESTROY)
      self.WritePending();
    if (message == WM_SETFONT) {
      if (self.rescaling_) return 0;
      self.fontDpi_ = win32::DpiOf(editor);
      SendMessageW(editor, EM_SETZOOM, 0, 0);
    }
    if (message == WM_KEYDOWN && (self.LayerCommandKey(wParam) || EditingKey(editor, wParam)))
      return 0;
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
