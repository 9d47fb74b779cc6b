#pragma once

// Byte edits of a file: what a reader's change of letters comes to in the file's bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace documents {

// The bytes [begin, end) of the file become bytes.
struct Edit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string bytes;
};

// The file with the edits made, in any order; every other byte stays. Throws DocumentError
// when two edits overlap.
std::string Edited(std::string_view file, std::vector<Edit> edits);

}  // namespace documents
