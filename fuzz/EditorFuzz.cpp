// The editor's text and positions through the whole window: any text written into the editor
// reads back with CR LF breaks, and after "Подсветить латиницу" exactly its Latin letters are
// red. Each input byte picks one piece of text, so that the fuzzer explores the mixtures that
// are hard to align: breaks of every kind, surrogates alone and in pairs, NUL, marks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/FMain.h"
#include "vcl/Text.h"
#include "vcl/testing/Testing.h"

namespace {

#define CHECK(condition) \
  if (!(condition)) __builtin_trap()

const std::u16string kPieces[] = {u"\r\n",
                                  u"\r",
                                  u"\n",
                                  u"\U0001F600",
                                  std::u16string(1, u'\0'),
                                  std::u16string(1, 0xD800),
                                  std::u16string(1, 0xDC00),
                                  u"\u200F",
                                  u"\u200E",
                                  u"\u0301",
                                  u"\u00AB",
                                  u"\u2014",
                                  u"\u2026",
                                  u"\u00A0",
                                  u"\u00AD",
                                  u"\u2028",
                                  u"\t",
                                  u" ",
                                  u".",
                                  u"a",
                                  u"Z",
                                  u"e",
                                  u"H",
                                  u"\u0435",
                                  u"\u041D",
                                  u"\u043C",
                                  u"\u0451",
                                  u"\u03B1",
                                  u"\u00E9",
                                  u"\uFEFF",
                                  u"\uFFFC",
                                  u"\uFDD0"};

std::u16string TextOf(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) text += kPieces[data[i] % std::size(kPieces)];
  return text;
}

// What the editor holds for a written text: CR LF for every kind of break, and U+FFFD for the
// two noncharacters that the toolkit reserves.
std::u16string Expected(const std::u16string& text) {
  std::u16string result = vcl::WithCrLfBreaks(text);
  std::replace_if(
      result.begin(), result.end(), [](char16_t c) { return c == 0xFDD0 || c == 0xFDD1; },
      u'\uFFFD');
  return result;
}

TfrmMain* window = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::Application->Initialize();
  window = vcl::LoadForm<TfrmMain>().release();
  vcl::testing::Activate(*window);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  const std::u16string text = TextOf(data, size);
  window->reMain->SetText(text);
  const std::u16string expected = Expected(text);
  CHECK(window->reMain->Text() == expected);
  vcl::testing::Click(*window->butHighlight);
  CHECK(window->reMain->Text() == expected);
  CHECK(vcl::testing::ColourMap(*window->reMain) ==
        vcl::testing::ColourMapWithRed(expected, vcl::testing::IsAsciiLetter));
  return 0;
}
