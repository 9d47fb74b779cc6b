#include "vcl/win32/RichTextFill.h"

#include <algorithm>

#include "vcl/win32/Conversions.h"
#include "vcl/win32/LongCommand.h"
#include "vcl/win32/ParagraphPieces.h"

namespace vcl::win32 {
namespace {

// A move by pixels lands within a few of where it should; more would be a view that cannot be
// had, as past the end of the text.
constexpr int kMovesToAView = 4;

// How far below the top of the control's view the character's line begins, in pixels.
int TopOf(HWND control, int character) { return PositionOf(control, character).y; }

using native::ColourRun;

// Format properties that the colouring by rich text writes for the whole stretch.
constexpr DWORD kFontProperties =
    CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
constexpr int kTwipsPerHalfPoint = 10;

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
    return LongCommand::Streamed(done, source.total) ? 0 : 1;
  }
};

void StreamFrom(HWND control, Source& source, UINT how) {
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &Source::Read};
  SendMessageW(control, EM_STREAMIN, how, reinterpret_cast<LPARAM>(&stream));
}

// Collects what the control writes out.
DWORD CALLBACK Collect(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* taken) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer),
                                                 static_cast<std::size_t>(count));
  *taken = count;
  return 0;
}

RtfFont FontOf(const CHARFORMAT2W& format) {
  RtfFont font{FromWide(format.szFaceName),
               static_cast<int>(format.yHeight) / kTwipsPerHalfPoint,
               format.bCharSet,
               {}};
  if ((format.dwEffects & CFE_BOLD) != 0) font.style.Include(fsBold);
  if ((format.dwEffects & CFE_ITALIC) != 0) font.style.Include(fsItalic);
  if ((format.dwEffects & CFE_UNDERLINE) != 0) font.style.Include(fsUnderline);
  if ((format.dwEffects & CFE_STRIKEOUT) != 0) font.style.Include(fsStrikeOut);
  return font;
}

