// The letter functions on 100 MiB, in Windows-1251 and in UTF-16, against a memcpy of the same
// text: how many copies' time an exchange and a count take.
// Usage: lookalike_letters_bench

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/Measure.h"
#include "lookalike/Lookalike.h"

namespace {

// Windows-1251 for the characters the generated prose holds.
char ToWindows1251(char16_t c) {
  if (c < 0x80) return static_cast<char>(c);
  // The 64 letters from А to я stand in the same order in both encodings, so an offset is enough:
  // U+0430, а, gives 0xC0 + 0x20 = 0xE0. Ё and ё lie outside that run.
  if (c >= 0x0410 && c <= 0x044F) return static_cast<char>(0xC0 + (c - 0x0410));
  if (c == u'ё') return static_cast<char>(0xB8);
  if (c == u'Ё') return static_cast<char>(0xA8);
  return '?';
}

template <class CharT>
double Over100MiB(const std::function<void(std::basic_string<CharT>&)>& action) {
  // Units, not bytes: 104,857,600 of char or 52,428,800 of char16_t, so both widths work through
  // the same 100 MiB.
  const std::size_t count = (std::size_t{100} << 20) / sizeof(CharT);
  const std::u16string prose = bench::GeneratedProse(1 << 20);
  std::basic_string<CharT> text(count, CharT{});
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t c = prose[i % prose.size()];
    text[i] = static_cast<CharT>(sizeof(CharT) == 1 ? ToWindows1251(c) : c);
  }
  auto copy = text;
  // The action may change its text in place, so each run first restores the copy, outside the
  // timed part; without that, a second exchange would find nothing left to replace.
  return bench::Median(
      5, [&] { copy = text; }, [&] { action(copy); });
}

template <class CharT>
std::pair<double, double> LetterFunctionsVsMemcpy() {
  using Text = std::basic_string<CharT>;
  Text rus, lat, letters;
  // Paired with lat by position, so the two must keep the same order and length.
  for (char16_t c : std::u16string(u"ехаросЕНХАРОСКМТ")) {
    rus += static_cast<CharT>(sizeof(CharT) == 1 ? ToWindows1251(c) : c);
  }
  for (char c : std::string("exapocEHXAPOCKMT")) lat += static_cast<CharT>(c);
  for (char c : std::string("qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM")) {
    letters += static_cast<CharT>(c);
  }
  // Filled with zeros here, before any timing, so that first touching its memory does not count as
  // copy time.
  std::vector<CharT> target((std::size_t{100} << 20) / sizeof(CharT));
  const double copyMs = Over100MiB<CharT>(
      [&](Text& text) { std::memcpy(target.data(), text.data(), text.size() * sizeof(CharT)); });
  // Volatile, so the compiler cannot drop a count whose result nothing else uses.
  volatile std::size_t sink = 0;
  const double exchangeMs =
      Over100MiB<CharT>([&](Text& text) { lookalike::ReplaceSimilar(text, rus, lat); });
  const double countMs =
      Over100MiB<CharT>([&](Text& text) { sink = sink + lookalike::CountLat(text, letters); });
  return {exchangeMs / copyMs, countMs / copyMs};
}

}  // namespace

int main() {
  const auto [exchange8, count8] = LetterFunctionsVsMemcpy<char>();
  const auto [exchange16, count16] = LetterFunctionsVsMemcpy<char16_t>();
  std::printf("exchange_vs_memcpy_100mib: %.2f\n", exchange8);
  std::printf("exchange_vs_memcpy_100mib_u16: %.2f\n", exchange16);
  std::printf("count_vs_memcpy_100mib: %.2f\n", count8);
  std::printf("count_vs_memcpy_100mib_u16: %.2f\n", count16);
  return 0;
}
