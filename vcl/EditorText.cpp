/*
 * Keeps the text and position map in step with the content. Read rebuilds both; Edit patches them
 * and merges the changed stretch into change_.
 */
#include "vcl/EditorText.h"

#include <algorithm>

#include "vcl/Text.h"

namespace vcl {

EditorText::EditorText(char16_t paragraphBreak)
    : paragraphBreak_(paragraphBreak), map_({}, paragraphBreak) {}

void EditorText::Read(std::u16string_view content) {
  map_ = PositionMap(content, paragraphBreak_);
  ContentToText(content, paragraphBreak_, text_);
  change_ = {};
}

EditorText::Change EditorText::Edit(std::u16string_view content, int position, int removed,
                                    int added) {
  // Both lookups need the map from before this edit, so map_.Edit comes last.
  const int from = map_.ToText(position);
  const int to = map_.ToText(position + removed);
  String inserted;
  ContentToText(content.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(added)),
                paragraphBreak_, inserted);
  text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
  const auto start = static_cast<std::size_t>(from);
  // Replacing the break of "a\r\nb" with "x" gives start 1 and 3 - 1 - 1 = 1 kept.
  const Change edit{start, text_.size() - start - inserted.size()};
  change_.Add(edit);
  map_.Edit(content, paragraphBreak_, position, removed, added);
  return edit;
}

}  // namespace vcl
