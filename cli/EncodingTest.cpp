/*
 * Checks cli::Encoding from outside: names become encodings, bytes become UTF-16 text and go back,
 * and bad, cut or unmarked input is told apart from good. Decoded and ErrorOffset carry the
 * reading tests; both pretend the bytes start at offset 100 of a file, so an expected error offset
 * is 100 plus the index of the bad character's first byte. The cases stand in tables, with a loop
 * that puts the case's name or bytes in the failure message. Tests share no state and may run in
 * any order.
 */
#include "cli/Encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace cli {
namespace {

// The name must be a known one, since the optional is dereferenced without a check.
Encoding Named(const char* name) { return *Encoding::Named(name); }

// read is how many bytes Decode should take, with npos standing for all of them; a smaller number
// is for input cut in the middle of a character.
std::u16string Decoded(const Encoding& encoding, std::string_view bytes, bool atEnd = true,
                       std::size_t read = std::string::npos) {
  // One unit a byte is room enough: even a four-byte UTF-8 character gives only two units. Decode
  // adds to length, so it has to start at zero, and the text is then trimmed to it.
  std::u16string text(bytes.size(), u'\0');
  std::size_t length = 0;
  EXPECT_EQ(encoding.Decode(bytes, atEnd, 100, text.data(), length),
            read == std::string::npos ? bytes.size() : read);
  text.resize(length);
  return text;
}

// Where reading the bytes fails, the same for a read that decodes and one that only checks.
std::size_t ErrorOffset(const Encoding& encoding, std::string_view bytes) {
  std::size_t checked = 0;
  try {
    encoding.Validate(bytes, true, 100);
    // A failure that does not stop the test, so the decoding below is still tried; checked is then
    // 0, which no offset counted from 100 can equal.
    ADD_FAILURE() << "no error when checked";
  } catch (const DecodeError& error) {
    checked = error.Offset();
  }
  try {
    Decoded(encoding, bytes);
  } catch (const DecodeError& error) {
    EXPECT_EQ(error.Offset(), checked);
    return error.Offset();
  }
  ADD_FAILURE() << "no error when decoded";
  return 0;
}

TEST(Encoding, EachEncodingReadsAndWritesBackTheSameBytes) {
  struct Case {
    const char* encoding;
    std::string bytes;
    std::u16string text;
  };
  // The first case has characters of one to four UTF-8 bytes: 11 bytes give 6 units, the emoji
  // taking two.
  const Case cases[] = {
      {"utf-8", "\xD0\x96 a\xE2\x82\xAC\xF0\x9F\x98\x80", u"Ж a€😀"},
      {"utf-8", "Жил-был кот, ёж и Qиwi: 5 € — «ok»", u"Жил-был кот, ёж и Qиwi: 5 € — «ok»"},
      {"cp1251", "\xC6\xE8\xE2\xB8\xB9", u"Живё№"},
      {"koi8-r", "\xF6\xC9\xD7\xA3", u"Живё"},
      {"cp866", "\x86\xA8\xA2\xF1\xFC", u"Живё№"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    const Encoding encoding = Named(c.encoding);
    EXPECT_EQ(Decoded(encoding, c.bytes), c.text);
    std::u16string checked(c.bytes.size(), u'\0');
    std::size_t length = 0;
    encoding.DecodeChecked(c.bytes, checked.data(), length);
    EXPECT_EQ(checked.substr(0, length), c.text) << "decoded once checked";
    EXPECT_EQ(encoding.Encode(c.text), c.bytes);
  }
}

TEST(Encoding, Utf16IsTakenFromItsByteOrderMark) {
  // One variable serves all the calls, so the code page case also shows that an earlier 3 is
  // overwritten with 0.
  std::size_t mark = 0;
  const Encoding little = Encoding::Utf8().AsAnnounced("\xFF\xFE\x16\x04", mark);
  EXPECT_EQ(mark, 2u);
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(Decoded(little, std::string("\x16\x04\x0A\x00", 4)), u"Ж\n");
  EXPECT_EQ(little.Encode(u"Ж"), std::string("\x16\x04", 2));
  const Encoding big = Encoding::Utf8().AsAnnounced("\xFE\xFF", mark);
  EXPECT_EQ(Decoded(big, std::string("\x04\x16\xD8\x3D\xDE\x00", 6)), u"Ж😀");
  Encoding::Utf8().AsAnnounced("\xEF\xBB\xBFx", mark);
  EXPECT_EQ(mark, 3u);
  Named("cp1251").AsAnnounced("\xFF\xFE", mark);
  EXPECT_EQ(mark, 0u) << "«яю» in Windows-1251 is text, not a mark";
  // With neither a mark nor a zero byte, nothing tells the order of the two bytes, and UTF-16 was
  // asked for by name.
  EXPECT_THROW(Named("utf-16").AsAnnounced("ab", mark), DecodeError);
}

TEST(Encoding, Utf16WithoutAMarkIsToldByItsZeroBytes) {
  // Cyrillic letters have no zero byte in UTF-16; only the three spaces, the full stop and the
  // line break do. These six zeros among 32 bytes are all on one side of their units, which tells
  // the order.
  const std::u16string text = u"Мой кот и пёс.\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool utf16;
  };
  const Case cases[] = {
      {"little-endian", Named("utf-16le").Encode(text), true},
      {"big-endian", Named("utf-16be").Encode(text), true},
      {"UTF-8", "Мой кот и пёс.\r\n", false},
      {"a NUL byte in text", std::string("text\0more", 9), false},
      {"zeros on both sides", std::string("\x01\0\0\x02\x03\0\0\x04\x05\0", 10), false},
  };
  for (const Case& c : cases) {
    // Starts at 1 so that the check for 0 proves the call sets it.
    std::size_t mark = 1;
    const Encoding read = Encoding::Utf8().AsAnnounced(c.bytes, mark);
    EXPECT_EQ(mark, 0u) << c.name;
    EXPECT_EQ(read.IsUtf16(), c.utf16) << c.name;
    if (c.utf16) {
      EXPECT_EQ(Decoded(read, c.bytes), text) << c.name;
    }
    EXPECT_EQ(Named("cp1251").AsAnnounced(c.bytes, mark).IsUtf16(), false)
        << c.name << ": a code page named is kept";
  }
  std::size_t mark = 0;
  const std::string big = Named("utf-16be").Encode(text);
  EXPECT_EQ(Decoded(Named("utf-16").AsAnnounced(big, mark), big), text)
      << "UTF-16 named, the zeros tell its order";
}

TEST(Encoding, BadBytesAreReportedAtTheirOffset) {
  struct Case {
    const char* encoding;
    std::string bytes;
    std::size_t offset;
  };
  // UTF-16 named without a mark is read here as little-endian: 00 DC is the unit DC00. The literal
  // with b is split because b is a hex digit and would be taken into the escape before it.
  const Case cases[] = {
      {"utf-8", "ab\xFF", 102},            // never a UTF-8 byte
      {"utf-8", "a\xC0\xAF", 101},         // overlong
      {"utf-8", "\xED\xA0\x80", 100},      // a surrogate
      {"utf-8", "\xF4\x90\x80\x80", 100},  // past U+10FFFF
      {"utf-8", "ab\xD0", 102},            // cut at the end
      {"utf-8", "\xD0z", 100},             // a lead byte without its tail
      // The same within text read eight bytes at a time: «ЖЖЖЖ» then the bad bytes.
      {"utf-8", "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xC0\xAF\xD0\x96", 108},
      {"utf-8", "\xD0\x96\xD0\x96\xD0\x96\x96\xD0\x96\xD0\x96", 106},
      {"utf-8", "\xD0\x96\xD0\x96\xD0\x96\xD0z\xD0\x96", 106},
      {"utf-8", "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0", 108},
      {"cp1251", "ab\x98", 102},                    // the one byte Windows-1251 leaves unmapped
      {"utf-16", std::string("\x00\xDC", 2), 100},  // a lone low surrogate
      {"utf-16",
       std::string("a\x00"
                   "b",
                   3),
       102},  // an odd byte at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ErrorOffset(Named(c.encoding), c.bytes), c.offset);
  }
}

TEST(Encoding, ACharacterCutByTheReadWaitsForTheNextOne) {
  // The last two bytes begin a three-byte character. As more of the file is to come, they are left
  // unread and 8 is returned, where at the end of the file they would be an error.
  EXPECT_EQ(Decoded(Encoding::Utf8(), "abcdefgh\xE2\x82", false, 8), u"abcdefgh");
}

TEST(Encoding, UnitsAreFoundByTheirBytes) {
  const std::string bytes = "a\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80z";  // aЖ€😀z
  const std::size_t starts[] = {0, 1, 3, 6, 6, 10};
  for (std::size_t unit = 0; unit < 6; ++unit) {
    // ByteOfUnit takes only units that start a character, so the 6 in this slot of starts is never
    // compared.
    if (unit == 4) continue;  // the second half of 😀
    EXPECT_EQ(Encoding::Utf8().ByteOfUnit(bytes, 0, 0, unit), starts[unit]) << unit;
  }
  // Going on from €, at byte 3 and unit 2: its three bytes and the four of 😀 lead to byte 10. The
  // two checks below ask for the unit just past the text and get its length in bytes.
  EXPECT_EQ(Encoding::Utf8().ByteOfUnit(bytes, 3, 2, 5), 10u);
  EXPECT_EQ(Named("cp1251").ByteOfUnit("abc", 1, 1, 3), 3u);
  EXPECT_EQ(Named("utf-16").ByteOfUnit("abcdef", 2, 1, 3), 6u);
}

TEST(Encoding, LinesEndAtTheLastBreakButNotHalfWayThroughCrLf) {
  const Encoding utf8 = Encoding::Utf8();
  EXPECT_EQ(utf8.AfterLastLineBreak("ab\ncd", false), 3u);
  // A final CR may be the first half of a CR LF whose LF comes with the next read, so the cut
  // falls back to the earlier break; at the end of the file the CR counts by itself.
  EXPECT_EQ(utf8.AfterLastLineBreak("ab\ncd\r", false), 3u);
  EXPECT_EQ(utf8.AfterLastLineBreak("ab\ncd\r", true), 6u);
  EXPECT_EQ(utf8.AfterLastLineBreak("abcd", false), 0u);
  EXPECT_EQ(Named("utf-16").AfterLastLineBreak(std::string("\x0A\x00"
                                                           "a\x00",
                                                           4),
                                               false),
            2u);
}

// A line too long to read whole is cut only after a character that ends a word: a space where
// there is one, else punctuation, a no-break space or an emoji; never inside a character, nor
// before a stress mark or soft hyphen, which belong to the word.
TEST(Encoding, ALongLineIsCutWhereAWordEnds) {
  // Cuts are counted in bytes: кот takes six in UTF-8, so a cut after its comma is 7. In the
  // second case the comma at byte 13 is later, yet the space wins. Broken bytes give no error
  // here, only no cut among them.
  const struct {
    const char* encoding;
    std::string bytes;
    std::size_t cut;
  } cases[] = {
      {"utf-8", "кот,кот", 7},
      {"utf-8", "кот кот,кот", 7},
      {"utf-8", "кот", 0},
      {"utf-8", "кот\u00A0кот", 8},
      {"utf-8", "кот,к\xD0", 7},
      {"utf-8", "a\U0001F600b", 5},
      {"utf-8", "a\U0001D400b", 0},  // a mathematical A is a letter of its word
      {"utf-8", "мо\u0301ре", 0},
      {"utf-8", "пере\u00ADнос", 0},
      {"utf-8", "\x80\x80", 0},
      {"cp1251", "\xEA\xEE\xF2,\xEA", 4},                          // кот,к
      {"cp1251", "\xEA\xA0\xEA\xEE", 2},                           // к, a no-break space, ко
      {"utf-16", std::string("\x3A\x04,\x00\x3A\x04\x3D", 7), 4},  // к,к and half a unit
      {"utf-16", std::string("\x3A\x04,\x00\x3D\xD8\x00\xDE\x3D\xD8", 10), 8},  // к,😀 and half
  };
  for (const auto& [encoding, bytes, cut] : cases) {
    EXPECT_EQ(Named(encoding).AfterLastWordEnd(bytes), cut) << encoding << " " << bytes;
  }
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

TEST(Encoding, IsNamedInAnyCaseAndByItsUsualOtherNames) {
  const struct {
    const char* name;
    const char* same;
  } cases[] = {
      {"UTF-8", "utf-8"},         {"utf8", "utf-8"},  {"UTF-16", "utf-16"}, {"CP1251", "cp1251"},
      {"Windows-1251", "cp1251"}, {"1251", "cp1251"}, {"KOI8-R", "koi8-r"}, {"koi8", "koi8-r"},
      {"IBM866", "cp866"},        {"866", "cp866"},   {"CP866", "cp866"},
  };
  for (const auto& test : cases) {
    const std::optional<Encoding> encoding = Encoding::Named(test.name);
    ASSERT_TRUE(encoding) << test.name;
    // Encodings are compared by what they write: Ёжик has different bytes in each encoding of the
    // table.
    EXPECT_EQ(encoding->Encode(u"Ёжик"), Named(test.same).Encode(u"Ёжик")) << test.name;
  }
  // cp12510 and koi8-u are near misses: a name must match whole, not by its beginning.
  for (const char* unknown : {"ebcdic", "utf-7", "cp12510", "", "koi8-u"}) {
    EXPECT_FALSE(Encoding::Named(unknown)) << unknown;
  }
}

TEST(Encoding, TellsWhichRussianCodePageBytesAreIn) {
  const std::u16string prose =
      u"Мой дядя самых честных правил, когда не в шутку занемог, он уважать себя заставил "
      u"и лучше выдумать не мог. Его пример другим наука.";
  for (const char* page : {"cp1251", "koi8-r", "cp866"}) {
    EXPECT_EQ(Encoding::RussianCodePageOf(Named(page).Encode(prose)), page);
    EXPECT_EQ(Encoding::RussianCodePageOf(Named(page).Encode(u"Привет")), page) << "one word";
  }
  // ASCII bytes read the same in all three code pages, so none can stand out. The German literal
  // is split because the e after DF would be read as a hex digit.
  const struct {
    const char* name;
    std::string bytes;
  } notRussian[] = {
      {"ASCII", "Hello, world.\n"},
      {"no bytes", ""},
      {"German in cp1252",
       "Gr\xFC\xDF"
       "e aus M\xFCnchen, sch\xF6n"},
      {"bytes of every value",
       [] {
         std::string all;
         // The counter is an int because a char could never reach 256 to end the loop.
         for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
         return all;
       }()},
  };
  for (const auto& test : notRussian) {
    EXPECT_FALSE(Encoding::RussianCodePageOf(test.bytes)) << test.name;
  }
}

}  // namespace
}  // namespace cli
