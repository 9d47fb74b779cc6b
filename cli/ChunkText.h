#pragma once

// The text of a chunk that a command looks at, and where each of its units lies in the chunk's
// bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"

namespace cli {

class ChunkText {
 public:
  // The text of a chunk's bytes, which its reader has checked: all of it; or, when only words
  // that mix alphabets matter and the text is UTF-8, only its lines that may hold one, each
  // followed by an LF, for the rest need not be decoded at all. The bytes must outlive the use.
  void Read(std::string_view bytes, const Encoding& encoding, bool onlyLinesThatMayMix);

  std::u16string_view Text() const { return text_; }
  // Where in the chunk's bytes the character of a unit of the text starts; asked of units in
  // order since Read.
  std::size_t ByteOf(std::size_t unit);

 private:
  // Where a stretch of the text starts, in the bytes and in the text.
  struct Start {
    std::size_t byte;
    std::size_t unit;
  };

  void Append(std::size_t begin, std::size_t end);

  std::string_view bytes_;
  const Encoding* encoding_ = nullptr;
  std::u16string text_;
  std::vector<Start> starts_;
  std::size_t stretch_ = 0;
  Start at_{0, 0};  // the last unit asked of
};

}  // namespace cli
