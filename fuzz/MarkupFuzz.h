#pragma once

// What holds for every document a reader reads, of any format that can be written back: the
// fix's output reads again, as the fix of the text; a changed letter reads back as that letter;
// no change, no byte changed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "documents/Document.h"
#include "documents/DocumentTesting.h"
#include "lookalike/Alphabets.h"
#include "lookalike/Words.h"

namespace fuzz {

#define CHECK(condition) \
  if (!(condition)) __builtin_trap()

// The letter a change puts where one of the other alphabet was.
inline char16_t OtherLetter(char16_t c) {
  return lookalike::AlphabetOf(c) == lookalike::Alphabet::Cyrillic ? u'o' : u'о';
}

inline void CheckDocument(documents::Format format, const std::string& bytes, std::size_t pick) {
  std::unique_ptr<documents::Document> document;
  try {
    document = documents::Read(format, bytes);
  } catch (const documents::DocumentError&) {
    return;
  }
  const std::u16string text(document->Text());
  CHECK(document->Changed({}) == bytes);

  try {
    const std::string fixed = document->Changed(documents::testing::FixesOf(text));
    const std::unique_ptr<documents::Document> again = documents::Read(format, fixed);
    CHECK(again->Text() == lookalike::FixMixedWords(text));
  } catch (const documents::DocumentError&) {
    // A letter that the markup around it cannot take.
  }

  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lookalike::AlphabetOf(text[i])) letters.push_back(i);
  }
  if (letters.empty()) return;
  const std::size_t position = letters[pick % letters.size()];
  const std::u16string replacement(1, OtherLetter(text[position]));
  std::string changed;
  try {
    changed = document->Changed({{position, 1, replacement}});
  } catch (const documents::DocumentError&) {
    return;
  }
  std::u16string expected = text;
  expected.replace(position, 1, replacement);
  CHECK(documents::Read(format, changed)->Text() == expected);
}

inline std::size_t PickOf(const std::uint8_t* data, std::size_t size) {
  std::size_t pick = 0;
  for (std::size_t i = 0; i < size && i < 4; ++i) pick = pick * 256 + data[i];
  return pick;
}

}  // namespace fuzz
