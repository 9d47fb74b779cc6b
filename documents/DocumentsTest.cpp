/*
 * Tests the document readers and writers against fixture files and small FB2 books built in place.
 * The parameterized tests read a fixture, compare its text with a .txt file beside it, then fix
 * the mixed words and check the new bytes letter by letter and, for ZIP formats, entry by entry.
 * The other tests cover the form a changed letter is written in and the errors for broken input.
 * The helpers before them convert encodings and unpack archives through libzip, apart from the
 * code under test.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <sstream>

#include "documents/Document.h"
#include "lookalike/Alphabets.h"
#include "lookalike/Words.h"

namespace documents {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  // A failed open shows up here, but the check does not stop the test: the caller then gets an
  // empty string.
  EXPECT_TRUE(file) << "cannot read " << path;
  return bytes.str();
}

std::string Fixture(const std::string& name) {
  return Slurp(std::string(DOCUMENTS_TESTDATA) + "/" + name);
}

// Expects well-formed UTF-8, as it takes the length from the lead byte and reads that many bytes
// unchecked.
std::u16string Utf16(std::string_view utf8) {
  std::u16string text;
  for (std::size_t i = 0; i < utf8.size();) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    char32_t c = byte(0);
    std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // Drops the length bits of the lead byte: for two bytes the mask is 0x3F >> 1 = 0x1F, so D0 BE
    // gives 0x10, then 0x10 << 6 | 0x3E = U+043E, the Cyrillic о.
    if (length > 1) c &= 0x3F >> (length - 1);
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (byte(k) & 0x3F);
    // Characters past the BMP become a surrogate pair, ten bits in each half: U+1F600 leaves
    // 0xF600, which gives D83D DE00.
    if (c >= 0x10000) {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(c);
    }
    i += length;
  }
  return text;
}

std::string Utf8(std::u16string_view text) {
  std::string utf8;
  for (char16_t c : text) {  // the letters of the tests are all in the BMP
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      // The reverse of Utf16 for two bytes: U+043E gives 0xC0 | 0x10 = D0 and 0x80 | 0x3E = BE.
      utf8 += static_cast<char>(0xC0 | c >> 6);
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | c >> 12);
      utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// Keeps the order in which the word logic reports letters; Document::Changed wants its changes in
// order and not overlapping.
std::vector<Change> FixesOf(std::u16string_view text) {
  std::vector<Change> changes;
  for (const lookalike::MixedWord& word : lookalike::FindMixedWords(text)) {
    for (const lookalike::LetterChange& letter : word.letters) {
      // Letters with no replacement are left as they are, since an empty one would delete them.
      if (!letter.replacement.empty())
        changes.push_back({letter.position, letter.length, letter.replacement});
    }
  }
  return changes;
}

std::vector<std::u16string> MixedWords(std::u16string_view text) {
  std::vector<std::u16string> words;
  for (const lookalike::MixedWord& word : lookalike::FindMixedWords(text)) {
    words.emplace_back(text.substr(word.start, word.length));
  }
  return words;
}

// A ZIP archive's entries as stored: name, method, CRC and compressed bytes.
struct StoredEntry {
  std::string name;
  std::int32_t method;
  std::uint32_t crc;
  std::string compressed;
  // The unpacked bytes, for searching and comparing text; the comparison below leaves them out,
  // because the same method and compressed bytes unpack to the same content.
  std::string content;
  bool operator==(const StoredEntry& other) const {
    return name == other.name && method == other.method && crc == other.crc &&
           compressed == other.compressed;
  }
};

// The flags choose what is read, and size must match: the compressed size with ZIP_FL_COMPRESSED,
// the unpacked size with 0. A short read fails the test.
std::string ReadEntry(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_uint64_t size) {
  std::string bytes(size, '\0');
  zip_file_t* file = zip_fopen_index(archive, index, flags);
  EXPECT_NE(file, nullptr);
  // EXPECT_NE only records the failure, so the null file must be turned away before it is read.
  if (!file) return {};
  EXPECT_EQ(zip_fread(file, bytes.data(), size), static_cast<zip_int64_t>(size));
  zip_fclose(file);
  return bytes;
}

std::vector<StoredEntry> StoredEntries(const std::string& bytes) {
  // The 0 tells libzip not to free the buffer, which remains the caller's; bytes must outlive the
  // archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
  zip_error_t error;
  zip_error_init(&error);
  // ZIP_CHECKCONS makes the opening fail on an inconsistent archive, so a rewritten file is also
  // tested for agreement between its headers and its directory.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
  zip_error_fini(&error);
  std::vector<StoredEntry> entries;
  if (!archive) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_index(archive, index, 0, &stat);
    // Each entry is read twice, raw and unpacked, so that a test can tell changed content from the
    // same content packed anew.
    entries.push_back({stat.name, stat.comp_method, stat.crc,
                       ReadEntry(archive, index, ZIP_FL_COMPRESSED, stat.comp_size),
                       ReadEntry(archive, index, 0, stat.size)});
  }
  // Closes the archive without writing anything and releases the source with it.
  zip_discard(archive);
  return entries;
}

bool IsCyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }

// In Windows-1251 each byte is one character. Otherwise the bytes are decoded as UTF-8 and each
// UTF-16 unit counts as one, so positions are comparable between two versions of a file.
std::u32string Characters(std::string_view bytes, bool windows1251) {
  std::u32string chars;
  if (windows1251) {
    for (char b : bytes) chars += lookalike::FromWindows1251(static_cast<unsigned char>(b));
    return chars;
  }
  for (char16_t unit : Utf16(bytes)) chars += unit;
  return chars;
}

// How many characters of before became a Cyrillic letter in after; fails if anything else in
// the bytes differs.
int LettersTurnedCyrillic(std::string_view before, std::string_view after, bool windows1251) {
  std::u32string a = Characters(before, windows1251), b = Characters(after, windows1251);
  // Holds only where each letter was replaced by one character; a longer or shorter spelling of a
  // reference would break it.
  EXPECT_EQ(a.size(), b.size()) << "more changed than letters";
  int turned = 0;
  // Stops at the shorter text, because the size check above does not end the test when it fails.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] == b[i]) continue;
    // Only a change from something not Cyrillic to something Cyrillic passes; a Cyrillic letter
    // replaced by another one fails.
    EXPECT_TRUE(!IsCyrillic(a[i]) && IsCyrillic(b[i])) << "character " << i << " changed";
    ++turned;
  }
  return turned;
}

struct DocumentCase {
  const char* file;
  Format format;
  std::vector<std::u16string> planted;  // the words that mix alphabets, in reading order
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its file name
// instead of a dump of its bytes.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.file; }

const std::vector<std::u16string> kLibreOfficeWords = {
    u"Глaва",    u"кoмпания", u"Крaткость", u"пеpвый",     u"ячeйка", u"Нaдпись",
    u"Описаниe", u"сноскa",   u"замечаниe", u"кoлонтитул", u"пoдвал"};
const std::vector<std::u16string> kPandocWords = {u"Глaва",  u"вcё",      u"Крaткостью", u"пеpвый",
                                                  u"ячeйка", u"Описаниe", u"сноскa"};

// The planted lists name each word once, but a document may repeat it. This finds every occurrence
// in the fixture's expected text and sorts by position, so the result lines up with what
// MixedWords returns.
std::vector<std::u16string> InTextOrder(const std::string& file,
                                        const std::vector<std::u16string>& words) {
  std::u16string text = Utf16(Fixture(file + ".txt"));
  std::vector<std::pair<std::size_t, std::u16string>> found;
  for (const std::u16string& word : words) {
    for (std::size_t at = text.find(word); at != std::u16string::npos;
         at = text.find(word, at + 1)) {
      found.emplace_back(at, word);
    }
  }
  // Pairs compare by position first, which gives the reading order.
  std::sort(found.begin(), found.end());
  std::vector<std::u16string> ordered;
  for (auto& [at, word] : found) ordered.push_back(word);
  return ordered;
}

class Documents : public testing::TestWithParam<DocumentCase> {};

TEST_P(Documents, TextIsAllOfTheDocumentsTextInReadingOrder) {
  const DocumentCase& c = GetParam();
  std::string bytes = Fixture(c.file);
  // Fatal, because reading the bytes as a format they were not recognised as would only add
  // misleading failures.
  ASSERT_EQ(Recognised(bytes, c.file), c.format);
  auto document = Read(c.format, bytes);
  EXPECT_EQ(document->Text(), Utf16(Fixture(std::string(c.file) + ".txt")));
  // Equality works both ways: a planted word that was missed fails, and so does a sound word
  // reported as mixed.
  EXPECT_EQ(MixedWords(document->Text()), InTextOrder(c.file, c.planted));
}

TEST_P(Documents, FixChangesThePlantedLettersAndNothingElse) {
  const DocumentCase& c = GetParam();
  std::string bytes = Fixture(c.file);
  auto document = Read(c.format, bytes);
  // A copy of its own, kept to compare with the text read back from the fixed file.
  std::u16string text(document->Text());
  std::vector<Change> changes = FixesOf(text);
  // Without changes the checks below would hold for a writer that does nothing.
  ASSERT_FALSE(changes.empty());
  std::string fixed = document->Changed(changes);

  ASSERT_EQ(Recognised(fixed, c.file), c.format);
  auto reread = Read(c.format, fixed);
  // Fixing the file and reading it must give the same text as reading the file and fixing its
  // text.
  EXPECT_EQ(reread->Text(), lookalike::FixMixedWords(text)) << "text of fix is not fix of text";
  EXPECT_TRUE(FixesOf(reread->Text()).empty());
  // With nothing left to fix the change list is empty, and the file must come back byte for byte.
  EXPECT_EQ(reread->Changed(FixesOf(reread->Text())), fixed) << "a fixed document changes again";

  // Every copy of a planted word is fixed: the ones kept for other readers too.
  std::vector<StoredEntry> stored = c.format == Format::Fodt || c.format == Format::Fb2
                                        ? std::vector<StoredEntry>{{c.file, 0, 0, {}, fixed}}
                                        : StoredEntries(fixed);
  // FODT and FB2 are single XML files, so they were wrapped above as one entry holding the whole
  // file; this search then serves them and the ZIP formats alike.
  for (const std::u16string& word : c.planted) {
    for (const StoredEntry& entry : stored) {
      EXPECT_EQ(entry.content.find(Utf8(word)), std::string::npos)
          << "«" << Utf8(word) << "» is left in " << entry.name;
    }
  }

  int turned = 0;
  // The fixture's name tells the encoding, which decides how its bytes are split into characters.
  bool windows1251 = std::string_view(c.file).find("cp1251") != std::string_view::npos;
  if (c.format == Format::Fodt || c.format == Format::Fb2) {
    turned = LettersTurnedCyrillic(bytes, fixed, windows1251);
  } else {
    std::vector<StoredEntry> before = StoredEntries(bytes), after = StoredEntries(fixed);
    // Fatal, since the loop indexes both lists by the same number; it also shows that no entry was
    // added or lost.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      ASSERT_EQ(before[i].name, after[i].name);
      EXPECT_EQ(before[i].method, after[i].method) << before[i].name;
      if (before[i].content != after[i].content) {
        turned += LettersTurnedCyrillic(before[i].content, after[i].content, false);
      } else {
        // An entry with the same content must keep its compressed bytes too, so packing an
        // untouched entry again counts as a failure.
        EXPECT_EQ(before[i], after[i]) << before[i].name << " is stored otherwise";
      }
    }
  }
  // At least, not exactly: one change in the text may turn several letters in the file, as when a
  // DOCX drawing keeps a second copy of its text for older readers.
  EXPECT_GE(turned, static_cast<int>(changes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    MadeByOfficePrograms, Documents,
    testing::Values(DocumentCase{"libreoffice.docx", Format::Docx, kLibreOfficeWords},
                    DocumentCase{"libreoffice.odt", Format::Odt, kLibreOfficeWords},
                    DocumentCase{"libreoffice.fodt", Format::Fodt, kLibreOfficeWords},
                    DocumentCase{"libreoffice.epub", Format::Epub, kLibreOfficeWords},
                    DocumentCase{"split-run.docx", Format::Docx, kLibreOfficeWords},
                    DocumentCase{"pandoc.docx", Format::Docx, kPandocWords},
                    DocumentCase{"pandoc.odt", Format::Odt, kPandocWords},
                    DocumentCase{"pandoc.epub", Format::Epub, kPandocWords},
                    DocumentCase{"pandoc.fb2", Format::Fb2, kPandocWords},
                    DocumentCase{"pandoc-cp1251.fb2", Format::Fb2, kPandocWords}));

// The declaration goes in front unchanged, so a case can set an encoding, add a DOCTYPE or, with
// an empty string, leave both out.
std::string Fb2(std::string_view declaration, std::string_view body) {
  return std::string(declaration) +
         "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"><body><section>" +
         std::string(body) + "</section></body></FictionBook>";
}

struct FormCase {
  const char* name;
  std::string declaration;
  std::string body;
  std::string fixedBody;
};

// Each letter is written back as it was read; the bytes around it stay as they were.
TEST(Documents, FixWritesEachLetterInTheFormItWasRead) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The numeric cases pair the same two letters: 111 or 0x6F is the Latin o, 1086 or 0x43E the
  // Cyrillic о. The base of a reference and the case of its hex digits must survive the change.
  const FormCase cases[] = {
      {"literal", utf8, "<p>кoмпания</p>", "<p>компания</p>"},
      {"decimal reference", utf8, "<p>к&#111;мпания</p>", "<p>к&#1086;мпания</p>"},
      {"hex reference", utf8, "<p>к&#x6f;мпания</p>", "<p>к&#x43e;мпания</p>"},
      {"hex reference in capitals", utf8, "<p>к&#x6F;мпания</p>", "<p>к&#x43E;мпания</p>"},
      {"a reference to a Cyrillic letter stays", utf8, "<p>&#1082;oмпания</p>",
       "<p>&#1082;омпания</p>"},
      {"split by inline markup", utf8, "<p>Кр<strong>a</strong>ткость</p>",
       "<p>Кр<strong>а</strong>ткость</p>"},
      {"split across lines of the source", utf8, "<p>Первое\r\n  слoво</p>",
       "<p>Первое\r\n  слово</p>"},
      // «кoмпания» in Windows-1251, the o Latin.
      {"windows-1251", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>",
       "<p>\xEAo\xEC\xEF\xE0\xED\xE8\xFF</p>", "<p>\xEA\xEE\xEC\xEF\xE0\xED\xE8\xFF</p>"},
      {"latin-1 has no Cyrillic letter: a reference",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
       "<p>&#1082;o&#1084;&#1087;&#1072;&#1085;&#1080;&#1103;</p>",
       "<p>&#1082;&#1086;&#1084;&#1087;&#1072;&#1085;&#1080;&#1103;</p>"},
      {"alt text", utf8,
       "<p>Рисунок</p><image xmlns:l=\"http://www.w3.org/1999/xlink\" "
       "l:href=\"#a\" alt=\"рисунoк &amp; подпись\"/>",
       "<p>Рисунок</p><image xmlns:l=\"http://www.w3.org/1999/xlink\" l:href=\"#a\" "
       "alt=\"рисунок &amp; подпись\"/>"},
  };
  for (const FormCase& c : cases) {
    std::string bytes = Fb2(c.declaration, c.body);
    ASSERT_EQ(Recognised(bytes, "book.fb2"), Format::Fb2) << c.name;
    auto document = Read(Format::Fb2, bytes);
    // Compares whole files, so a byte altered outside the letter fails the case as well.
    EXPECT_EQ(document->Changed(FixesOf(document->Text())), Fb2(c.declaration, c.fixedBody))
        << c.name;
  }
}

TEST(Documents, WhatCannotBeReadOrWrittenIsAnError) {
  std::string docx = Fixture("libreoffice.docx");
  // A ZIP keeps its central directory at the end, so the first half of the file has none.
  EXPECT_THROW(Read(Format::Docx, docx.substr(0, docx.size() / 2)), DocumentError);
  // The paragraph is never closed, so the closing section tag that Fb2 adds does not match it.
  EXPECT_THROW(Read(Format::Fb2, Fb2("", "<p>оборвано")), DocumentError);
  // An ODT is a sound ZIP archive, so it has to be refused for what it holds, not for its packing.
  EXPECT_THROW(Read(Format::Epub, Fixture("libreoffice.odt")), DocumentError);

  // A letter that an entity stands for has no bytes of its own to change.
  std::string bytes = Fb2("<!DOCTYPE FictionBook [<!ENTITY o \"o\">]>", "<p>к&o;мпания</p>");
  auto document = Read(Format::Fb2, bytes);
  // The entity is expanded while reading, so the word looks whole and mixed; only writing it back
  // can fail.
  ASSERT_EQ(document->Text(), u"кoмпания\n");
  EXPECT_THROW(document->Changed(FixesOf(document->Text())), DocumentError);
  // The text is eight letters and an LF, nine units in all, so position 100 lies past its end.
  EXPECT_THROW(document->Changed({{100, 1, u"о"}}), DocumentError);
}

}  // namespace
}  // namespace documents
