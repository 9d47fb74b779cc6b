#pragma once

// Rich text written for the rich edit control's own reader: a text in one font, with colours.
// Streaming it in over a selection is one undo step, where setting the colours of a long text
// stretch by stretch would be one step per stretch, and far slower.

#include <optional>
#include <string>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Native.h"

namespace vcl::win32 {

struct RtfFont {
  String face;
  int halfPoints = 24;
  int charset = DEFAULT_CHARSET;
  TFontStyles style;
};

// The content (paragraph breaks as CR) in the font; each run gives its stretch a colour,
// clWindowText the automatic one. Runs are sorted, disjoint, and cover the whole content, in
// positions counted from its start. None when rich text cannot name the font's face: one with
// a ';' or a character beyond ASCII.
std::optional<std::string> RtfOf(const String& content, const RtfFont& font,
                                 const std::vector<native::ColourRun>& runs);

// The rich text without its pictures and embedded objects, which would each take a position in
// the editor that the text does not have.
std::string WithoutPictures(const std::string& rtf);

// The rich text with every paragraph of a table row marked as being in the table (\intbl after
// each cell's end and after the row's cell definitions). Wine's rich edit writes its tables
// without the mark, and its reader then runs a table's cells together into one paragraph, their
// text glued: a copy of a control into another keeps its tables only this way.
std::string WithTableParagraphsMarked(const std::string& rtf);

// Wine's rich text with each paragraph's indents as the format means them. Wine writes the
// first line's indent where the left indent goes and the other lines' offset where the first
// line's goes, and reads them back as the format says: every copy of an indented paragraph, a
// list's, moved its lines. Rich text from any other writer stays as it is.
std::string WithWineIndentsMended(const std::string& rtf);

// What the control wrote, both of the above: as its reader, or another program's, is to read it.
std::string ReadableAgain(const std::string& rtf);

}  // namespace vcl::win32
