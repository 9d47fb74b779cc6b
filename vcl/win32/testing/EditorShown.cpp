// The editor as the control holds and shows it: text, colours, formats, lines, scrolling.

#include <algorithm>

#include "vcl/PositionMap.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"
#include "vcl/win32/Conversions.h"
#include "vcl/win32/testing/MessageLoop.h"
#include "vcl/win32/testing/Pixels.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl::testing {
namespace {

using win32::FromWide;
using win32::PixelsOf;

// The automatic flag is tested first, because the colour field does not count while it is set.
// Only pure red gives 'r'; a red of 254 is already 'o'.
char ColourCode(const CHARFORMAT2W& format) {
  if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return '.';
  return format.crTextColor == RGB(255, 0, 0) ? 'r' : 'o';
}

// The control reports formats for its selection, so the one character is selected, read, and the
// earlier selection put back. The position counts a paragraph break as one character, as ContentOf
// does.
CHARFORMAT2W FormatAtContent(HWND editor, int position) {
  CHARRANGE saved{};
  SendMessageW(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  CHARRANGE one{position, position + 1};
  SendMessageW(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessageW(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  return format;
}

// The text with a single CR for each paragraph break, so that an index into it is also a character
// position in the control. The callers here rely on that when they pass indexes to EM_POSFROMCHAR
// or EM_EXSETSEL.
String ContentOf(HWND editor) {
  // Code page 1200 is UTF-16, so the count is in wchar_t units. The request below wants its size
  // in bytes, NUL included: for "ab\rcd" that is 6 units, 12 bytes.
  GETTEXTLENGTHEX length{GTL_PRECISE | GTL_NUMCHARS, 1200};
  const auto count = static_cast<std::size_t>(
      SendMessageW(editor, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  std::wstring text(count + 1, L'\0');
  GETTEXTEX request{static_cast<DWORD>((count + 1) * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr,
                    nullptr};
  text.resize(static_cast<std::size_t>(SendMessageW(editor, EM_GETTEXTEX,
                                                    reinterpret_cast<WPARAM>(&request),
                                                    reinterpret_cast<LPARAM>(text.data()))));
  return FromWide(text);
}

// The control's pixels as the screen shows them, counted where they lie close to a colour.
int PixelsLike(HWND window, COLORREF colour) {
  // Paints at once, before the pixels are read; otherwise a pending change would not be counted
  // yet.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT area;
  GetClientRect(window, &area);
  HDC screen = GetDC(window);
  const std::vector<std::uint32_t> pixels = PixelsOf(screen, area);
  ReleaseDC(window, screen);
  int count = 0;
  for (const std::uint32_t pixel : pixels) {
    // A pixel has red in its high colour byte, a COLORREF in its lowest, so each channel is taken
    // out separately. Against pure red, 0xF01414 differs by 15 + 20 + 20 = 55 and counts, while
    // 0xE61414 differs by 65 and does not.
    const int distance = std::abs(static_cast<int>((pixel >> 16) & 0xFF) - GetRValue(colour)) +
                         std::abs(static_cast<int>((pixel >> 8) & 0xFF) - GetGValue(colour)) +
                         std::abs(static_cast<int>(pixel & 0xFF) - GetBValue(colour));
    count += distance < 60 ? 1 : 0;
  }
  return count;
}

}  // namespace

// One code for each character and two bars for each break, so the map is as long as the text with
// CR LF. Content "ab\rc" with only the a in red gives "r.||.".
std::string ColourMap(TRichEdit& editor) {
  HWND handle = WindowOf(editor);
  const String content = ContentOf(handle);
  std::string map;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == u'\r') {
      map += "||";
    } else {
      map += ColourCode(FormatAtContent(handle, static_cast<int>(i)));
    }
  }
  return map;
}

namespace {

// A closer match than in PixelsLike, since a single pixel is enough for TintedAt. Channels off by
// 10, 10 and 9 still pass; 10 each do not.
bool NearTint(std::uint32_t pixel) {
  const COLORREF tint = win32::ToColorRef(native::kMarkTint);
  const int distance = std::abs(static_cast<int>((pixel >> 16) & 0xFF) - GetRValue(tint)) +
                       std::abs(static_cast<int>((pixel >> 8) & 0xFF) - GetGValue(tint)) +
                       std::abs(static_cast<int>(pixel & 0xFF) - GetBValue(tint));
  return distance < 30;
}

// Whether the top rows of the character's cell, above most of its glyph, show the tint.
bool TintedAt(HWND editor, HDC screen, int position) {
  POINTL from{};
  POINTL to{};
  SendMessageW(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&from), position);
  SendMessageW(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&to), position + 1);
  // The next character gives the right edge only when it lies further right on the same line. At
  // the end of a line it does not, and a strip 4 pixels wide is used.
  const int right = to.y == from.y && to.x > from.x ? to.x : from.x + 4;
  const RECT top{from.x, from.y, right, from.y + 3};
  const std::vector<std::uint32_t> pixels = PixelsOf(screen, top);
  return std::any_of(pixels.begin(), pixels.end(), NearTint);
}

}  // namespace

// Marks are read from the screen, not from the character formats, so the control is repainted
// first and one DC serves for all characters. Breaks are written as in ColourMap.
std::string MarkMap(TRichEdit& editor) {
  HWND handle = WindowOf(editor);
  RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const String content = ContentOf(handle);
  HDC screen = GetDC(handle);
  std::string map;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == u'\r') {
      map += "||";
    } else {
      map += TintedAt(handle, screen, static_cast<int>(i)) ? 'm' : '.';
    }
  }
  ReleaseDC(handle, screen);
  return map;
}

