#pragma once

// The lines of UTF-8 text that may hold a word that mixes alphabets, found with the CPU's widest
// vectors where it has them: the same lines as lookalike::NextLineThatMayMix, whose rules decide
// each character that the vectors stop at.

#include <cstddef>
#include <optional>
#include <string_view>

#include "lookalike/Words.h"

namespace cli {

// lookalike::NextLineThatMayMix, with the same answer for every text.
std::optional<lookalike::ByteSpan> NextLineThatMayMix(std::string_view utf8, std::size_t from);

}  // namespace cli
