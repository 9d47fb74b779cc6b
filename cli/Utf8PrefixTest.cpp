#include "cli/Utf8Prefix.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cli/Encoding.h"

namespace {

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
// end of a file and short of it; on a copy that ends where the bytes do, so that the
// sanitizers see a vector read past them.
void ExpectValidateAsDecodeOnEveryTarget(std::string_view original) {
  const std::unique_ptr<char[]> copy(new char[original.size()]);
  std::copy(original.begin(), original.end(), copy.get());
  const std::string_view bytes(copy.get(), original.size());
  const cli::Encoding utf8 = cli::Encoding::Utf8();
  for (const bool atEnd : {true, false}) {
    std::u16string text(bytes.size(), u'\0');
    std::size_t length = 0;
    const Verdict decoded =
        VerdictOf([&] { return utf8.Decode(bytes, atEnd, 7, text.data(), length); });
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
      hwy::SetSupportedTargetsForTest(target);
      EXPECT_EQ(VerdictOf([&] { return utf8.Validate(bytes, atEnd, 7); }), decoded)
          << hwy::TargetName(target) << (atEnd ? " at the end" : " short of the end") << " on «"
          << original << "»";
    }
    hwy::SetSupportedTargetsForTest(0);
  }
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
    ExpectValidateAsDecodeOnEveryTarget(bytes);
    ExpectValidateAsDecodeOnEveryTarget(prose + bytes);
    ExpectValidateAsDecodeOnEveryTarget(prose + bytes + prose);
    for (std::size_t at = 0; at < 70; at += 7) {
      ExpectValidateAsDecodeOnEveryTarget(prose.substr(0, at) + bytes + prose);
    }
  }
}

TEST(Utf8Prefix, ValidateReadsAsDecodeOnRandomBytes) {
  std::mt19937 random(27);
  for (int round = 0; round < 600; ++round) {
    ExpectValidateAsDecodeOnEveryTarget(
        RandomBytes(random, std::uniform_int_distribution<std::size_t>(0, 200)(random)));
  }
}

// The vectors do the work: of valid text, all but the last few vectors' worth is proven.
TEST(Utf8Prefix, ProvesValidTextToACharactersStart) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "Съешь же ещё этих мягких булок — «и выпей чаю» 😀. ";
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    if (target == HWY_SCALAR) continue;
    hwy::SetSupportedTargetsForTest(target);
    const std::size_t proven = cli::ValidUtf8Prefix(text);
    EXPECT_GT(proven, text.size() - 200) << hwy::TargetName(target);
    EXPECT_LE(proven, text.size()) << hwy::TargetName(target);
    EXPECT_NE(static_cast<unsigned char>(text[proven]) & 0xC0, 0x80) << hwy::TargetName(target);
  }
  hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
