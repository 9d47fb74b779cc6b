#pragma once

// Colours set on stretches of the editor's text, applied to the document at once.

#include <vector>

#include "vcl/qt/RichEditor.h"

class QTextDocument;

namespace vcl {

// Applies the runs, a later run winning where runs overlap, as one undo step. Only characters
// whose colour differs are touched, so that colouring text the way it is coloured already costs
// no edit, and a pass over fresh text edits only the stretches that change.
void ApplyColourRuns(QTextDocument& document, const std::vector<ColourRun>& runs);

}  // namespace vcl
