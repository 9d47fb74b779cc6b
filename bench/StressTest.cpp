// Checks too slow for the unit suite, run by `make stress` in both test builds: the window with a
// whole library in it. `make stress` also pastes 50 MB into the real program (ui/e2e), in the
// Release build, and checks that the window answers and the count follows, not the count.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "ui/FMain.h"
#include "vcl/testing/Testing.h"

namespace {

namespace user = vcl::testing;
using vcl::String;

// The caption's number, whatever words stand before it.
String CountShown(const TfrmMain& form) {
  const String caption = form.labLatCount->Caption();
  return caption.substr(caption.rfind(u' ') + 1);
}

String Digits(std::size_t n) {
  const std::string digits = std::to_string(n);
  return String(digits.begin(), digits.end());
}

// 50 MB at once: counted right, and the window still answers the next keystroke.
TEST(Stress, AFiftyMegabytePasteIsCountedAndTheWindowAnswers) {
  const std::unique_ptr<TfrmMain> form = vcl::LoadForm<TfrmMain>();
  user::Activate(*form);
  const String line =
      u"Съешь же ещё этих мягких французских булок, да выпей же чаю. Quick fox!\r\n";
  String text;
  text.reserve(50'000'000 + line.size());
  while (text.size() < 50'000'000) text += line;
  const std::size_t lines = text.size() / line.size();
  user::PasteText(*form->reMain, text);
  EXPECT_EQ(CountShown(*form), Digits(8 * lines));
  user::PressKeys(*form->reMain, "Ctrl+End");
  user::Type(*form->reMain, u"z");
  EXPECT_EQ(CountShown(*form), Digits(8 * lines + 1));
}

}  // namespace
