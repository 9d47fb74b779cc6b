// The look-alike table against Unicode's confusables data, as ICU's spoof checker reads it.

#include <gtest/gtest.h>
#include <unicode/uspoof.h>

#include <memory>
#include <string>

#include "lookalike/Alphabets.h"

namespace lookalike {
namespace {

using SpoofChecker = std::unique_ptr<USpoofChecker, decltype(&uspoof_close)>;

std::u16string Skeleton(const USpoofChecker* checker, const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  char16_t buffer[32];
  const int32_t length = uspoof_getSkeleton(checker, 0, text.data(),
                                            static_cast<int32_t>(text.size()), buffer, 32, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return std::u16string(buffer, static_cast<std::size_t>(length));
}

// Every letter with a look-alike in another alphabet, over the whole plane, and every letter of
// the other scripts the table knows: each pair the table gives has one skeleton.
TEST(Confusables, EveryLookalikePairSharesItsSkeleton) {
  UErrorCode status = U_ZERO_ERROR;
  const SpoofChecker checker(uspoof_open(&status), &uspoof_close);
  ASSERT_TRUE(U_SUCCESS(status));
  int pairs = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    const char16_t letter = static_cast<char16_t>(c);
    if (!AlphabetOf(letter) && ClassOf(letter) != CharClass::ForeignLetter) continue;
    for (const Alphabet alphabet : {Alphabet::Cyrillic, Alphabet::Latin, Alphabet::Greek}) {
      if (AlphabetOf(letter) == alphabet) continue;
      const std::u16string lookalike(LookalikeIn(alphabet, letter));
      if (lookalike.empty()) continue;
      ++pairs;
      EXPECT_EQ(Skeleton(checker.get(), std::u16string(1, letter)),
                Skeleton(checker.get(), lookalike))
          << "U+" << std::hex << static_cast<int>(c);
    }
  }
  EXPECT_GT(pairs, 100);
}

// Each mathematical letter reads as the letter ICU takes it for.
TEST(Confusables, EveryMathematicalLetterSharesItsLettersSkeleton) {
  UErrorCode status = U_ZERO_ERROR;
  const SpoofChecker checker(uspoof_open(&status), &uspoof_close);
  ASSERT_TRUE(U_SUCCESS(status));
  int letters = 0;
  for (char16_t trail = 0xDC00; trail <= 0xDFFF; ++trail) {
    const std::u16string pair = {0xD835, trail};
    const std::u16string_view letter = MathematicalLetterAt(pair, 0);
    if (letter.empty()) continue;
    ++letters;
    EXPECT_EQ(Skeleton(checker.get(), pair), Skeleton(checker.get(), std::u16string(letter)))
        << "U+D835 U+" << std::hex << static_cast<int>(trail);
  }
  EXPECT_GT(letters, 900);
}

}  // namespace
}  // namespace lookalike