RtfFont DefaultFontOf(HWND control) {
  CHARFORMAT2W format = EmptyFormat();
  SendMessageW(control, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  return FontOf(format);
}

std::optional<TColor> ColourOf(HWND control, int start, int end) {
  const CHARFORMAT2W format = FormatOf(control, start, end);
  if ((format.dwMask & CFM_COLOR) == 0) return std::nullopt;
  if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return clWindowText;
  return static_cast<TColor>(format.crTextColor);
}

// The runs, and runs for the gaps before, between and after them in the colour each has now.
bool WithGaps(HWND control, const std::vector<ColourRun>& runs, int length,
              std::vector<ColourRun>& all) {
  const auto addGap = [&](int start, int end) {
    if (start >= end) return true;
    const std::optional<TColor> gap = ColourOf(control, start, end);
    if (gap) all.push_back({start, end, *gap});
    return gap.has_value();
  };
  for (const ColourRun& run : runs) {
    if (!addGap(all.empty() ? 0 : all.back().end, run.start)) return false;
    all.push_back(run);
  }
  return addGap(all.back().end, length);
}

struct FontRun {
  int start;
  int end;
  CHARFORMAT2W format;  // without its colour
};

// The stretches of one format but the colour that make up the stretch, each found by doubling its
// length until the format differs, then halving the difference: a few questions per stretch.
std::vector<FontRun> FontRuns(HWND control, CHARRANGE stretch) {
  const int length = stretch.cpMax;
  std::vector<FontRun> runs;
  for (int start = stretch.cpMin; start < length;) {
    CHARFORMAT2W format = FormatOf(control, start, start + 1);
    format.dwMask &= ~DWORD{CFM_COLOR};
    const auto oneFont = [&](int end) {
      return (FormatOf(control, start, end).dwMask | DWORD{CFM_COLOR}) ==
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

// The marks of table rows and cells in the content: Wine's rich edit gives the row's start and
// end as CR LF, Windows' as U+FFF9 and U+FFFB, a cell's end U+0007.
bool HoldsTable(const String& content) {
  return content.find_first_of(u"\n\u0007\uFFF9\uFFFB") != String::npos;
}

bool TypeOverSelection(HWND control, CHARRANGE selection, wchar_t typed) {
  const CHARFORMAT2W format = FormatOf(control, selection.cpMin, selection.cpMin + 1);
  Select(control, selection);
  if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return false;
  const std::optional<std::string> rtf =
      RtfOf(String(1, static_cast<char16_t>(typed)), FontOf(format), {{0, 1, clWindowText}});
  if (!rtf) return false;
  StreamInto(control, *rtf);
  Select(control, {selection.cpMin + 1, selection.cpMin + 1});
  return true;
}

}  // namespace

CHARRANGE SelectionOf(HWND control) {
  CHARRANGE range{};
  SendMessageW(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

View ViewOf(HWND control) {
  View view{};
  SendMessageW(control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&view.scrolled));
  const auto line = static_cast<WPARAM>(SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0));
  view.firstShown = static_cast<int>(SendMessageW(control, EM_LINEINDEX, line, 0));
  view.firstShownTop = TopOf(control, view.firstShown);
  return view;
}

// Another layout of the same text (a font rounded otherwise) has other lines at the same
// pixels, and past 16 bits the control reads its pixels scaled down but sets them as they are:
// the view moves by what the first character shown lies off where it was, until it lies there.
void Show(HWND control, const View& view) {
  POINT scrolled = view.scrolled;
  for (int move = 0; move < kMovesToAView; ++move) {
    SendMessageW(control, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
    const int off = TopOf(control, view.firstShown) - view.firstShownTop;
    if (off == 0) return;
    scrolled.y += off;
  }
}

void Select(HWND control, CHARRANGE range) {
  SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

CHARFORMAT2W FormatOf(HWND control, int start, int end) {
  Select(control, {start, end});
  CHARFORMAT2W format = EmptyFormat();
  SendMessageW(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}

// Into an empty control, which records no undo steps meanwhile.
void StreamInto(HWND control, const std::string& rtf, UINT how) {
  Source source{rtf};
  StreamFrom(control, source, how);
}

std::string StreamOut(HWND control, UINT how) {
  std::string rtf;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, &Collect};
  SendMessageW(control, EM_STREAMOUT, how, reinterpret_cast<LPARAM>(&stream));
  return rtf;
}

// Each piece is made just before it goes in at the end: the window answers as each is made and
// goes in, not only at the start.
bool StreamInPieces(HWND control, const String& content, const RtfFont& font,
                    const std::vector<ColourRun>& runs) {
  if (!RtfOf(String(), font, {})) return false;
  ParagraphPieces pieces(content, runs);
  while (std::optional<ContentPiece> piece = pieces.Next()) {
    if (LongCommand::Stopping()) return true;
    const auto start = static_cast<std::size_t>(piece->start);
    const auto length = static_cast<std::size_t>(piece->end - piece->start);
    const std::string rtf = *RtfOf(content.substr(start, length), font, piece->runs);
    Select(control, {-1, -1});
    Source source{rtf, start, length, content.size()};
    StreamFrom(control, source, SF_RTF | SFF_SELECTION);
  }
  return true;
}

void Fill(HWND control, const String& content, const std::vector<ColourRun>& colours) {
  if (!StreamInPieces(control, content, DefaultFontOf(control), colours)) {
    const std::wstring text = ToWide(content);
    SETTEXTEX how{ST_DEFAULT | ST_UNICODE, 1200};
    SendMessageW(control, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                 reinterpret_cast<LPARAM>(text.c_str()));
    ColourStretchByStretch(control, colours);
  }
  Select(control, {0, 0});
}

std::optional<RichText> RecolouredAsRichText(HWND control, const String& content,
                                             const std::vector<ColourRun>& runs) {
  if (HoldsTable(content)) return std::nullopt;
  RichText recoloured{content, {}, {}};
  const auto length = static_cast<int>(content.size());
  const CHARFORMAT2W format = FormatOf(control, 0, length);
  if ((format.dwMask & kFontProperties) != kFontProperties) return std::nullopt;
  if (format.yHeight % kTwipsPerHalfPoint != 0) return std::nullopt;
  if (!WithGaps(control, runs, length, recoloured.runs)) return std::nullopt;
  recoloured.font = FontOf(format);
  return recoloured;
}

// As rich text, which keeps paragraphs, their indents, tables and colours, then each stretch of one
// font again in its exact format, which rich text can only approach (a size between half points, a
// face that it cannot name).
void CopyInto(HWND from, int length, HWND to) {
  const CHARRANGE selection = SelectionOf(from);
  StreamInto(to, ReadableAgain(StreamOut(from)), SF_RTF);
  for (const FontRun& run : FontRuns(from, {0, length})) {
    Select(to, CHARRANGE{run.start, run.end});
    SendMessageW(to, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&run.format));
  }
  Select(from, selection);
}

void AppendStretch(HWND from, CHARRANGE stretch, HWND to) {
  Select(to, {-1, -1});
  if (stretch.cpMin >= stretch.cpMax) return;
  const CHARRANGE selection = SelectionOf(from);
  const int at = SelectionOf(to).cpMin;
  Select(from, stretch);
  StreamInto(to, ReadableAgain(StreamOut(from, SF_RTF | SFF_SELECTION)));
  for (const FontRun& run : FontRuns(from, stretch)) {
    Select(to, {at + run.start - stretch.cpMin, at + run.end - stretch.cpMin});
    SendMessageW(to, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&run.format));
  }
  Select(from, selection);
  Select(to, {-1, -1});
}

void ColourStretchByStretch(HWND control, const std::vector<ColourRun>& runs) {
  for (const ColourRun& run : runs) {
    Select(control, {run.start, run.end});
    CHARFORMAT2W format = EmptyFormat();
    format.dwMask = CFM_COLOR;
    format.dwEffects = run.color == clWindowText ? CFE_AUTOCOLOR : 0;
    format.crTextColor = ToColorRef(run.color);
    SendMessageW(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }
}

// Over a selection the typed character would take the format of the first one selected: it goes
// in as rich text in that format but the colour, which is one undo step as the typing would be.
bool TypeInAutomaticColour(HWND control, wchar_t typed) {
  const CHARRANGE range = SelectionOf(control);
  if (range.cpMin != range.cpMax) return TypeOverSelection(control, range, typed);
  CHARFORMAT2W format = EmptyFormat();
  SendMessageW(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  if ((format.dwEffects & CFE_AUTOCOLOR) != 0) return false;
  format.dwMask = CFM_COLOR;
  format.dwEffects = CFE_AUTOCOLOR;
  SendMessageW(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return false;
}

}  // namespace vcl::win32
