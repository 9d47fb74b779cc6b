#include "cli/Encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "cli/Messages.h"
#include "cli/Utf8Prefix.h"
#include "lookalike/Alphabets.h"

namespace cli {
namespace {

using HighHalf = std::array<char16_t, 128>;

const HighHalf& Windows1251() {
  static const HighHalf table = [] {
    HighHalf high;
    for (std::size_t i = 0; i < high.size(); ++i) {
      high[i] = lookalike::FromWindows1251(static_cast<unsigned char>(0x80 + i));
    }
    return high;
  }();
  return table;
}

constexpr HighHalf kKoi8R = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580,
    0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451,
    0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569,
    0x256A, 0x256B, 0x256C, 0x00A9, 0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441,
    0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

constexpr HighHalf kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

constexpr char16_t kUnmapped = 0xFFFD;

std::string Hex(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none, and the
// bounds its second byte must keep to, so that no overlong form, surrogate or code point past
// U+10FFFF passes.
struct Utf8Lead {
  std::size_t length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

Utf8Lead LeadOf(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// How many of eight bytes, read from a character's start, are ASCII and whole two-byte
// sequences: 8, 7 when the last one starts a sequence, else 0 (a longer sequence, an overlong
// one, or a stray continuation byte). Each byte's top bits are tested at once, as in "Bit
// Twiddling Hacks": a lead byte is 11xxxxxx, a continuation 10xxxxxx.
std::size_t WholeTwoByteText(std::uint64_t eight) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t bit7 = eight & kHighBits;
  const std::uint64_t bit6 = (eight << 1) & kHighBits;
  const std::uint64_t bit5 = (eight << 2) & kHighBits;
  const std::uint64_t lead = bit7 & bit6;
  const std::uint64_t continuation = bit7 & ~bit6;
  if ((lead & bit5) != 0) return 0;  // a lead byte of three or four
  if (continuation != (lead << 8)) return 0;
  const std::uint64_t overlong = (eight & 0xFEFEFEFEFEFEFEFEu) ^ 0xC0C0C0C0C0C0C0C0u;
  if (((overlong - kOnes) & ~overlong & kHighBits) != 0) return 0;  // C0 or C1
  return (lead >> 63) != 0 ? 7 : 8;
}

// Decodes bytes that WholeTwoByteText passed without a branch on each: a byte gives a unit
// unless it continues a sequence, and that unit is the byte itself or the pair it leads.
char16_t* DecodeTwoByteText(const unsigned char* b, std::size_t count, char16_t* out) {
  for (std::size_t k = 0; k < count; ++k) {
    const unsigned byte = b[k];
    const unsigned next = k + 1 < count ? b[k + 1] : 0;
    const unsigned leadMask = 0u - static_cast<unsigned>(byte >= 0xC0);
    const unsigned pair = ((byte & 0x1Fu) << 6) | (next & 0x3Fu);
    *out = static_cast<char16_t>((pair & leadMask) | (byte & ~leadMask));
    out += static_cast<std::size_t>((byte & 0xC0) != 0x80);
  }
  return out;
}

// Whether a byte cannot stand after the one before it in text of ASCII and two-byte sequences:
// a lead byte of a longer sequence, of an overlong one (C0, C1), or a continuation byte that
// does not follow a lead, or a byte that is none where one should. A byte wide throughout, so
// that the compiler tests sixteen at once.
std::uint8_t BreaksTwoByteText(std::uint8_t byte, std::uint8_t before) {
  const auto is = [](bool condition) { return static_cast<std::uint8_t>(condition); };
  const std::uint8_t continuation = is((byte & 0xC0) == 0x80);
  const std::uint8_t afterLead = is((before & 0xE0) == 0xC0);
  return is(byte >= 0xE0) | is((byte & 0xFE) == 0xC0) | (continuation ^ afterLead);
}

constexpr std::size_t kTwoByteBlock = 32;

// How many bytes from a character's start, a block or one more, are ASCII and whole two-byte
// sequences, ending at a character's end; 0 when a block and one more bytes are not all such.
std::size_t WholeTwoByteBlock(const unsigned char* b) {
  std::uint8_t broken = BreaksTwoByteText(b[0], 0);
  for (std::size_t k = 1; k <= kTwoByteBlock; ++k) broken |= BreaksTwoByteText(b[k], b[k - 1]);
  if (broken != 0) return 0;
  return kTwoByteBlock + static_cast<std::size_t>((b[kTwoByteBlock] & 0xC0) == 0x80);
}

// Runs over every byte of a file, a block at a time where they are ASCII and the two-byte
// sequences of Cyrillic, Greek and Latin-1, else eight at a time where they can. Without
// Write, it only checks the bytes.
template <bool Write>
std::size_t ReadUtf8(std::string_view bytes, bool atEnd, std::size_t offset, char16_t*& out) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  const auto put = [&](char32_t c) {
    if constexpr (Write) *out++ = static_cast<char16_t>(c);
  };
  const auto invalid = [&] {
    return DecodeError(offset + i, std::string(Tr("invalid UTF-8 sequence")));
  };
  while (i < n) {
    if (i + kTwoByteBlock < n) {
      if (const std::size_t whole = WholeTwoByteBlock(b + i)) {
        if constexpr (Write) out = DecodeTwoByteText(b + i, whole, out);
        i += whole;
        continue;
      }
    }
    if (i + 8 <= n) {
      std::uint64_t eight;
      std::memcpy(&eight, b + i, 8);
      if ((eight & kHighBits) == 0) {
        if constexpr (Write) {
          for (std::size_t k = 0; k < 8; ++k) out[k] = b[i + k];
          out += 8;
        }
        i += 8;
        continue;
      }
      if (const std::size_t whole = WholeTwoByteText(eight)) {
        if constexpr (Write) out = DecodeTwoByteText(b + i, whole, out);
        i += whole;
        continue;
      }
    }
    const unsigned char lead = b[i];
    if (lead < 0x80) {
      put(lead);
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < n && (b[i + 1] & 0xC0) == 0x80) {
      put(((lead & 0x1Fu) << 6) | (b[i + 1] & 0x3Fu));
      i += 2;
      continue;
    }
    const Utf8Lead seq = LeadOf(lead);
    if (seq.length == 0) throw invalid();
    if (i + seq.length > n) {
      // A character cut by the end of the bytes read so far: whole or not, the next read says.
      for (std::size_t k = i + 1; k < n; ++k) {
        if ((b[k] & 0xC0) != 0x80 ||
            (k == i + 1 && (b[k] < seq.secondLow || b[k] > seq.secondHigh))) {
          throw invalid();
        }
      }
      if (atEnd) throw invalid();
      break;
    }
    if (b[i + 1] < seq.secondLow || b[i + 1] > seq.secondHigh) throw invalid();
    char32_t c = lead & (0x7F >> seq.length);
    for (std::size_t k = 1; k < seq.length; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) throw invalid();
      c = (c << 6) | (b[i + k] & 0x3F);
    }
    if (c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10));
      put(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      put(c);
    }
    i += seq.length;
  }
  return i;
}

// Decodes UTF-8 that is known to be valid, a character at a time: Russian text changes between
// ASCII and two-byte letters about once a word, which the branches predict well enough.
char16_t* DecodeValidUtf8(const unsigned char* b, std::size_t n, char16_t* out) {
  std::size_t i = 0;
  while (i < n) {
    const char32_t lead = b[i];
    if (lead < 0x80) {
      *out++ = static_cast<char16_t>(lead);
      i += 1;
    } else if (lead < 0xE0) {
      *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (b[i + 1] & 0x3Fu));
      i += 2;
    } else if (lead < 0xF0) {
      *out++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((b[i + 1] & 0x3Fu) << 6) |
                                     (b[i + 2] & 0x3Fu));
      i += 3;
    } else {
      const char32_t c = (((lead & 0x07) << 18) | ((b[i + 1] & 0x3Fu) << 12) |
                          ((b[i + 2] & 0x3Fu) << 6) | (b[i + 3] & 0x3Fu)) -
                         0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
      i += 4;
    }
  }
  return out;
}

