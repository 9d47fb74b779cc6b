/*
 * Cuts RTF bytes into tokens in one forward pass, without interpreting groups or control words,
 * except for \bin, whose data must be stepped over. Next picks the kind from the first byte and
 * hands backslashes to ReadControl, which passes words on to ReadWord. All of them advance the
 * shared position at_, and Next records it as the token's begin and end.
 */
#include "documents/RtfTokenizer.h"

#include <algorithm>
#include <climits>

namespace documents::rtf {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Tokenizer::Next(Token& token) {
  while (at_ < rtf_.size() && (rtf_[at_] == '\r' || rtf_[at_] == '\n')) ++at_;
  if (at_ >= rtf_.size()) return false;
  token = Token{};
  token.begin = at_;
  const char c = rtf_[at_];
  if (c == '{' || c == '}') {
    token.kind = c == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd;
    ++at_;
  } else if (c == '\\') {
    ReadControl(token);
  } else {
    token.kind = Token::Kind::Text;
    token.byte = static_cast<unsigned char>(c);
    ++at_;
  }
  token.end = at_;
  return true;
}

void Tokenizer::ReadControl(Token& token) {
  ++at_;
  // A backslash as the last byte gives a symbol with an empty word.
  if (at_ >= rtf_.size()) {
    token.kind = Token::Kind::ControlSymbol;
    return;
  }
  if (IsLetter(rtf_[at_])) {
    ReadWord(token);
    return;
  }
  // Without two hex digits after it, \' is an ordinary symbol and the bytes behind it become text.
  const bool hex = rtf_[at_] == '\'' && at_ + 2 < rtf_.size() && HexValue(rtf_[at_ + 1]) >= 0 &&
                   HexValue(rtf_[at_ + 2]) >= 0;
  if (hex) {
    token.kind = Token::Kind::Hex;
    token.byte = static_cast<unsigned char>(HexValue(rtf_[at_ + 1]) * 16 + HexValue(rtf_[at_ + 2]));
    at_ += 3;
    return;
  }
  token.kind = Token::Kind::ControlSymbol;
  token.word = rtf_.substr(at_, 1);
  ++at_;
}

void Tokenizer::ReadWord(Token& token) {
  const std::size_t start = at_;
  while (at_ < rtf_.size() && IsLetter(rtf_[at_])) ++at_;
  token.kind = Token::Kind::ControlWord;
  token.word = rtf_.substr(start, at_ - start);
  token.parameter = ReadParameter(token.hasParameter);
  // Just one space belongs to the word; a second one is text.
  if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;
  if (token.word == "bin" && token.hasParameter && token.parameter > 0) {
    token.kind = Token::Kind::Binary;
    // Cut to the bytes that remain, so a count that is too large ends at the end of input.
    at_ += std::min<std::size_t>(static_cast<std::size_t>(token.parameter), rtf_.size() - at_);
  }
}

int Tokenizer::ReadParameter(bool& has) {
  // A minus without a digit after it is left as text.
  const bool negative = at_ + 1 < rtf_.size() && rtf_[at_] == '-' && IsDigit(rtf_[at_ + 1]);
  if (negative) ++at_;
  long long value = 0;
  has = false;
  while (at_ < rtf_.size() && IsDigit(rtf_[at_])) {
    has = true;
    // Capped at each digit, so long numbers cannot overflow.
    value = std::min<long long>(value * 10 + (rtf_[at_] - '0'), INT_MAX);
    ++at_;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace documents::rtf
