#pragma once

// What keeps a word that mixes alphabets from being reported or changed: the words allowed, and
// the letters the file's encoding cannot hold.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "cli/Encoding.h"
#include "lookalike/Words.h"

namespace cli {

// Words never reported nor changed, as --allow and .lookalike.toml give them.
class AllowedWords {
 public:
  explicit AllowedWords(const std::vector<std::string>& words);
  void RemoveFrom(std::u16string_view text, std::vector<lookalike::MixedWord>& words) const;

 private:
  std::unordered_set<std::u16string> words_;
};

// The letters a word may be fixed to in a file of the encoding; none where it holds them all.
lookalike::CanHold HeldBy(const Encoding& encoding);

}  // namespace cli
