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

void EditorText::Edit(std::u16string_view content, int position, int removed, int added) {
  const int from = map_.ToText(position);
  const int to = map_.ToText(position + removed);
  String inserted;
  ContentToText(content.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(added)),
                paragraphBreak_, inserted);
  text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
  const auto start = static_cast<std::size_t>(from);
  change_.start = std::min(change_.start, start);
  change_.keptAtEnd = std::min(change_.keptAtEnd, text_.size() - start - inserted.size());
  map_.Edit(content, paragraphBreak_, position, removed, added);
}

}  // namespace vcl
