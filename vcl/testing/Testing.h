#pragma once

// Acting on forms as a user does, and looking at them as a user sees them, for tests. Runs on
// the application that vcl_test_main starts on Qt's offscreen platform.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"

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
String ClipboardText();
// Resizes the window's client area as the window system would.
void ResizeWindow(TForm& form, int clientWidth, int clientHeight);

// One character per text position: 'r' red, '.' automatic colour, 'o' any other colour, and
// '|' for each of the two positions of a line break.
std::string ColourMap(TRichEdit& editor);
// The map that ColourMap shows for text when exactly the characters that red accepts are red.
std::string ColourMapWithRed(const String& text, const std::function<bool(char16_t)>& red);
bool IsAsciiLetter(char16_t c);

struct CharFormat {
  std::string family;
  int pixelSize = 0;
  bool bold = false;
  bool italic = false;
  bool operator==(const CharFormat&) const = default;
};
CharFormat FormatAt(TRichEdit& editor, int textPosition);

bool RedrawSuspended(const TRichEdit& editor);
bool VerticalScrollBarShown(const TRichEdit& editor);
// Whether the caret lies inside the visible part of the editor.
bool CaretInView(const TRichEdit& editor);
bool Wraps(const TRichEdit& editor);
bool HasFocus(const TWinControl& control);
// How many pixels of the editor's text area show pure red, and how many the selection colour.
int RedPixels(const TRichEdit& editor);
int SelectionPixels(const TRichEdit& editor);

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

// For measurements: lays the whole document out now, as showing all of it would; and gives
// the whole text one colour in one toolkit operation, the cheapest colouring there is.
void FinishLayout(TRichEdit& editor);
void ColourWholeText(TRichEdit& editor, TColor color);
String FromUtf8(const std::string& text);

// Makes the nth colour set on the editor from now on (counting from 1) throw
// std::runtime_error with the message, once.
void ThrowAtColour(TRichEdit& editor, int nth, const std::string& message);

// Answers every message box shown while it lives, and remembers (title, text) of each.
class MessageBoxes {
 public:
  MessageBoxes();
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;
  ~MessageBoxes();

  const std::vector<std::pair<String, String>>& Shown() const;

 private:
  struct Watcher;
  std::unique_ptr<Watcher> watcher_;
};

}  // namespace vcl::testing
