// The ZIP and XML documents on any input: the bytes as a file of their own, and as the main XML
// part of a DOCX, an ODT and an EPUB packed around them, so that most inputs reach the XML
// reading. Whatever reads as a document must be fixed into one of the same format whose text is
// the fixed text.

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/Document.h"
#include "lookalike/Words.h"

namespace {

// A trap rather than an assert, so the check also holds in builds with NDEBUG, and a failure stops
// the process where the fuzzer sees it as a crash.
#define CHECK(condition) \
  if (!(condition)) __builtin_trap()

using Entries = std::vector<std::pair<std::string, std::string>>;

// Entries are written in the order given: ODT and EPUB expect mimetype as the first entry, so
// callers list it first.
std::string ZipOf(const Entries& entries) {
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  // zip_close gives up the archive's reference to the buffer; this extra one keeps the written
  // bytes readable until the zip_source_free below.
  zip_source_keep(buffer);
  for (const auto& [name, content] : entries) {
    // The last argument 0 leaves content owned by entries. libzip reads it only in zip_close, so
    // entries must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    // Stored without compression, so that the type can be read straight from the archive's first
    // bytes.
    if (name == "mimetype")
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  std::string bytes;
  zip_source_open(buffer);
  char chunk[4096];
  for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// The remainder by 4 lets any byte choose a wrapping: 6 gives 2, an ODT, while 0, 4 and 8 leave
// the input unwrapped.
std::string Packed(unsigned char kind, std::string xml) {
  switch (kind % 4) {
    case 1:
      return ZipOf(
          {{"[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>"},
           {"word/document.xml", std::move(xml)}});
    case 2:
      return ZipOf({{"mimetype", "application/vnd.oasis.opendocument.text"},
                    {"content.xml", std::move(xml)}});
    case 3:
      return ZipOf(
          {{"mimetype", "application/epub+zip"},
           {"META-INF/container.xml",
            "<container><rootfiles><rootfile full-path=\"p.opf\"/></rootfiles></container>"},
           {"p.opf",
            "<package><manifest><item id=\"c\" href=\"c.xhtml\" "
            "media-type=\"application/xhtml+xml\"/></manifest><spine><itemref "
            "idref=\"c\"/></spine></package>"},
           {"c.xhtml", std::move(xml)}});
    default:
      return xml;
  }
}

bool IsOurs(documents::Format format) {
  using documents::Format;
  return format == Format::Docx || format == Format::Odt || format == Format::Fodt ||
         format == Format::Epub || format == Format::Fb2;
}

std::vector<documents::Change> FixesOf(std::u16string_view text) {
  std::vector<documents::Change> changes;
  for (const lookalike::MixedWord& word : lookalike::FindMixedWords(text)) {
    for (const lookalike::LetterChange& letter : word.letters) {
      // A letter without a replacement stays as it is; passed on, the change would put nothing in
      // its place.
      if (!letter.replacement.empty()) changes.push_back({letter.position, 1, letter.replacement});
    }
  }
  return changes;
}

void CheckFix(const std::string& bytes) {
  auto format = documents::Recognised(bytes, "");
  if (!format || !IsOurs(*format)) return;
  std::unique_ptr<documents::Document> document;
  std::string fixed;
  std::u16string text;
  // Refusing an input, or a fix to it, with DocumentError is a valid outcome. Any other exception
  // escapes and counts as a failure.
  try {
    document = documents::Read(*format, bytes);
    text = document->Text();
    fixed = document->Changed(FixesOf(text));
  } catch (const documents::DocumentError&) {
    return;
  }
  CHECK(documents::Recognised(fixed, "") == format);
  auto reread = documents::Read(*format, fixed);  // throws, and so fails, if it is no document
  // The expected text is computed from the text alone, so a change written at the wrong place in
  // the markup shows up as a difference.
  CHECK(reread->Text() == lookalike::FixMixedWords(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no first byte to choose the wrapping, and size - 1 would wrap round.
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckFix(Packed(data[0], std::move(rest)));
  return 0;
}
