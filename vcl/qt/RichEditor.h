#pragma once

// The Qt side of TRichEdit: the widget, and what the editor keeps while its lines update.

#include <functional>
#include <vector>

#include "vcl/RichEdit.h"
#include "vcl/qt/Native.h"
#include "vcl/qt/RichTextEdit.h"

namespace vcl {

// A stretch of text positions and the colour set on it while the lines were updating.
struct ColourRun {
  int start;
  int end;
  TColor color;
};

struct TRichEdit::Editor : TControl::Native {
  explicit Editor(RichTextEdit* textEdit) : Native(textEdit), edit(textEdit) {}

  QTextDocument& document() const { return *edit->document(); }

  RichTextEdit* edit;
  // While the lines update, the selection and the colours live here, in text positions.
  int selStart = 0;
  int selLength = 0;
  int textLength = 0;
  std::vector<ColourRun> pendingColours;
  // Set while the layer edits the document itself and raises OnChange on its own.
  bool quiet = false;
  // Called before each colour is set; tests use it to fail in the middle of a pass.
  std::function<void()> beforeColour;
};

}  // namespace vcl
