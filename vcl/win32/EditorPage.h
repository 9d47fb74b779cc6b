#pragma once

// A page of the editor's undo history: a rich edit control of its own, hidden and parked, with
// its content, formats, caret, scroll position and the control's own undo steps, as the editor
// showed it before a whole write. A write goes into a fresh control instead of over the old
// text: the control takes time that grows much faster than the text to remove a long text with
// many colour runs, while filling an empty control and destroying one grow with the text.

#include <cstddef>

#include "vcl/UndoHistory.h"
#include "vcl/win32/RichTextFill.h"
#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {

// An empty rich edit control, hidden, inside parent, set up as the editor's controls are.
HWND MakeRichEditControl(HWND parent);

// The control records no undo steps meanwhile, and has none afterwards: the layer fills a
// control as one step of its own. Under Wine, steps recorded and then dropped leave the heap so
// split up that the next fill of a long text takes tens of times longer.
class UndoSuspended {
 public:
  explicit UndoSuspended(HWND control);
  ~UndoSuspended();
  UndoSuspended(const UndoSuspended&) = delete;
  UndoSuspended& operator=(const UndoSuspended&) = delete;

 private:
  HWND control_;
};

class EditorPage : public UndoPage {
 public:
  // Owns the control, which it hides and parks. fontDpi is the scale its font was made at;
  // redoSteps how many of its own steps it can bring again; view where it was scrolled to while
  // shown (hidden, the control may scroll elsewhere).
  EditorPage(HWND control, int fontDpi, int redoSteps, View view);
  ~EditorPage() override;
  EditorPage(const EditorPage&) = delete;
  EditorPage& operator=(const EditorPage&) = delete;

  // Hands the control back, to be shown.
  HWND Release();
  int FontDpi() const { return fontDpi_; }
  int RedoSteps() const { return redoSteps_; }
  View Shown() const { return view_; }
  std::size_t Bytes() const override { return bytes_; }

 private:
  HWND control_;
  int fontDpi_;
  int redoSteps_;
  View view_;
  std::size_t bytes_;
};

}  // namespace vcl::win32
