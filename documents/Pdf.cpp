#include "documents/Formats.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <climits>
#include <string_view>
#include <utility>
#include <vector>

namespace documents {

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

class PdfDocument : public Document {
 public:
  explicit PdfDocument(std::u16string text) : text_(std::move(text)) {}

  Format Kind() const override { return Format::Pdf; }
  std::u16string_view Text() const override { return text_; }
  bool Writable() const override { return false; }
  std::string Changed(const std::vector<Change>& /*changes*/) const override {
    throw DocumentError("PDF не исправить: исправьте документ, из которого он сделан");
  }

 private:
  std::u16string text_;
};

}  // namespace

std::unique_ptr<Document> ReadPdf(std::string bytes) {
  // Poppler's complaints about a damaged file would go to standard error, around ours.
  poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
  if (bytes.size() > INT_MAX) throw DocumentError("PDF больше 2 ГБ");
  const std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document) throw DocumentError("PDF повреждён или не читается");
  if (document->is_locked()) throw DocumentError("PDF защищён паролем");
  std::u16string text;
  for (int i = 0; i < document->pages(); ++i) {
    const std::unique_ptr<poppler::page> page(document->create_page(i));
    if (page) AppendPage(*page, text);
  }
  return std::make_unique<PdfDocument>(std::move(text));
}

}  // namespace documents
