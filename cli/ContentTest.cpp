/*
 * Checks what is told from a file's first bytes. A table of named samples goes through
 * LooksBinary, and direct checks cover LooksLikeContainer. PDF and ZIP samples appear in both
 * tests, as they are containers yet not binary.
 */
#include "cli/Content.h"

#include <gtest/gtest.h>

#include <string>

namespace cli {
namespace {

using namespace std::string_literals;

struct ContentCase {
  const char* name;
  std::string bytes;
  bool binary;
};

TEST(LooksBinary, TellsImagesProgramsAndArchivesFromTextAndDocuments) {
  // The NUL stands at index kBytesToTellBinary, the first byte past the part that is searched.
  const std::string nulFarOn = std::string(kBytesToTellBinary, 'a') + '\0';
  // Samples with a NUL inside need the s suffix, since a plain literal would end at the first NUL.
  // In the sample with NULs on both sides, two of the four units have a zero first and two a zero
  // second, so it is not taken for UTF-16.
  const ContentCase cases[] = {
      {"empty", "", false},
      {"Russian UTF-8", "Мой кот и Qиwi.\r\n", false},
      {"cp1251", "\xCC\xEE\xE9 \xEA\xEE\xF2\n", false},
      {"UTF-16LE with its mark", "\xFF\xFE\x1C\x04\0\0"s, false},
      {"UTF-16BE with its mark", "\xFE\xFF\x04\x1C\0\0"s, false},
      {"UTF-16LE without a mark", "\x1C\x04 \0\x3E\x04\n\0"s, false},
      {"UTF-16BE without a mark", "\x04\x1C\0 \x04\x3E\0\n"s, false},
      {"NUL bytes on both sides", "\x01\0\0\x02\x03\0\0\x04"s, true},
      {"a NUL byte", "text\0more"s, true},
      {"a NUL byte past what is looked at", nulFarOn, false},
      {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, true},
      {"JPEG", "\xFF\xD8\xFF\xE0", true},
      {"GIF", "GIF89a\x01", true},
      {"ELF",
       "\x7F"
       "ELF\x02\x01\x01",
       true},
      {"PE", "MZ\x90\0\x03"s, true},
      {"gzip", "\x1F\x8B\x08", true},
      {"bzip2", "BZh91AY&SY", true},
      {"text that starts like bzip2", "BZh9 is a name\n", false},
      {"xz",
       "\xFD"
       "7zXZ\0\0"s,
       true},
      {"zstd", "\x28\xB5\x2F\xFD\x04", true},
      {"7z", "7z\xBC\xAF\x27\x1C", true},
      {"PDF, a document", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n\0"s, false},
      {"ZIP, maybe a document", "PK\x03\x04\x14\0\0\0"s, false},
      {"text that starts with MZ", "MZ — это код\n", false},
  };
  for (const ContentCase& test : cases) {
    // A failed row is named and the rest still run.
    EXPECT_EQ(LooksBinary(test.bytes), test.binary) << test.name;
  }
}

TEST(LooksLikeContainer, TellsPdfAndZipFromText) {
  EXPECT_TRUE(LooksLikeContainer("%PDF-1.7\n"));
  EXPECT_TRUE(LooksLikeContainer("PK\x03\x04\x14\0"s));
  EXPECT_TRUE(LooksLikeContainer("PK\x05\x06\0\0"s));
  EXPECT_FALSE(LooksLikeContainer("PK — это инициалы\n"));
  EXPECT_FALSE(LooksLikeContainer("%PDF is a name\n"));
}

}  // namespace
}  // namespace cli
