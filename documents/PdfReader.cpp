// A PDF is read by the PDF module, loaded the first time one is read: beside the program in a
// build folder, in the folder of its private libraries where it is installed.

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "documents/Formats.h"
#include "documents/PdfModule.h"

namespace documents {
namespace {

using PdfText = decltype(&LookalikePdfText);

std::string& ModuleFolder() {
  static std::string folder;
  return folder;
}

// The folder of the running program, whatever the folder it was started from.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return ".";
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/'));
}

PdfText LoadPdfText() {
  const std::string program = ProgramFolder();
  std::vector<std::string> folders = {program, program + "/" LOOKALIKE_PDF_INSTALLED_FOLDER};
  if (!ModuleFolder().empty()) folders.insert(folders.begin(), ModuleFolder());
  for (const std::string& folder : folders) {
    if (void* module = dlopen((folder + "/" LOOKALIKE_PDF_MODULE).c_str(), RTLD_NOW)) {
      return reinterpret_cast<PdfText>(dlsym(module, "LookalikePdfText"));
    }
  }
  return nullptr;
}

class PdfDocument : public Document {
 public:
  explicit PdfDocument(std::u16string text) : text_(std::move(text)) {}

  Format Kind() const override { return Format::Pdf; }
  std::u16string_view Text() const override { return text_; }
  bool Writable() const override { return false; }
  std::string Changed(const std::vector<Change>& /*changes*/) const override {
    throw DocumentError("a PDF cannot be fixed: fix the document it was made from");
  }

 private:
  std::u16string text_;
};

}  // namespace

void UsePdfModuleFrom(std::string folder) { ModuleFolder() = std::move(folder); }

std::unique_ptr<Document> ReadPdf(std::string bytes) {
  static std::once_flag loaded;
  static PdfText pdfText = nullptr;
  std::call_once(loaded, [] { pdfText = LoadPdfText(); });
  if (pdfText == nullptr) {
    throw DocumentError("a PDF cannot be read without the PDF module", LOOKALIKE_PDF_MODULE);
  }
  std::u16string text;
  std::string error;
  if (!pdfText(bytes.data(), bytes.size(), &text, &error)) throw DocumentError(error);
  return std::make_unique<PdfDocument>(std::move(text));
}

}  // namespace documents