CharFormat FormatAt(TRichEdit& editor, int textPosition) {
  HWND handle = WindowOf(editor);
  // The caller counts in the editor's text, the control in its content, so the position is
  // converted before the format is read.
  const int position = PositionMap(ContentOf(handle), u'\r').ToContent(textPosition);
  const CHARFORMAT2W format = FormatAtContent(handle, position);
  // A twip is a twentieth of a point, 1440 to the inch, and 1440 / 96 is 15. A height of 240
  // twips, 12 points, gives 16 pixels; 200 gives 13, as the division drops the rest.
  constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch
  return {ToUtf8(FromWide(format.szFaceName)), static_cast<int>(format.yHeight) / kTwipsPerPixel,
          (format.dwEffects & CFE_BOLD) != 0, (format.dwEffects & CFE_ITALIC) != 0};
}

String DocumentText(const TRichEdit& editor) { return WithCrLfBreaks(ContentOf(WindowOf(editor))); }

std::vector<int> LineStartsOfFirstParagraph(TRichEdit& editor) {
  HWND handle = WindowOf(editor);
  const String content = ContentOf(handle);
  // Without a break, find gives npos and the minimum falls back to the length of the content.
  const auto paragraphEnd = static_cast<LRESULT>(std::min(content.find(u'\r'), content.size()));
  std::vector<int> starts;
  for (WPARAM line = 0;; ++line) {
    const LRESULT start = SendMessageW(handle, EM_LINEINDEX, line, 0);
    if (start < 0 || (line > 0 && start >= paragraphEnd)) break;
    starts.push_back(static_cast<int>(start));
  }
  return starts;
}

// Turning redraw off with WM_SETREDRAW takes WS_VISIBLE off the window, which is what this looks
// for. A control that is simply hidden reads the same.
bool IsRedrawSuspended(const TRichEdit& editor) {
  return (GetWindowLongPtrW(WindowOf(editor), GWL_STYLE) & WS_VISIBLE) == 0;
}

// As the window shows it once the loop has run.
bool VerticalScrollBarShown(const TRichEdit& editor) {
  ProcessMessages();
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  GetScrollBarInfo(WindowOf(editor), OBJID_VSCROLL, &info);
  // The first state is that of the bar as a whole. A bar that is there but disabled counts as not
  // shown.
  return (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) == 0;
}

// Takes the end of the selection as the caret, and tests only the top left point of that position.
// The right and bottom edges of the client area lie outside it.
bool CaretInView(const TRichEdit& editor) {
  HWND handle = WindowOf(editor);
  CHARRANGE selection{};
  SendMessageW(handle, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  POINTL point{};
  SendMessageW(handle, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), selection.cpMax);
  RECT area;
  GetClientRect(handle, &area);
  return point.x >= area.left && point.x < area.right && point.y >= area.top &&
         point.y < area.bottom;
}

// Either style lets long lines run on sideways instead of wrapping.
bool Wraps(const TRichEdit& editor) {
  const auto style = GetWindowLongPtrW(WindowOf(editor), GWL_STYLE);
  return (style & (WS_HSCROLL | ES_AUTOHSCROLL)) == 0;
}

int RedPixels(const TRichEdit& editor) { return PixelsLike(WindowOf(editor), RGB(255, 0, 0)); }

int SelectionPixels(const TRichEdit& editor) {
  return PixelsLike(WindowOf(editor), GetSysColor(COLOR_HIGHLIGHT));
}

int MarkPixels(const TRichEdit& editor) {
  return PixelsLike(WindowOf(editor), win32::ToColorRef(native::kMarkTint));
}

// In the control's own pixels, not unscaled as the sizes in NativeGeometry are.
int ScrollPosition(const TRichEdit& editor) {
  POINT scroll{};
  SendMessageW(WindowOf(editor), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  return scroll.y;
}

// The answer is not used: to say where the end of the text lies, the control must first lay out
// what comes before it.
void FinishLayout(TRichEdit& editor) {
  HWND handle = WindowOf(editor);
  POINTL point{};
  SendMessageW(handle, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point),
               GetWindowTextLengthW(handle));
}

void ColourWholeText(TRichEdit& editor, TColor color) {
  HWND handle = WindowOf(editor);
  CHARRANGE all{0, -1};
  SendMessageW(handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  // Only the colour is changed; face, size and weight stay. The same mask bit covers the automatic
  // colour flag, which is zero here, so the given colour takes effect. The whole text stays
  // selected afterwards.
  format.dwMask = CFM_COLOR;
  format.crTextColor = win32::ToColorRef(color);
  SendMessageW(handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

}  // namespace vcl::testing
