#pragma once

// Lines and columns of positions in a text, counted as a file's reader sees them: in the bytes
// of UTF-8, else in the text's units.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cli {

// Whether a unit starts a character: a byte of UTF-8 that continues one, or the second half of
// a UTF-16 surrogate pair, does not.
inline bool StartsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
}
inline bool StartsCharacter(char16_t unit) { return static_cast<unsigned>(unit - 0xDC00) > 0x3FFu; }

// Whether a unit closes a line: a CR, or an LF but for the one of a CR LF.
template <class Unit>
bool EndsLine(Unit unit, Unit before) {
  return (unit == '\r') | ((unit == '\n') & (before != '\r'));
}

// How many units from begin to end close a line; the one before begin must be there. Counted
// in blocks, each with a count a byte wide, so that the compiler looks at many units at once;
// a block is a multiple of sixteen units, so that none is left over for one at a time.
template <class Unit>
std::size_t CountLineEnds(std::basic_string_view<Unit> text, std::size_t begin, std::size_t end) {
  constexpr std::size_t kBlock = 240;
  std::size_t ends = 0;
  for (std::size_t block = begin; block < end; block += kBlock) {
    const std::size_t blockEnd = std::min(end, block + kBlock);
    std::uint8_t inBlock = 0;
    for (std::size_t i = block; i < blockEnd; ++i) {
      inBlock = static_cast<std::uint8_t>(inBlock + EndsLine(text[i], text[i - 1]));
    }
    ends += inBlock;
  }
  return ends;
}

// The line and column, from 1, of positions in the chunks as they go by, counted in their
// UTF-8 bytes or in their text. A line ends at LF, CR LF or a lone CR; a column is a character.
template <class Unit>
class LineCounter {
 public:
  using Units = std::basic_string_view<Unit>;
  // Where a chunk starts: the line and column, and the unit before it, which tells the LF of a
  // CR LF from a line break of its own.
  struct Place {
    std::size_t line = 1;
    std::size_t column = 1;
    Unit previous = 0;
  };

  LineCounter() = default;
  explicit LineCounter(Place start)
      : line_(start.line), column_(start.column), previous_(start.previous) {}

  void StartChunk() { at_ = 0; }
  // Counts a stretch at a time, so that the compiler can look at many units at once.
  void AdvanceTo(Units text, std::size_t position) {
    std::size_t breaks = 0;
    if (at_ < position) {
      breaks = static_cast<std::size_t>(EndsLine(text[at_], at_ > 0 ? text[at_ - 1] : previous_)) +
               CountLineEnds(text, at_ + 1, position);
    }
    std::size_t from = at_;
    if (breaks > 0) {
      line_ += breaks;
      column_ = 1;
      from = position;
      while (text[from - 1] != '\n' && text[from - 1] != '\r') --from;
    }
    for (std::size_t i = from; i < position; ++i) {
      column_ += static_cast<std::size_t>(StartsCharacter(text[i]));
    }
    if (position > 0) previous_ = text[position - 1];
    at_ = position;
  }
  std::size_t Line() const { return line_; }
  std::size_t Column() const { return column_; }
  // Where the next chunk starts, once the counter has gone through the whole of this one.
  Place Next() const { return {line_, column_, previous_}; }

 private:
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
  Unit previous_ = 0;  // the unit before the chunk
};

}  // namespace cli
