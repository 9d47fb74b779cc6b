/*
 * Turns the word logic's findings into document changes and loads fixture files whole for the
 * format tests.
 */
#include "documents/DocumentTesting.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "lookalike/Words.h"

namespace documents::testing {

std::vector<Change> FixesOf(std::u16string_view text) {
  std::vector<Change> changes;
  for (const lookalike::MixedWord& word : lookalike::FindMixedWords(text)) {
    for (const lookalike::LetterChange& letter : word.letters) {
      // A letter without a replacement is skipped, as an empty one would delete it from the text.
      if (!letter.replacement.empty())
        changes.push_back({letter.position, letter.length, letter.replacement});
    }
  }
  return changes;
}

std::string Fixed(const Document& document) { return document.Changed(FixesOf(document.Text())); }

std::string Fixture(const std::string& name) {
  const std::string path = std::string(LOOKALIKE_DOCUMENT_FIXTURES) + "/" + name;
  std::ifstream file(path, std::ios::binary);
  // Throwing stops a test here instead of letting it go on with empty bytes.
  if (!file) throw std::runtime_error("no fixture " + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace documents::testing
