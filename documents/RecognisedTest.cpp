/*
 * Checks Recognised and MayBeDocument against small documents held in memory. ZipOf builds real
 * archives and Utf16LE widens ASCII text, while the other inputs are literals. Most checks run
 * from tables, where a failure prints the case's name or its input and the loop goes on to the
 * next case.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

#include "documents/Document.h"

namespace documents {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive of the entries, in order, made with libzip.
std::string ZipOf(const Entries& entries) {
  // A buffer source without data starts empty, and libzip writes the archive into it.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  // zip_close gives up the archive's hold on the source. This extra reference keeps the buffer
  // alive so that it can be read back afterwards, and zip_source_free below releases it.
  zip_source_keep(buffer);
  for (const auto& [name, content] : entries) {
    // The zero tells libzip not to free the data. It is not copied either, so the entries must
    // outlive zip_close, which reads them.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_file_add(archive, name.c_str(), source, 0);
  }
  // The archive is written only here, so the buffer must not be read earlier.
  zip_close(archive);
  std::string bytes;
  zip_source_open(buffer);
  char chunk[4096];
  // Zero marks the end and a negative count an error; both end the loop.
  for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// An expected value of nullopt means that the bytes are to be taken for no document, whatever the
// file name says.
struct Case {
  const char* name;
  std::string bytes;
  std::string fileName;
  std::optional<Format> expected;
};

// Left open after the first paragraph, so that one case can close it and another can use it cut
// off. The paragraph's bytes are not valid UTF-8, so the encoding declaration matters.
const std::string kFb2Start =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
    "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
    "xmlns:l=\"http://www.w3.org/1999/xlink\"><body><p>\xCF\xF0\xE8\xE2\xE5\xF2</p>";

// Many names contradict the content to show that content wins, such as plain text named
// essay.docx. The pair part.htm and part.txt holds the same fragment and differs in name alone,
// which is the one place where the name decides.
TEST(RecognisedTest, ByContentWithTheNameAsAHint) {
  const std::string odtMimetype = "application/vnd.oasis.opendocument.text";
  // The truncated ZIP keeps its signature in 40 bytes but loses the directory at the archive's
  // end. The PNG needs its length of 16 spelled out, because a string made from the literal alone
  // would stop at the first zero byte.
  const Case cases[] = {
      {"docx", ZipOf({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w:document/>"}}),
       "essay.docx", Format::Docx},
      {"docx named otherwise",
       ZipOf({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<d/>"}}), "essay.zip",
       Format::Docx},
      {"odt", ZipOf({{"mimetype", odtMimetype}, {"content.xml", "<c/>"}}), "a.odt", Format::Odt},
      {"odt template is no text", ZipOf({{"mimetype", odtMimetype + "-template"}}), "a.ott",
       std::nullopt},
      {"spreadsheet", ZipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}),
       "a.odt", std::nullopt},
      {"epub", ZipOf({{"mimetype", "application/epub+zip"}, {"META-INF/container.xml", "<c/>"}}),
       "book.epub", Format::Epub},
      {"zip of other files", ZipOf({{"photo.jpg", "\xFF\xD8\xFF"}}), "essay.docx", std::nullopt},
      {"truncated zip", ZipOf({{"mimetype", "application/epub+zip"}}).substr(0, 40), "book.epub",
       std::nullopt},
      {"rtf", "{\\rtf1\\ansi\\ansicpg1251 text}", "a.txt", Format::Rtf},
      {"rtf after a line break", "\r\n{\\rtf1 text}", "a.rtf", Format::Rtf},
      {"pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj", "a.bin", Format::Pdf},
      {"pdf after junk", "junk\n%PDF-1.4\n...\n%%EOF\n", "a.pdf", Format::Pdf},
      {"text that quotes a pdf header", "Файлы начинаются с %PDF-1.4, а\n", "notes.txt",
       std::nullopt},
      {"fb2 in windows-1251", kFb2Start + "</body></FictionBook>", "book.fb2", Format::Fb2},
      {"fb2 cut off after its root", kFb2Start, "book.fb2", Format::Fb2},
      {"flat odt",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" office:version=\"1.3\" "
       "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body/></"
       "office:document>",
       "a.xml", Format::Fodt},
      {"flat spreadsheet",
       "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
       "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"/>",
       "a.fods", std::nullopt},
      {"xhtml",
       "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><p>a</p></html>",
       "ch1.xhtml", Format::Html},
      {"html doctype", "\xEF\xBB\xBF<!DOCTYPE html>\n<meta charset=utf-8><p>Привет", "page",
       Format::Html},
      {"html without doctype", "<HTML><BODY><P>Привет<BR></BODY>", "page.txt", Format::Html},
      {"html fragment by its name", "<p>Привет</p>\n<p>мир", "part.htm", Format::Html},
      {"html fragment named as text", "<p>Привет</p>\n<p>мир", "part.txt", std::nullopt},
      {"other xml", "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>", "a.svg",
       std::nullopt},
      {"markdown", "# Заголовок\n\nТекст с <b>разметкой</b>.\n", "README.md", std::nullopt},
      {"plain text", "Простой текст.\n", "essay.docx", std::nullopt},
      {"empty", "", "empty.docx", std::nullopt},
      {"png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "a.png", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Recognised(c.bytes, c.fileName), c.expected) << c.name;
  }
}

// Right for ASCII only, where the high byte is zero: "A" becomes 41 00 after the mark FF FE.
std::string Utf16LE(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST(RecognisedTest, Utf16XmlByItsByteOrderMark) {
  std::string fb2 = Utf16LE(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><FictionBook "
      "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\"><body/></FictionBook>");
  EXPECT_TRUE(MayBeDocument(fb2));
  EXPECT_EQ(Recognised(fb2, "book.fb2"), Format::Fb2);
  // The byte order mark alone would satisfy MayBeDocument; with no root element to be found,
  // Recognised still refuses the text.
  EXPECT_EQ(Recognised(Utf16LE("Just text."), "notes.txt"), std::nullopt);
}

// What is worth reading whole to tell, from the first bytes alone.
TEST(RecognisedTest, MayBeDocumentFromTheFirstBytes) {
  // Eight bytes of a ZIP must be enough. The Markdown case shows that a "<" counts only at the
  // start, after a byte order mark or white space.
  const std::pair<std::string, bool> cases[] = {
      {ZipOf({{"mimetype", "application/epub+zip"}}).substr(0, 8), true},
      {"  {\\rtf1\\ansi", true},
      {"%PDF-1.4", true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", true},
      {"<p>Привет", true},
      {"# Заголовок\n<b>", false},
      {"Простой текст", false},
      {"", false},
  };
  for (const auto& [start, expected] : cases) EXPECT_EQ(MayBeDocument(start), expected) << start;
}

}  // namespace
}  // namespace documents
