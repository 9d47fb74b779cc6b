// The scanners on vectors against the byte-by-byte code they stand in for, on every vector
// extension the CPU has.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cli/Encoding.h"
#include "cli/LinesThatMayMix.h"
#include "cli/Utf8Prefix.h"
#include "cli/Vectors.h"

namespace {

constexpr cli::Vectors kEveryVectors[] = {cli::Vectors::Avx2, cli::Vectors::Sse4,
                                          cli::Vectors::Ssse3, cli::Vectors::None};

const char* NameOf(cli::Vectors vectors) {
  switch (vectors) {
    case cli::Vectors::Avx2:
      return "AVX2";
    case cli::Vectors::Sse4:
      return "SSE4";
    case cli::Vectors::Ssse3:
      return "SSSE3";
    case cli::Vectors::None:
      break;
  }
  return "none";
}

using lookalike::ByteSpan;

// A copy that ends where the text does, so that the sanitizers see a vector read past it.
std::unique_ptr<char[]> ExactCopy(std::string_view text) {
  std::unique_ptr<char[]> copy(new char[text.size()]);
  std::copy(text.begin(), text.end(), copy.get());
  return copy;
}

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Every line handed out from the start of the text on, each asked for from the end of the last,
// as ChunkText asks; as begin and end pairs.
template <typename Next>
std::vector<std::pair<std::size_t, std::size_t>> Lines(std::string_view text, Next next) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t from = 0;
  while (const std::optional<ByteSpan> line = next(text, from)) {
    lines.emplace_back(line->begin, line->end);
    from = line->end;
  }
  return lines;
}

void ExpectSameLinesOnEveryExtension(std::string_view original) {
  const std::unique_ptr<char[]> copy = ExactCopy(original);
  const std::string_view text(copy.get(), original.size());
  const auto expected = Lines(text, lookalike::NextLineThatMayMix);
  for (const cli::Vectors vectors : kEveryVectors) {
    cli::UseVectors(vectors);
    EXPECT_EQ(Lines(text, cli::NextLineThatMayMix), expected)
        << NameOf(vectors) << " on «" << text << "»";
  }
  cli::UseVectors(cli::Vectors::Avx2);
}

// Mostly Russian prose, with every kind of character that the two tests tell apart: letters of
// both alphabets and Greek, the punctuation passed over by its second and third bytes and its
// neighbours in the same rows, zero-width characters, the degree sign, line breaks of both
// kinds, and characters past the BMP.
std::string RandomText(std::mt19937& random, std::size_t characters) {
  static const std::u32string kRare =
      U"aZ09.,;- \t\r\n\u00AA\u00AB\u00BA\u00BB\u00A0\u00B0\u00C0\u00BF\u00E9\u0100\u03B1\u03BF"
      U"\u0400\u0410\u044F\u0456\u0480\u04C0\u052F\u0530\u2000\u200A\u200B\u200D\u200E\u2013"
      U"\u2014\u201C\u2026\u203F\u2040\u2060\u2070\u2116\u00C2\u00E2\u20AC\uFF41\U0001F600"
      U"\U00010400";
  static const std::u32string kProse = U"оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъё ,.\n";
  std::string text;
  std::uniform_int_distribution<int> percent(0, 99);
  for (std::size_t i = 0; i < characters; ++i) {
    const std::u32string& pool = percent(random) < 4 ? kRare : kProse;
    AppendUtf8(text, pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)]);
  }
  return text;
}

TEST(LinesThatMayMix, SameLinesAsTheWordRulesOnEdgeTexts) {
  std::string prose;
  for (int i = 0; i < 40; ++i) prose += "Мама мыла раму — «быстро», 1999 г.\n";
  const std::vector<std::string> texts = {
      "",
      "\n",
      "\r\n\r\n",
      "a",
      "Ж",
      "Жa",
      "aЖ",
      prose,
      prose + "x",
      "x" + prose,
      prose + "кoмпания\r\n" + prose,
      prose + "\u00B0С\n",
      prose + "«»\u00A0—…\n",
      prose + "\U0001F600\n",
      prose.substr(0, 31) + "q" + prose.substr(31),
      prose.substr(0, 63) + "q" + prose.substr(63),
      prose.substr(0, 64) + "q" + prose.substr(64),
      "\r" + prose + "\r" + "Z",
  };
  for (const std::string& text : texts) ExpectSameLinesOnEveryExtension(text);
}

TEST(LinesThatMayMix, SameLinesAsTheWordRulesOnRandomTexts) {
  std::mt19937 random(27);
  for (int round = 0; round < 400; ++round) {
    ExpectSameLinesOnEveryExtension(
        RandomText(random, std::uniform_int_distribution<std::size_t>(0, 600)(random)));
  }
}

// Every line start, not only those a caller reaches by going on from the last line.
TEST(LinesThatMayMix, SameLineFromEveryLineStart) {
  std::mt19937 random(28);
  const std::string text = RandomText(random, 5000);
  for (std::size_t from = 0; from <= text.size(); ++from) {
    if (from > 0 && text[from - 1] != '\n' && text[from - 1] != '\r') continue;
    const std::optional<ByteSpan> expected = lookalike::NextLineThatMayMix(text, from);
    const std::optional<ByteSpan> found = cli::NextLineThatMayMix(text, from);
    ASSERT_EQ(found.has_value(), expected.has_value()) << from;
    if (found) {
      EXPECT_EQ(found->begin, expected->begin) << from;
      EXPECT_EQ(found->end, expected->end) << from;
    }
  }
}

