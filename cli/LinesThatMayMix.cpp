#include "cli/LinesThatMayMix.h"

#include <cstdint>
#include <cstring>

// Compiled once for each vector extension; cli/Vectors.h chooses the one that runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cli/LinesThatMayMix.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace cli {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The first byte from `from` on that may start a character that the word rules look for, by
// lookalike's own block test (MayStartCharToDecide in lookalike/Words.cpp) in vectors: an ASCII
// letter or a sign around them (` and ~ of a code fence among them), or the lead byte of a
// character outside Cyrillic but for the quotes, no-break space and punctuation of Russian prose,
// which the next two bytes tell. Where whole vectors no longer fit before the text's last two
// bytes, the first byte not looked at. Most stretches of Russian prose hold no byte past Cyrillic's
// leads at all, which one test tells.
std::size_t FirstCandidate(const std::uint8_t* bytes, std::size_t from, std::size_t size) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t lanes = hn::Lanes(d);
  const auto set = [&d](unsigned byte) { return hn::Set(d, static_cast<std::uint8_t>(byte)); };
  std::size_t i = from;
  for (; i + lanes + 1 < size; i += lanes) {  // the two bytes after each one are read too
    const auto byte = hn::LoadU(d, bytes + i);
    const auto letter = hn::Sub(hn::Or(byte, set(0x20)), set('`')) < set('~' - '`' + 1);
    const auto lead = hn::AndNot(hn::Eq(hn::And(byte, set(0xFE)), set(0xD0)), byte > set(0xC1));
    if (hn::AllFalse(d, hn::Or(letter, lead))) continue;
    const auto next = hn::LoadU(d, bytes + i + 1);
    const auto third = hn::LoadU(d, bytes + i + 2);
    const auto quoteOrSpace = hn::And(
        hn::Eq(byte, set(0xC2)),
        hn::Or(hn::Or(hn::Eq(next, set(0xAB)), hn::Eq(next, set(0xBB))), hn::Eq(next, set(0xA0))));
    const auto punctuation =  // U+2010-U+203F
        hn::And(hn::And(hn::Eq(byte, set(0xE2)), hn::Eq(next, set(0x80))), third > set(0x8F));
    const auto candidate = hn::Or(letter, hn::AndNot(hn::Or(quoteOrSpace, punctuation), lead));
    const intptr_t first = hn::FindFirstTrue(d, candidate);
    if (first >= 0) return i + static_cast<std::size_t>(first);
  }
  return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace cli
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "cli/VectorDispatch.h"

namespace cli {
namespace {

bool IsLineBreak(char byte) { return byte == '\n' || byte == '\r'; }

// The first LF or CR from `from` on, or the end of the text.
std::size_t LineEnd(std::string_view text, std::size_t from) {
  const auto find = [&text, from](char c, std::size_t end) {
    const void* found = std::memchr(text.data() + from, c, end - from);
    return found != nullptr
               ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
               : end;
  };
  return find('\r', find('\n', text.size()));
}

// The first character from `from` on that the word rules look for: the vectors pass over the
// bytes that cannot start one, lookalike decides each byte they stop at, and each of the last
// few bytes.
std::size_t FirstCharThatMayMix(std::string_view utf8, std::size_t from) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  std::size_t i = from;
  while (i < utf8.size()) {
    i = ON_VECTORS_IN_USE(FirstCandidate)(bytes, i, utf8.size());
    if (i == utf8.size() || lookalike::StartsCharThatMayMix(utf8, i)) break;
    ++i;
  }
  return i;
}

}  // namespace

std::optional<lookalike::ByteSpan> NextLineThatMayMix(std::string_view utf8, std::size_t from) {
  const std::size_t first = FirstCharThatMayMix(utf8, from);
  if (first == utf8.size()) return std::nullopt;
  lookalike::ByteSpan line{first, LineEnd(utf8, first)};
  while (line.begin > from && !IsLineBreak(utf8[line.begin - 1])) --line.begin;
  return line;
}

}  // namespace cli
#endif
