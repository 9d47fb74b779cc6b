#pragma once

// Valid UTF-8 proven on the CPU's widest vectors, so that the byte-by-byte check that names
// what is wrong, and where, need only look at what follows.

#include <cstddef>
#include <string_view>

namespace cli {

// How many bytes from the start, up to a character's start, are valid UTF-8 by Unicode's rules
// (no overlong form, no surrogate, nothing past U+10FFFF); it may say fewer than are, and says
// 0 where the CPU has no such vectors. bytes start at a character's start.
std::size_t ValidUtf8Prefix(std::string_view bytes);

}  // namespace cli
