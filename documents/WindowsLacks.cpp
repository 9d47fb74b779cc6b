// The formats whose libraries the Windows build has none of: Debian's archive holds no source
// of gumbo to build for it, and poppler would bring a dozen libraries more (see the README).

#include "documents/Formats.h"

namespace documents {

std::unique_ptr<Document> ReadHtml(std::string /*bytes*/) {
  throw DocumentError("this version for Windows does not read HTML");
}

void UsePdfModuleFrom(std::string /*folder*/) {}

std::unique_ptr<Document> ReadPdf(std::string /*bytes*/) {
  throw DocumentError("this version for Windows does not read PDF");
}

}  // namespace documents
