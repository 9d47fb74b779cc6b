/*
 * Shifts positions by the length changes before them and fills the gaps between colour runs, each
 * in one pass over sorted input.
 */
#include "vcl/ContentPositions.h"

namespace vcl {

using native::CharacterReplacement;
using native::ColourRun;

int Moved(int position, const std::vector<CharacterReplacement>& replacements) {
  int moved = position;
  for (const CharacterReplacement& replacement : replacements) {
    // A replacement at the position itself does not move it, nor do the later ones.
    if (replacement.position >= position) break;
    moved += static_cast<int>(replacement.text.size()) - replacement.length;
  }
  return moved;
}

std::vector<ColourRun> Covering(const std::vector<ColourRun>& runs, int start, int end) {
  std::vector<ColourRun> all;
  // n runs leave at most n + 1 gaps.
  all.reserve(2 * runs.size() + 1);
  int next = start;
  for (const ColourRun& run : runs) {
    if (next < run.start) all.push_back({next, run.start, clWindowText});
    all.push_back(run);
    next = run.end;
  }
  if (next < end) all.push_back({next, end, clWindowText});
  return all;
}

}  // namespace vcl
