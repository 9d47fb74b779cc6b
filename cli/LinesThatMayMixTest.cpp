#include "cli/LinesThatMayMix.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using lookalike::ByteSpan;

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

// On a copy that ends where the text does, so that the sanitizers see a vector read past it.
void ExpectSameLinesOnEveryTarget(std::string_view original) {
  const std::unique_ptr<char[]> copy(new char[original.size()]);
  std::copy(original.begin(), original.end(), copy.get());
  const std::string_view text(copy.get(), original.size());
  const auto expected = Lines(text, lookalike::NextLineThatMayMix);
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    EXPECT_EQ(Lines(text, cli::NextLineThatMayMix), expected)
        << hwy::TargetName(target) << " on «" << text << "»";
  }
  hwy::SetSupportedTargetsForTest(0);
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
  for (const std::string& text : texts) ExpectSameLinesOnEveryTarget(text);
}

TEST(LinesThatMayMix, SameLinesAsTheWordRulesOnRandomTexts) {
  std::mt19937 random(27);
  for (int round = 0; round < 400; ++round) {
    ExpectSameLinesOnEveryTarget(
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

}  // namespace
