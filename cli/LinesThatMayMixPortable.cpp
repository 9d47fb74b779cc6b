#include "cli/LinesThatMayMix.h"

// Where Highway is not built (the Windows build), lookalike's own loop, which the compiler
// vectorises for the baseline CPU.
std::optional<lookalike::ByteSpan> cli::NextLineThatMayMix(std::string_view utf8,
                                                           std::size_t from) {
  return lookalike::NextLineThatMayMix(utf8, from);
}