// Writes a character as UTF-8 at out; returns the end of what it wrote.
char* PutUtf8(char32_t c, char* out) {
  const auto put = [&out](char32_t byte) { *out++ = static_cast<char>(byte); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

// Each encoding by the names it goes by, lower-case: the usual ones of iconv, of the web and
// of Windows.
struct NamedEncoding {
  std::initializer_list<std::string_view> aliases;
  Encoding::Kind kind;
  const char16_t* (*high)();
};

constexpr const char16_t* NoTable() { return nullptr; }

const NamedEncoding kNames[] = {
    {{"utf-8", "utf8"}, Encoding::Kind::Utf8, NoTable},
    {{"utf-16", "utf16", "utf-16le", "utf16le"}, Encoding::Kind::Utf16LE, NoTable},
    {{"utf-16be", "utf16be"}, Encoding::Kind::Utf16BE, NoTable},
    {{"cp1251", "windows-1251", "win-1251", "win1251", "1251", "x-cp1251"},
     Encoding::Kind::SingleByte,
     [] { return Windows1251().data(); }},
    {{"koi8-r", "koi8r", "koi8", "cskoi8r"},
     Encoding::Kind::SingleByte,
     [] { return kKoi8R.data(); }},
    {{"cp866", "ibm866", "ibm-866", "866", "dos-866", "csibm866"},
     Encoding::Kind::SingleByte,
     [] { return kCp866.data(); }},
};

// The Russian code pages a file that is not UTF-8 may be in, by the name --encoding takes.
struct CodePage {
  std::string_view name;
  const char16_t* (*high)();
};

const CodePage kRussianCodePages[] = {
    {"cp1251", [] { return Windows1251().data(); }},
    {"koi8-r", [] { return kKoi8R.data(); }},
    {"cp866", [] { return kCp866.data(); }},
};

// In Russian prose the ten most frequent letters, «о е а и н т с р в л», are about half of all
// letters; read in the wrong code page, the same bytes give mostly capitals, rare letters or
// box drawing.
constexpr double kLeastFrequentLetterShare = 0.3;

bool IsFrequentRussianLetter(char16_t c) {
  return std::u16string_view(u"оеаинтсрвл").find(c) != std::u16string_view::npos;
}

// Of the bytes past ASCII, the share that the code page reads as one of those letters.
double FrequentLetterShare(std::string_view bytes, const char16_t* high) {
  std::size_t highBytes = 0;
  std::size_t frequent = 0;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) continue;
    ++highBytes;
    frequent += static_cast<std::size_t>(IsFrequentRussianLetter(high[value - 0x80]));
  }
  return highBytes == 0 ? 0 : static_cast<double>(frequent) / static_cast<double>(highBytes);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<Encoding> Encoding::Named(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  for (const NamedEncoding& known : kNames) {
    for (const std::string_view alias : known.aliases) {
      if (lower == alias) return Encoding(known.kind, known.high());
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> Encoding::RussianCodePageOf(std::string_view bytes) {
  std::string_view best;
  double bestShare = 0;
  double secondShare = 0;
  for (const CodePage& page : kRussianCodePages) {
    const double share = FrequentLetterShare(bytes, page.high());
    if (share > bestShare) {
      secondShare = bestShare;
      bestShare = share;
      best = page.name;
    } else {
      secondShare = std::max(secondShare, share);
    }
  }
  if (bestShare < kLeastFrequentLetterShare || bestShare < 1.5 * secondShare) return std::nullopt;
  return best;
}

Encoding Encoding::AsAnnounced(std::string_view start, std::size_t& markLength) const {
  markLength = 0;
  if (kind_ == Kind::SingleByte) return *this;
  if (start.starts_with("\xFF\xFE")) {
    markLength = 2;
    return Encoding(Kind::Utf16LE, nullptr);
  }
  if (start.starts_with("\xFE\xFF")) {
    markLength = 2;
    return Encoding(Kind::Utf16BE, nullptr);
  }
  if (!IsUtf16() && start.starts_with("\xEF\xBB\xBF")) {
    markLength = 3;
    return *this;
  }
  if (const std::optional<Encoding> utf16 = Utf16ByItsZeros(start)) return *utf16;
  if (IsUtf16()) throw DecodeError(0, std::string(Tr("UTF-16 without a byte order mark")));
  return *this;
}

// Spaces, digits and line breaks are in every text; in UTF-16 each has a zero byte, on the
// same side of every unit. Binary data has its zeros on both sides.
std::optional<Encoding> Encoding::Utf16ByItsZeros(std::string_view start) {
  // Most text has no zero byte at all, which a search for one tells fastest.
  if (start.find('\0') == std::string_view::npos) return std::nullopt;
  const std::size_t units = start.size() / 2;
  std::size_t zerosFirst = 0;
  std::size_t zerosSecond = 0;
  for (std::size_t unit = 0; unit < units; ++unit) {
    zerosFirst += start[2 * unit] == '\0';
    zerosSecond += start[2 * unit + 1] == '\0';
  }
  const auto mostlyOn = [units](std::size_t side, std::size_t other) {
    return side >= 2 && side * 8 >= units && other * 16 <= side;
  };
  if (mostlyOn(zerosSecond, zerosFirst)) return Encoding(Kind::Utf16LE, nullptr);
  if (mostlyOn(zerosFirst, zerosSecond)) return Encoding(Kind::Utf16BE, nullptr);
  return std::nullopt;
}

char16_t Encoding::UnitAt(std::string_view bytes, std::size_t i) const {
  const auto first = static_cast<unsigned char>(bytes[i]);
  const auto second = static_cast<unsigned char>(bytes[i + 1]);
  return static_cast<char16_t>(kind_ == Kind::Utf16LE ? first | (second << 8)
                                                      : (first << 8) | second);
}

char16_t Encoding::ByteOrUnitAt(std::string_view bytes, std::size_t i) const {
  return IsUtf16() ? UnitAt(bytes, i) : static_cast<unsigned char>(bytes[i]);
}

std::size_t Encoding::Decode(std::string_view bytes, bool atEnd, std::size_t offset, char16_t* text,
                             std::size_t& length) const {
  switch (kind_) {
    case Kind::Utf8: {
      char16_t* out = text + length;
      const std::size_t read = ReadUtf8<true>(bytes, atEnd, offset, out);
      length = static_cast<std::size_t>(out - text);
      return read;
    }
    case Kind::SingleByte:
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const char16_t c = byte < 0x80 ? byte : high_[byte - 0x80];
        if (c == kUnmapped) {
          throw DecodeError(offset + i, Filled(Tr("byte {} is not in the encoding"), {Hex(byte)}));
        }
        text[length++] = c;
      }
      return bytes.size();
    case Kind::Utf16LE:
    case Kind::Utf16BE:
      break;
  }
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = UnitAt(bytes, i);
    if (IsHighSurrogate(unit)) {
      if (i + 3 >= bytes.size()) break;
      if (!IsLowSurrogate(UnitAt(bytes, i + 2))) {
        throw DecodeError(offset + i, std::string(Tr("invalid UTF-16 sequence")));
      }
      text[length++] = unit;
      i += 2;
      text[length++] = UnitAt(bytes, i);
    } else if (IsLowSurrogate(unit)) {
      throw DecodeError(offset + i, std::string(Tr("invalid UTF-16 sequence")));
    } else {
      text[length++] = unit;
    }
  }
  if (atEnd && i < bytes.size())
    throw DecodeError(offset + i, std::string(Tr("invalid UTF-16 sequence")));
  return i;
}

void Encoding::DecodeChecked(std::string_view bytes, char16_t* text, std::size_t& length) const {
  if (kind_ != Kind::Utf8) {
    Decode(bytes, true, 0, text, length);
    return;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  length = static_cast<std::size_t>(DecodeValidUtf8(b, bytes.size(), text + length) - text);
}

std::size_t Encoding::Validate(std::string_view bytes, bool atEnd, std::size_t offset) const {
  if (kind_ == Kind::Utf8) {
    char16_t* nowhere = nullptr;
    const std::size_t proven = ValidUtf8Prefix(bytes);
    return proven + ReadUtf8<false>(bytes.substr(proven), atEnd, offset + proven, nowhere);
  }
  std::u16string scratch(bytes.size(), u'\0');
  std::size_t length = 0;
  return Decode(bytes, atEnd, offset, scratch.data(), length);
}

std::size_t Encoding::ByteOfUnit(std::string_view bytes, std::size_t byte, std::size_t fromUnit,
                                 std::size_t unit) const {
  switch (kind_) {
    case Kind::SingleByte:
      return byte + (unit - fromUnit);
    case Kind::Utf16LE:
    case Kind::Utf16BE:
      return byte + 2 * (unit - fromUnit);
    case Kind::Utf8:
      break;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = fromUnit; at < unit;) {
    const unsigned char lead = b[byte];
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    byte += length;
    at += length == 4 ? 2 : 1;
  }
  return byte;
}

bool Encoding::CanHold(char16_t c) const {
  return HoldsEveryCharacter() || c < 0x80 || std::find(high_, high_ + 128, c) != high_ + 128;
}

std::string Encoding::Encode(std::u16string_view text) const {
  std::string bytes;
  if (kind_ == Kind::Utf8) {
    AppendUtf8(text, bytes);
    return bytes;
  }
  for (const char16_t unit : text) {
    switch (kind_) {
      case Kind::Utf8:
        break;
      case Kind::Utf16LE:
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
        break;
      case Kind::Utf16BE:
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
        break;
      case Kind::SingleByte: {
        if (unit < 0x80) {
          bytes += static_cast<char>(unit);
          break;
        }
        const char16_t* found = std::find(high_, high_ + 128, unit);
        if (found == high_ + 128)
          throw std::runtime_error(
              std::string(Tr("a character that the file's encoding does not hold")));
        bytes += static_cast<char>(0x80 + (found - high_));
        break;
      }
    }
  }
  return bytes;
}

// A CR at the very end may be the first half of a CR LF: that line ends with the next read.
std::size_t Encoding::AfterLastLineBreak(std::string_view bytes, bool atEnd) const {
  const std::size_t unit = UnitBytes();
  std::size_t end = bytes.size() - bytes.size() % unit;
  if (!atEnd && end >= unit && ByteOrUnitAt(bytes, end - unit) == u'\r') end -= unit;
  for (std::size_t i = end; i >= unit; i -= unit) {
    const char16_t c = ByteOrUnitAt(bytes, i - unit);
    if (c == u'\n' || c == u'\r') return i;
  }
  return 0;
}

// The character that ends just before `end`, or none for a partial or broken one; a
// character outside the Basic Multilingual Plane stands as its lead surrogate, which tells a
// word's letter (a mathematical one) from a separator (an emoji). Its start goes to `start`.
std::optional<char16_t> Encoding::CharacterBefore(std::string_view bytes, std::size_t end,
                                                  std::size_t& start) const {
  switch (kind_) {
    case Kind::SingleByte: {
      start = end - 1;
      const auto byte = static_cast<unsigned char>(bytes[start]);
      return byte < 0x80 ? byte : high_[byte - 0x80];
    }
    case Kind::Utf16LE:
    case Kind::Utf16BE: {
      start = end - 2;
      const char16_t unit = UnitAt(bytes, start);
      if (IsHighSurrogate(unit)) return std::nullopt;
      if (!IsLowSurrogate(unit)) return unit;
      if (start < 2 || !IsHighSurrogate(UnitAt(bytes, start - 2))) return std::nullopt;
      start -= 2;
      return UnitAt(bytes, start);
    }
    case Kind::Utf8:
      break;
  }
  start = end - 1;
  while (start > 0 && end - start < 4 &&
         (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) {
    --start;
  }
  const auto lead = static_cast<unsigned char>(bytes[start]);
  if (lead < 0x80) return lead;
  const std::size_t length = end - start;
  if (LeadOf(lead).length != length) return std::nullopt;
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t i = start + 1; i < end; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
  }
  if (code >= 0x10000) return static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
  return static_cast<char16_t>(code);
}

std::size_t Encoding::AfterLast(std::string_view bytes, bool (*endsAt)(char16_t)) const {
  std::size_t end = bytes.size() - bytes.size() % UnitBytes();
  while (end > 0) {
    std::size_t start = 0;
    const std::optional<char16_t> c = CharacterBefore(bytes, end, start);
    if (c && endsAt(*c)) return end;
    end = start;
  }
  return 0;
}

// A space first: a cut there keeps together more of what a word's neighbours decide, such as
// the degree sign of «°С».
std::size_t Encoding::AfterLastWordEnd(std::string_view bytes) const {
  const std::size_t space = AfterLast(bytes, [](char16_t c) { return c == u' '; });
  if (space > 0) return space;
  return AfterLast(bytes, [](char16_t c) {
    const lookalike::CharClass type = lookalike::ClassOf(c);
    return type == lookalike::CharClass::Separator || type == lookalike::CharClass::LineBreak;
  });
}

// Written in place, in room for the longest it can be: three bytes a unit.
void AppendUtf8(std::u16string_view text, std::string& bytes) {
  const std::size_t start = bytes.size();
  bytes.resize(start + 3 * text.size());
  char* out = bytes.data() + start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      out = PutUtf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[++i]} - 0xDC00),
                    out);
    } else {
      out = PutUtf8(unit, out);
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

}  // namespace cli
