#include "lookalike/Lookalike.h"

#include <algorithm>
#include <cstdint>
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
  std::uint32_t size = 0;

  bool Holds(std::uint32_t code) const { return code - first < size; }
};

template <class CharT>
std::vector<CodeRun> RunsOf(const std::basic_string<CharT>& alphabet) {
  std::vector<std::uint32_t> codes;
  codes.reserve(alphabet.size());
  for (CharT c : alphabet) codes.push_back(UnitOf(c));
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

  std::vector<CodeRun> runs;
  for (std::uint32_t code : codes) {
    if (!runs.empty() && runs.back().first + runs.back().size == code) {
      ++runs.back().size;
    } else {
      runs.push_back({code, 1});
    }
  }
  return runs;
}

template <class CharT>
std::size_t CountInTwoRuns(const std::basic_string<CharT>& text, CodeRun a, CodeRun b) {
  std::size_t count = 0;
  for (CharT c : text) {
    const std::uint32_t code = UnitOf(c);
    count += static_cast<std::size_t>(a.Holds(code) | b.Holds(code));
  }
  return count;
}

template <class CharT>
std::size_t CountByTable(const std::basic_string<CharT>& text,
                         const std::basic_string<CharT>& alphabet) {
  std::vector<std::uint8_t> member(kUnitCount<CharT>, 0);
  for (CharT c : alphabet) member[UnitOf(c)] = 1;
  std::size_t count = 0;
  for (CharT c : text) count += member[UnitOf(c)];
  return count;
}

}  // namespace

template <TextChar CharT>
void ReplaceSimilar(std::basic_string<CharT>& text, const std::basic_string<CharT>& find,
                    const std::basic_string<CharT>& replacement) {
  if (text.empty()) return;
  const std::size_t pairs = std::min(find.size(), replacement.size());
  if (pairs == 0) return;

  std::vector<CharT> exchanged(kUnitCount<CharT>);
  for (std::size_t code = 0; code < exchanged.size(); ++code) {
    exchanged[code] = static_cast<CharT>(code);
  }
  // Backwards, so that the first index of a repeated letter is the one that stays.
  for (std::size_t j = pairs; j-- > 0;) exchanged[UnitOf(find[j])] = replacement[j];

  for (CharT& c : text) c = exchanged[UnitOf(c)];
}

template <TextChar CharT>
bool IsLatChar(CharT c, const std::basic_string<CharT>& alphabet) {
  return alphabet.find(c) != std::basic_string<CharT>::npos;
}

template <TextChar CharT>
std::size_t CountLat(const std::basic_string<CharT>& text,
                     const std::basic_string<CharT>& alphabet) {
  if (text.empty() || alphabet.empty()) return 0;
  const std::vector<CodeRun> runs = RunsOf(alphabet);
  if (runs.size() > 2) return CountByTable(text, alphabet);
  return CountInTwoRuns(text, runs[0], runs.size() == 2 ? runs[1] : CodeRun{});
}

template void ReplaceSimilar(std::string&, const std::string&, const std::string&);
template void ReplaceSimilar(std::u16string&, const std::u16string&, const std::u16string&);
template bool IsLatChar(char, const std::string&);
template bool IsLatChar(char16_t, const std::u16string&);
template std::size_t CountLat(const std::string&, const std::string&);
template std::size_t CountLat(const std::u16string&, const std::u16string&);

}  // namespace lookalike
