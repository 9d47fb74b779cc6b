// The formats whose libraries the Windows build has none of: Debian's archive holds no source
// of gumbo to build for it, and poppler would bring a dozen libraries more (see the README).

#include "documents/Formats.h"

namespace documents {

std::unique_ptr<Document> ReadHtml(std::string /*bytes*/) {
  throw DocumentError("HTML эта версия для Windows не читает");
}

void UsePdfModuleFrom(std::string /*folder*/) {}

std::unique_ptr<Document> ReadPdf(std::string /*bytes*/) {
  throw DocumentError("PDF эта версия для Windows не читает");
}

}  // namespace documents
