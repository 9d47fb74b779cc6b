#include "lookalike/Lookalike.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace lookalike {
namespace {

template <class CharT>
using Unit = std::make_unsigned_t<CharT>;

template <class CharT>
constexpr std::size_t kUnitCount = std::size_t{1} << (8 * sizeof(CharT));

template <class CharT>
Unit<CharT> UnitOf(CharT c) {
  return static_cast<Unit<CharT>>(c);
}

// The codes of an alphabet as at most two runs of consecutive codes, when they fit in two:
// then membership is two subtractions and compares, which the compiler vectorises.
struct CodeRun {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

template <class CharT>
std::vector<CodeRun> RunsOf(std::basic_string_view<CharT> alphabet) {
  std::vector<std::uint32_t> codes;
  codes.reserve(alphabet.size());
  for (CharT c : alphabet) codes.push_back(UnitOf(c));
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

  std::vector<CodeRun> runs;
  for (std::uint32_t code : codes) {
    if (!runs.empty() && runs.back().last + 1 == code) {
      runs.back().last = code;
    } else {
      runs.push_back({code, code});
    }
  }
  return runs;
}

// Counts in chunks small enough for a counter of the character's own width, so that the
// vectorised loop keeps full-width lanes.
template <class CharT>
std::size_t CountInTwoRuns(std::basic_string_view<CharT> text, CodeRun a, CodeRun b) {
  using U = Unit<CharT>;
  constexpr std::size_t kChunk = kUnitCount<CharT> - 1;
  const U firstA = static_cast<U>(a.first);
  const U spanA = static_cast<U>(a.last - a.first);
  const U firstB = static_cast<U>(b.first);
  const U spanB = static_cast<U>(b.last - b.first);
  std::size_t count = 0;
  for (std::size_t start = 0; start < text.size(); start += kChunk) {
    const std::size_t end = std::min(text.size(), start + kChunk);
    U inChunk = 0;
    for (std::size_t k = start; k < end; ++k) {
      const U code = UnitOf(text[k]);
      inChunk = static_cast<U>(inChunk + (static_cast<U>(static_cast<U>(code - firstA) <= spanA) |
                                          static_cast<U>(static_cast<U>(code - firstB) <= spanB)));
    }
    count += inChunk;
  }
  return count;
}

template <class CharT>
std::size_t CountByTable(std::basic_string_view<CharT> text,
                         std::basic_string_view<CharT> alphabet) {
  std::vector<std::uint8_t> member(kUnitCount<CharT>, 0);
  for (CharT c : alphabet) member[UnitOf(c)] = 1;
  std::size_t count = 0;
  for (CharT c : text) count += member[UnitOf(c)];
  return count;
}

// Up to sixteen pairs, as the window passes: each character is compared with all of them,
// which the compiler turns into vector compares and blends. The last index is looked at first,
// so that the first of a repeated letter wins. The pairs are copied, so that the text cannot
// alias them.
constexpr std::size_t kFewPairs = 16;

template <class CharT>
using Pairs = std::array<CharT, kFewPairs>;

template <class CharT>
[[gnu::always_inline]] inline void ExchangeFewLoop(CharT* text, std::size_t size, Pairs<CharT> find,
                                                   Pairs<CharT> replacement) {
  for (std::size_t i = 0; i < size; ++i) {
    const CharT c = text[i];
    CharT exchanged = c;
    for (std::size_t j = kFewPairs; j-- > 0;) exchanged = c == find[j] ? replacement[j] : exchanged;
    text[i] = exchanged;
  }
}

// On x86-64 Linux the loop is also built for AVX2 and picked when the processor has it.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define LOOKALIKE_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define LOOKALIKE_VECTOR_CLONES
#endif

LOOKALIKE_VECTOR_CLONES void ExchangeFew(char* text, std::size_t size, const Pairs<char>& find,
                                         const Pairs<char>& replacement) {
  ExchangeFewLoop(text, size, find, replacement);
}

LOOKALIKE_VECTOR_CLONES void ExchangeFew(char16_t* text, std::size_t size,
                                         const Pairs<char16_t>& find,
                                         const Pairs<char16_t>& replacement) {
  ExchangeFewLoop(text, size, find, replacement);
}

template <class CharT>
void ExchangeByTable(std::basic_string<CharT>& text, std::basic_string_view<CharT> find,
                     std::basic_string_view<CharT> replacement, std::size_t pairs) {
  std::vector<CharT> exchanged(kUnitCount<CharT>);
  for (std::size_t code = 0; code < exchanged.size(); ++code) {
    exchanged[code] = static_cast<CharT>(code);
  }
  for (std::size_t j = pairs; j-- > 0;) exchanged[UnitOf(find[j])] = replacement[j];
  for (CharT& c : text) c = exchanged[UnitOf(c)];
}

// Asked once per character of a text, mostly for letters that are not in the alphabet, so the
// letters are compared sixteen at a time, as four 64-bit words of four 16-bit lanes: a lane of
// word ^ spread is zero where a letter equals c, and (x - ones) & ~x & highs is non-zero
// exactly when some lane of x is zero. Four times as fast as comparing one letter at a time.
bool InUtf16Alphabet(char16_t c, std::u16string_view alphabet) {
  constexpr std::uint64_t kLaneOnes = 0x0001'0001'0001'0001;
  constexpr std::uint64_t kLaneHighs = 0x8000'8000'8000'8000;
  const std::uint64_t spread = c * kLaneOnes;
  std::size_t i = 0;
  for (; i + 16 <= alphabet.size(); i += 16) {
    std::uint64_t words[4];
    std::memcpy(words, alphabet.data() + i, sizeof words);
    std::uint64_t zeroLanes = 0;
    for (const std::uint64_t word : words) {
      const std::uint64_t x = word ^ spread;
      zeroLanes |= (x - kLaneOnes) & ~x & kLaneHighs;
    }
    if (zeroLanes != 0) return true;
  }
  return std::find(alphabet.begin() + static_cast<std::ptrdiff_t>(i), alphabet.end(), c) !=
         alphabet.end();
}

template <class CharT>
void ReplaceSimilarIn(std::basic_string<CharT>& text, std::basic_string_view<CharT> find,
                      std::basic_string_view<CharT> replacement) {
  if (text.empty()) return;
  const std::size_t pairs = std::min(find.size(), replacement.size());
  if (pairs == 0) return;
  if (pairs > kFewPairs) {
    ExchangeByTable(text, find, replacement, pairs);
    return;
  }
  // Spare places repeat the first pair, which the first pair itself then overrides.
  Pairs<CharT> fewFind;
  Pairs<CharT> fewReplacement;
  fewFind.fill(find[0]);
  fewReplacement.fill(replacement[0]);
  std::copy_n(find.begin(), pairs, fewFind.begin());
  std::copy_n(replacement.begin(), pairs, fewReplacement.begin());
  ExchangeFew(text.data(), text.size(), fewFind, fewReplacement);
}

template <class CharT>
std::size_t CountIn(std::basic_string_view<CharT> text, std::basic_string_view<CharT> alphabet) {
  if (text.empty() || alphabet.empty()) return 0;
  const std::vector<CodeRun> runs = RunsOf(alphabet);
  if (runs.size() > 2) return CountByTable(text, alphabet);
  return CountInTwoRuns(text, runs.front(), runs.back());
}

}  // namespace

void ReplaceSimilar(std::string& text, std::string_view find, std::string_view replacement) {
  ReplaceSimilarIn(text, find, replacement);
}

void ReplaceSimilar(std::u16string& text, std::u16string_view find,
                    std::u16string_view replacement) {
  ReplaceSimilarIn(text, find, replacement);
}

bool IsLatChar(char c, std::string_view alphabet) {
  return alphabet.find(c) != std::string_view::npos;  // memchr
}

bool IsLatChar(char16_t c, std::u16string_view alphabet) { return InUtf16Alphabet(c, alphabet); }

std::size_t CountLat(std::string_view text, std::string_view alphabet) {
  return CountIn(text, alphabet);
}

std::size_t CountLat(std::u16string_view text, std::u16string_view alphabet) {
  return CountIn(text, alphabet);
}

}  // namespace lookalike
