#pragma once

// The tokens of an RTF file: groups, control words and symbols, \'xx bytes and text bytes, each
// with the bytes it was read from.

#include <cstddef>
#include <string_view>

namespace documents::rtf {

struct Token {
  enum class Kind {
    GroupStart,
    GroupEnd,
    ControlWord,    // \word or \wordN, with the space that ends it, if any
    ControlSymbol,  // \ and one character that is no letter
    Hex,            // \'xx
    Text,           // one byte of text
    Binary,         // \binN and the N bytes after it
  };
  Kind kind = Kind::Text;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string_view word;  // the control word's letters; the symbol's character
  bool hasParameter = false;
  int parameter = 0;
  unsigned char byte = 0;  // of Hex and Text
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view rtf) : rtf_(rtf) {}
  // The next token; false at the end. Line breaks between tokens are no text in RTF: skipped.
  bool Next(Token& token);

 private:
  void ReadControl(Token& token);
  void ReadWord(Token& token);
  int ReadParameter(bool& has);

  std::string_view rtf_;
  std::size_t at_ = 0;
};

}  // namespace documents::rtf
