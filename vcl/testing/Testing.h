#pragma once

// Acting on forms as a user does, and looking at them as a user sees them, for tests on a
// backend's real controls. Each backend implements it (Qt: on the offscreen platform, with the
// application that its vcl_test_main starts).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"
#include "vcl/testing/ErrorBoxes.h"
#include "vcl/testing/Expected.h"

namespace vcl::testing {

// Shows the form and gives its window the keyboard, as a click on its title bar would.
void Activate(TForm& form);
void Click(TButton& button);
// Keys are typed into the control whether or not it has the focus.
void Type(TWinControl& control, const String& text);
// A key with modifiers in the toolkit's portable notation: "Ctrl+Z", "Shift+Return", "Tab".
void PressKeys(TWinControl& control, const std::string& keys);
void PasteText(TRichEdit& editor, const String& text);
void PasteHtml(TRichEdit& editor, const std::string& html);
// Pastes the text in bold at that size, as copied from a word processor.
void PasteInBold(TRichEdit& editor, const String& text, int points);
// Pastes the text in that colour, as copied from a word processor.
void PasteInColour(TRichEdit& editor, const String& text, TColor colour);
// Pastes as PasteText does, but returns as soon as the editor has taken the paste: a large one
// is then still going in.
void StartPasteText(TRichEdit& editor, const String& text);
String ClipboardText();
// The clipboard's rich text as its bytes: HTML on Qt, RTF on Win32.
std::string ClipboardRichText();
// Drops the files on the editor as a file manager does. Qt: a drag entering the editor and a
// drop; Win32, where a test cannot start a drag: the form's WM_DROPFILES with the files.
void DropFiles(TRichEdit& editor, const std::vector<std::filesystem::path>& paths);
// Resizes the window's client area as the window system would.
void ResizeWindow(TForm& form, int clientWidth, int clientHeight);

// One character per text position: 'r' red, '.' automatic colour, 'o' any other colour, and
// '|' for each of the two positions of a line break.
std::string ColourMap(TRichEdit& editor);

// The same for the editor's marks, read from what it draws: 'm' for a marked character, '.' for
// any other.
std::string MarkMap(TRichEdit& editor);

struct CharFormat {
  std::string family;
  int pixelSize = 0;
  bool bold = false;
  bool italic = false;
  bool operator==(const CharFormat&) const = default;
};
CharFormat FormatAt(TRichEdit& editor, int textPosition);

// The text as the toolkit's document holds it, read past the layer, with CR LF line breaks.
String DocumentText(const TRichEdit& editor);
bool BusyCursorShown();
// Where each line that the first paragraph is broken into begins, in text positions.
std::vector<int> LineStartsOfFirstParagraph(TRichEdit& editor);

bool IsRedrawSuspended(const TRichEdit& editor);
bool VerticalScrollBarShown(const TRichEdit& editor);
// Whether the caret lies inside the visible part of the editor.
bool CaretInView(const TRichEdit& editor);
bool Wraps(const TRichEdit& editor);
bool HasFocus(const TWinControl& control);
// How many pixels of the editor's text area show pure red, and how many the selection colour.
int RedPixels(const TRichEdit& editor);
int SelectionPixels(const TRichEdit& editor);
// How many show the tint of a mark.
int MarkPixels(const TRichEdit& editor);

// Where the toolkit put the widget, in its parent's coordinates (a window: its client size).
TBounds NativeGeometry(const TControl& control);
String ShownCaption(const TLabel& label);
// The sizes of the window's icon, as "32x32" and so on; empty without one.
std::vector<std::string> WindowIconSizes(const TForm& form);
String ToolTip(const TControl& control);
// The width in pixels that the caption's text takes in the button's font, and the room the
// button's frame leaves for it.
int CaptionTextWidth(const TButton& button);
int CaptionRoom(const TButton& button);
std::string FontFamilyShown(const TControl& control);
struct MenuItem {
  String caption;   // without accelerator marks
  String shortcut;  // as "Ctrl+Shift+H"; empty for none
  bool enabled;
};
// The items of the editor's context menu as it opens now.
std::vector<MenuItem> ContextMenuItems(TRichEdit& editor);
// Chooses Undo in the editor's context menu, as a user does with the mouse.
void UndoFromContextMenu(TRichEdit& editor);
// Chooses the enabled item with that caption in the editor's context menu.
void ChooseFromContextMenu(TRichEdit& editor, const String& caption);
// The items of a menu of the window's menu bar as it opens now, and the choice of one, as a
// user makes them with the mouse.
std::vector<MenuItem> MenuBarItems(TForm& form, const String& menu);
void ChooseFromMenuBar(TForm& form, const String& menu, const String& item);
// The tooltip that shows while the mouse rests on the character at the text position; empty
// when none shows.
String CharacterHint(TRichEdit& editor, int textPosition);
// How far the editor's text is scrolled, in the toolkit's units.
int ScrollPosition(const TRichEdit& editor);

// For measurements: does now what showing the editor takes (layout of what is shown, painting,
// and what waits in the event loop); and gives the whole text one colour in one toolkit
// operation, the cheapest colouring there is.
void FinishLayout(TRichEdit& editor);
void ColourWholeText(TRichEdit& editor, TColor color);
// Clicks the button through the event loop, behind whatever waits there, and gives the
// milliseconds until its OnClick began to run.
double MillisecondsUntilClicked(TButton& button);
// The longest time in milliseconds that the window went without answering while the action
// ran; the action runs the loop itself, as a paste that waits until it is whole does.
double LongestStallMs(const std::function<void()>& action);

}  // namespace vcl::testing
