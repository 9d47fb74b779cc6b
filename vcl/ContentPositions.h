#pragma once

// What becomes of positions and colour runs of the editor's content when a backend changes it:
// the same arithmetic for every backend.

#include <vector>

#include "vcl/Native.h"

namespace vcl {

// Where a content position stands after the replacements (sorted, each over one character): it
// moves with the text before it.
int Moved(int position, const std::vector<native::CharacterReplacement>& replacements);

// The runs (sorted and disjoint) with the stretches between them, and before and after them up
// to start and end, in the automatic colour: every position from start to end in one run.
std::vector<native::ColourRun> Covering(const std::vector<native::ColourRun>& runs, int start,
                                        int end);

}  // namespace vcl