// What a check of the bytes said: how many it read, or where and why it stopped.
struct Verdict {
  std::size_t read = 0;
  std::size_t errorOffset = 0;
  std::string error;
  bool operator==(const Verdict&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Verdict& verdict) {
  return out << verdict.read << " read, error «" << verdict.error << "» at " << verdict.errorOffset;
}

template <typename Check>
Verdict VerdictOf(Check check) {
  Verdict verdict;
  try {
    verdict.read = check();
  } catch (const cli::DecodeError& error) {
    verdict.errorOffset = error.Offset();
    verdict.error = error.what();
  }
  return verdict;
}

// Validate, which starts with the vectors, against Decode, which reads a byte at a time, at the
// end of a file and short of it.
void ExpectValidateAsDecodeOnEveryExtension(std::string_view original) {
  const std::unique_ptr<char[]> copy = ExactCopy(original);
  const std::string_view bytes(copy.get(), original.size());
  const cli::Encoding utf8 = cli::Encoding::Utf8();
  for (const bool atEnd : {true, false}) {
    std::u16string text(bytes.size(), u'\0');
    std::size_t length = 0;
    const Verdict decoded =
        VerdictOf([&] { return utf8.Decode(bytes, atEnd, 7, text.data(), length); });
    for (const cli::Vectors vectors : kEveryVectors) {
      cli::UseVectors(vectors);
      EXPECT_EQ(VerdictOf([&] { return utf8.Validate(bytes, atEnd, 7); }), decoded)
          << NameOf(vectors) << (atEnd ? " at the end" : " short of the end") << " on «" << original
          << "»";
    }
    cli::UseVectors(cli::Vectors::Avx2);
  }
}

// Characters of every length, at the edges of what each length may hold, with now and then a
// byte changed, dropped or put in at random.
std::string RandomBytes(std::mt19937& random, std::size_t characters) {
  static const std::u32string kCharacters =
      U"a \n\x7F\u0080\u00AB\u00FF\u0400\u044F\u07FF\u0800\u0FFF\u1000\uD7FF\uE000\uFFFD"
      U"\uFFFF\U00010000\U0003FFFF\U00040000\U0010FFFF";
  std::string bytes;
  std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
  for (std::size_t i = 0; i < characters; ++i) AppendUtf8(bytes, kCharacters[pick(random)]);
  std::uniform_int_distribution<int> percent(0, 99);
  if (!bytes.empty() && percent(random) < 60) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
    const char byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    switch (percent(random) % 3) {
      case 0:
        bytes[at] = byte;
        break;
      case 1:
        bytes.erase(at, 1);
        break;
      default:
        bytes.insert(at, 1, byte);
        break;
    }
  }
  return bytes;
}

TEST(Utf8Prefix, ValidateReadsAsDecodeOnEdgeBytes) {
  const std::string prose(100, 'x');
  const std::vector<std::string> cases = {
      "",
      "\xD0",
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong slash
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",
      "\xF0\x8F\xBF\xBF",  // overlong four bytes
      "\x80",
      "\xD0\xB0\x80",  // a continuation too many
      "\xE2\x80",      // cut short
      "\xF0\x9F\x98",
  };
  for (const std::string& bytes : cases) {
    ExpectValidateAsDecodeOnEveryExtension(bytes);
    ExpectValidateAsDecodeOnEveryExtension(prose + bytes);
    ExpectValidateAsDecodeOnEveryExtension(prose + bytes + prose);
    for (std::size_t at = 0; at < 70; at += 7) {
      ExpectValidateAsDecodeOnEveryExtension(prose.substr(0, at) + bytes + prose);
    }
  }
}

TEST(Utf8Prefix, ValidateReadsAsDecodeOnRandomBytes) {
  std::mt19937 random(27);
  for (int round = 0; round < 600; ++round) {
    ExpectValidateAsDecodeOnEveryExtension(
        RandomBytes(random, std::uniform_int_distribution<std::size_t>(0, 200)(random)));
  }
}

// The vectors do the work: of valid text, all but the last few vectors' worth is proven.
TEST(Utf8Prefix, ProvesValidTextToACharactersStart) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "Съешь же ещё этих мягких булок — «и выпей чаю» 😀. ";
  for (const cli::Vectors vectors : kEveryVectors) {
    if (vectors == cli::Vectors::None) continue;
    cli::UseVectors(vectors);
    const std::size_t proven = cli::ValidUtf8Prefix(text);
    EXPECT_GT(proven, text.size() - 200) << NameOf(vectors);
    EXPECT_LE(proven, text.size()) << NameOf(vectors);
    EXPECT_NE(static_cast<unsigned char>(text[proven]) & 0xC0, 0x80) << NameOf(vectors);
  }
  cli::UseVectors(cli::Vectors::Avx2);
}

}  // namespace
