#pragma once

// The encodings a text file may be read in, each written back in the same: UTF-8, UTF-16 with a
// byte order mark, and the Russian single-byte code pages.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// Bytes that the encoding cannot read, at an offset from the start of the file.
class DecodeError : public std::runtime_error {
 public:
  DecodeError(std::size_t offset, const std::string& what)
      : std::runtime_error(what), offset_(offset) {}
  std::size_t Offset() const { return offset_; }
  // Bytes read from the start of the chunk it was found in, for what a stream that cannot be
  // read again may be in instead: kept by the reader.
  std::string_view Bytes() const { return bytes_; }
  void Keep(std::string_view bytes) { bytes_ = bytes; }

 private:
  std::size_t offset_;
  std::string bytes_;
};

class Encoding {
 public:
  enum class Kind { Utf8, Utf16LE, Utf16BE, SingleByte };

  // utf-8, utf-16 (and utf-16le, utf-16be), cp1251, koi8-r, cp866, in any case and by their
  // usual other names (utf8, windows-1251, koi8, ibm866, 866...); none for another name.
  static std::optional<Encoding> Named(std::string_view name);
  // The name of the Russian single-byte code page (cp1251, koi8-r or cp866) that bytes read as
  // Russian text in, clearly more than in the others; none when none does.
  static std::optional<std::string_view> RussianCodePageOf(std::string_view bytes);
  static Encoding Utf8() { return Encoding(Kind::Utf8, nullptr); }

  // The encoding a file's first bytes announce with a byte order mark, when it is read as
  // Unicode: UTF-16 of either order; otherwise this one. The length of the mark, if any.
  // Without a mark, UTF-16 is told by its zero bytes (as Windows tools may write it).
  Encoding AsAnnounced(std::string_view start, std::size_t& markLength) const;
  // UTF-16 of the order that the zero bytes of a text's start tell; none when they tell none.
  static std::optional<Encoding> Utf16ByItsZeros(std::string_view start);
  bool IsUtf8() const { return kind_ == Kind::Utf8; }
  bool IsUtf16() const { return kind_ == Kind::Utf16LE || kind_ == Kind::Utf16BE; }

  // Writes the characters of bytes as UTF-16 to text, which has room for one unit a byte, adds
  // how many units it wrote to length, and returns how many bytes it read: all of them at the
  // end of the file, else up to the last whole character. offset is where bytes start in the
  // file, for the error.
  std::size_t Decode(std::string_view bytes, bool atEnd, std::size_t offset, char16_t* text,
                     std::size_t& length) const;
  // Decodes bytes that Validate has passed, all of them, without checking them again.
  void DecodeChecked(std::string_view bytes, char16_t* text, std::size_t& length) const;
  // Reads bytes as Decode does, only for what it cannot read.
  std::size_t Validate(std::string_view bytes, bool atEnd, std::size_t offset) const;
  // Where in bytes the character that starts unit `unit` of their text begins, going on from a
  // byte and unit known to start one.
  std::size_t ByteOfUnit(std::string_view bytes, std::size_t byte, std::size_t fromUnit,
                         std::size_t unit) const;
  bool CanHold(char16_t c) const;
  bool HoldsEveryCharacter() const { return kind_ != Kind::SingleByte; }
  // Throws std::runtime_error when the encoding has no bytes for a unit of text.
  std::string Encode(std::u16string_view text) const;
  // Where a line may end: the last line break of bytes, just after it; 0 when there is none.
  std::size_t AfterLastLineBreak(std::string_view bytes, bool atEnd) const;
  // Where a line too long to be read whole may be cut with no word cut in two: just after the
  // last character of bytes that ends a word, a space if there is one; 0 when none does.
  std::size_t AfterLastWordEnd(std::string_view bytes) const;

 private:
  Encoding(Kind kind, const char16_t* high) : kind_(kind), high_(high) {}
  std::size_t UnitBytes() const { return IsUtf16() ? 2 : 1; }
  char16_t UnitAt(std::string_view bytes, std::size_t i) const;
  // The UTF-16 unit at i, or the byte at i: enough to tell a line break or a space.
  char16_t ByteOrUnitAt(std::string_view bytes, std::size_t i) const;
  std::optional<char16_t> CharacterBefore(std::string_view bytes, std::size_t end,
                                          std::size_t& start) const;
  std::size_t AfterLast(std::string_view bytes, bool (*endsAt)(char16_t)) const;

  Kind kind_;
  const char16_t* high_;  // the characters of bytes 0x80-0xFF of a single-byte encoding
};

// Appends text, UTF-16, to bytes as UTF-8.
void AppendUtf8(std::u16string_view text, std::string& bytes);

}  // namespace cli
