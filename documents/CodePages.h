#pragma once

// The single-byte code pages that RTF and HTML files are written in, by their Windows numbers,
// and the labels HTML gives encodings.

#include <optional>
#include <string>
#include <string_view>

namespace documents {

class CodePage {
 public:
  // None for a number this build has no table for (the East Asian double-byte pages among them).
  static std::optional<CodePage> Numbered(int number);

  int Number() const { return number_; }
  char16_t CharOf(unsigned char byte) const {
    return byte < 0x80 ? char16_t{byte} : (*upper_)[byte - 0x80];
  }
  std::optional<unsigned char> ByteOf(char16_t c) const;

 private:
  CodePage(int number, const char16_t (*upper)[128]) : number_(number), upper_(upper) {}
  int number_;
  const char16_t (*upper_)[128];
};

// An encoding as HTML names it in a <meta> or an XML declaration: Unicode, or a code page.
struct NamedEncoding {
  enum class Kind { Utf8, Utf16LE, Utf16BE, SingleByte };
  Kind kind = Kind::Utf8;
  std::optional<CodePage> codePage;  // for SingleByte
};

// Labels are matched without regard to case or surrounding spaces; none for an unknown one.
std::optional<NamedEncoding> EncodingLabelled(std::string_view label);

}  // namespace documents
