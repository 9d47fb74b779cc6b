/*
 * Rebuilds a file in one pass, copying the untouched bytes between edits sorted by their start.
 */
#include "documents/Edits.h"

#include <algorithm>

#include "documents/Document.h"

namespace documents {

std::string Edited(std::string_view file, std::vector<Edit> edits) {
  // Stable, so insertions at the same point keep the order they were given in.
  std::stable_sort(edits.begin(), edits.end(),
                   [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string edited;
  edited.reserve(file.size());
  std::size_t next = 0;
  for (const Edit& edit : edits) {
    // After an edit of [2, 5) one starting at 4 is refused; a reversed range or one past the end
    // throws too.
    if (edit.begin < next || edit.end < edit.begin || edit.end > file.size()) {
      throw DocumentError("two changes fall on the same bytes of the file");
    }
    edited.append(file, next, edit.begin - next);
    edited += edit.bytes;
    next = edit.end;
  }
  edited.append(file, next);
  return edited;
}

}  // namespace documents
