// The PDF module: poppler reads the pages' text.

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <climits>

#include "documents/PdfModule.h"

namespace {

// A line of text per text line that poppler finds on the page, none of them empty.
void AppendPage(const poppler::page& page, std::u16string& text) {
  const poppler::ustring found =
      page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
  std::u16string line;
  const auto endLine = [&] {
    while (!line.empty() && (line.back() == u' ' || line.back() == u'\t')) line.pop_back();
    if (!line.empty()) text += line + u'\n';
    line.clear();
  };
  for (const unsigned short unit : found) {
    const auto c = static_cast<char16_t>(unit);
    if (c == u'\n' || c == u'\r' || c == u'\f') {
      endLine();
    } else {
      line += c;
    }
  }
  endLine();
}

// Why the PDF cannot be read, in English, as a DocumentError's message says it.
bool Refused(std::string* error, const char* message) {
  *error = message;
  return false;
}

}  // namespace

bool LookalikePdfText(const char* bytes, std::size_t size, std::u16string* text,
                      std::string* error) {
  // Poppler's complaints about a damaged file would go to standard error, around ours.
  poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
  if (size > INT_MAX) return Refused(error, "the PDF is larger than 2 GB");
  const std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes, static_cast<int>(size)));
  if (!document) return Refused(error, "the PDF is damaged or cannot be read");
  if (document->is_locked()) return Refused(error, "the PDF is protected by a password");
  text->clear();
  for (int i = 0; i < document->pages(); ++i) {
    const std::unique_ptr<poppler::page> page(document->create_page(i));
    if (page) AppendPage(*page, *text);
  }
  return true;
}
