#pragma once

// The words of one chunk of a file that mix alphabets, found on a worker while the chunks
// before it are reported.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cli/ChunkText.h"
#include "cli/Encoding.h"
#include "cli/Finding.h"
#include "cli/WordRules.h"
#include "lookalike/Words.h"

namespace cli {

// Each word's finding, but for its file, line and column, and where the word starts in the units
// that lines and columns are counted in: the chunk's bytes in UTF-8, else its text. One is used
// for chunk after chunk, so that its memory is not asked of the system again each time.
class CheckedChunk {
 public:
  // Chunks of a file taken one after the other are checked as one.
  void Take(std::string_view bytes) {
    if (bytes_.data() != owned_.data()) owned_.assign(bytes_);
    owned_.append(bytes);
    bytes_ = owned_;
  }
  // The bytes to check, in place of any taken: they must outlive the findings.
  void Use(std::string_view bytes) {
    owned_.clear();
    bytes_ = bytes;
  }
  // Bytes in a buffer of their own, which the chunk keeps, in place of any taken.
  void Adopt(std::unique_ptr<char[]> buffer, std::string_view bytes) {
    buffer_ = std::move(buffer);
    Use(bytes);
  }
  // The buffer adopted, for another chunk's bytes.
  std::unique_ptr<char[]> GiveBuffer() { return std::move(buffer_); }
  void Empty() { Use({}); }
  // The bytes it views copied into its own storage, where no other program can change them.
  void Keep() {
    if (bytes_.data() == owned_.data()) return;
    owned_.assign(bytes_);
    bytes_ = owned_;
  }
  std::size_t Size() const { return bytes_.size(); }

  // fenceBefore: where the chunks before it leave a Markdown code block, as far as known; a
  // chunk checked with the wrong one is checked again once the one before is done.
  void Check(const Encoding& encoding, const AllowedWords& allowed,
             lookalike::CodeFence fenceBefore = {});
  lookalike::CodeFence FenceBefore() const { return fenceBefore_; }
  lookalike::CodeFence FenceAfter() const { return fenceAfter_; }

  template <class Unit>
  std::basic_string_view<Unit> Units() const {
    if constexpr (std::is_same_v<Unit, char>) {
      return bytes_;
    } else {
      return chunk_.Text();
    }
  }
  const std::vector<Finding>& Findings() const { return findings_; }
  std::size_t StartOf(std::size_t word) const { return stored_[word].start; }

 private:
  // Where a word's texts lie in text_, and where its letters end in storedLetters_.
  struct StoredWord {
    std::size_t start;
    std::size_t wordBegin;
    std::size_t wordEnd;
    std::size_t suggestionEnd;
    std::size_t lettersEnd;
    std::optional<lookalike::Alphabet> alphabet;
  };
  struct StoredLetter {
    std::size_t begin;
    std::size_t end;
    std::optional<lookalike::Alphabet> alphabet;
  };

  void StoreWords(bool startsInBytes);
  void ViewStoredWords();

  std::string owned_;
  std::unique_ptr<char[]> buffer_;
  std::string_view bytes_;
  ChunkText chunk_;
  std::vector<lookalike::MixedWord> words_;
  lookalike::CodeFence fenceBefore_;
  lookalike::CodeFence fenceAfter_;
  std::string text_;
  std::vector<StoredWord> stored_;
  std::vector<StoredLetter> storedLetters_;
  std::vector<FoundLetter> letters_;
  std::vector<Finding> findings_;
};

}  // namespace cli
