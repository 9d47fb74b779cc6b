/*
 * Times actions on a steady clock and builds the text they run on. For each run Median calls the
 * preparation, then hands the action to Milliseconds, which alone reads the clock. The text is
 * drawn word by word from a fixed list, some words passing through the lookalike exchange on the
 * way.
 */
#include "bench/Measure.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "lookalike/Lookalike.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(int runs, const std::function<void()>& prepare, const std::function<void()>& action) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    prepare();
    times.push_back(Milliseconds(action));
  }
  std::sort(times.begin(), times.end());
  // The upper middle when runs is even: of 4, the third smallest. At least one run is needed, or
  // there is no element to return.
  return times[times.size() / 2];
}

std::u16string GeneratedProse(std::size_t length) {
  const std::vector<std::u16string> words = {
      u"мама",    u"мыла",   u"раму",    u"строка", u"текст",  u"письмо",  u"человек",
      u"дорога",  u"солнце", u"вечером", u"когда",  u"только", u"говорил", u"большой",
      u"который", u"сказал", u"работа",  u"жизнь",  u"вопрос", u"Москва",  u"день",
      u"и",       u"в",      u"на",      u"не",     u"что",    u"он",      u"она",
      u"Windows", u"Qt",     u"email",   u"OK",     u"файл",   u"окно",    u"экран"};
  // A fixed seed, so repeated runs measure the same text.
  std::mt19937 random(2026);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::u16string text;
  std::size_t lineLength = 0;
  while (text.size() < length) {
    std::u16string word = words[pick(random)];
    if (percent(random) < 8)
      lookalike::ReplaceSimilar(word, std::u16string(u"аоех"), std::u16string(u"aoex"));
    text += word;
    lineLength += word.size();
    if (lineLength > 76) {
      text += u"\r\n";
      lineLength = 0;
    } else {
      text += percent(random) < 10 ? u", " : u" ";
      lineLength += 1;
    }
  }
  // The last word or line break can run past length; the cut may split it.
  text.resize(length);
  return text;
}

}  // namespace bench
