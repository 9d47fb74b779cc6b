/*
 * Holds allowed words as UTF-16 to drop the mixed words equal to one of them, and turns an
 * encoding into a test of single letters.
 */
#include "cli/WordRules.h"

namespace cli {

AllowedWords::AllowedWords(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // UTF-8 never decodes to more UTF-16 units than it has bytes: «да» is 4 bytes and 2 units.
    std::u16string text(word.size(), u'\0');
    std::size_t length = 0;
    Encoding::Utf8().Decode(word, true, 0, text.data(), length);
    text.resize(length);
    words_.insert(std::move(text));
  }
}

void AllowedWords::RemoveFrom(std::u16string_view text,
                              std::vector<lookalike::MixedWord>& words) const {
  if (words_.empty()) return;
  std::erase_if(words, [&](const lookalike::MixedWord& word) {
    return words_.contains(std::u16string(text.substr(word.start, word.length)));
  });
}

lookalike::CanHold HeldBy(const Encoding& encoding) {
  if (encoding.HoldsEveryCharacter()) return {};
  // Keeps a reference, so the encoding must outlive the returned function.
  return [&encoding](char16_t c) { return encoding.CanHold(c); };
}

}  // namespace cli
