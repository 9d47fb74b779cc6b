#pragma once

// How the editor's rich edit controls are read and filled: selections, formats, rich text
// streamed in and out, colours. Each function works on the control it is given and keeps no
// state; the editor decides which control and when.

#include <optional>
#include <string>
#include <vector>

#include "vcl/win32/Rtf.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

CHARRANGE SelectionOf(HWND control);

// Where the control is scrolled to: its pixels, which the control counts in 16 bits only, and
// the first character of the first line shown and where that line begins, in pixels from the
// view's top (at most 0), which hold whatever the layout.
struct View {
  POINT scrolled;
  int firstShown;
  int firstShownTop;
};
View ViewOf(HWND control);
// Scrolls the control, shown and placed, to the view: by its pixels, or by lines where they
// do not reach.
void Show(HWND control, const View& view);
void Select(HWND control, CHARRANGE range);

// The format of the stretch, which it selects: what the stretch holds of one value all along.
CHARFORMAT2W FormatOf(HWND control, int start, int end);

// Rich text into the control: over the selection by default, so that a last paragraph break of
// the text stays.
void StreamInto(HWND control, const std::string& rtf, UINT how = SF_RTF | SFF_SELECTION);
std::string StreamOut(HWND control, UINT how = SF_RTF);

// Plain text in the control's default font with these colours (covering the whole content),
// into an empty control, with the caret at the start.
void Fill(HWND control, const String& content, const std::vector<native::ColourRun>& colours);

// Rich text of the content in its one font, with a colour for every stretch: what a recolouring
// streams in where it can.
struct RichText {
  String content;
  RtfFont font;
  std::vector<native::ColourRun> runs;
};

// The control's content with the runs' colours as rich text, only where everything of the
// format but the colour is the same all along, the colour of each stretch that no run covers is
// one colour, and the content holds no table. Moves the selection.
std::optional<RichText> RecolouredAsRichText(HWND control, const String& content,
                                             const std::vector<native::ColourRun>& runs);

// The content in the font with the runs' colours (covering it all) at the end of the control,
// as rich text in pieces of whole paragraphs, while the window answers between them; false,
// with nothing written, when rich text cannot name the font.
bool StreamInPieces(HWND control, const String& content, const RtfFont& font,
                    const std::vector<native::ColourRun>& runs);

// The whole content of one control (of that many positions) with its formats into another,
// empty one. Keeps the selection of the one read.
void CopyInto(HWND from, int length, HWND to);
// The stretch of one control with its formats at the end of another, with the caret after it.
// Keeps the selection of the one read.
void AppendStretch(HWND from, CHARRANGE stretch, HWND to);

// Text of mixed fonts keeps them: each stretch is coloured on its own.
void ColourStretchByStretch(HWND control, const std::vector<native::ColourRun>& runs);

// Typed text takes the automatic colour, whatever colour its neighbour or the selection it
// replaces has: true when the character is typed already.
bool TypeInAutomaticColour(HWND control, wchar_t typed);

}  // namespace vcl::win32
