#pragma once

// PDF: the text of its pages, to check; a PDF is never written back.

#include <memory>
#include <string>

#include "documents/Document.h"

namespace documents {

// Page after page, each text line of a page a line, in reading order. Throws DocumentError.
std::unique_ptr<Document> ReadPdf(std::string bytes);

}  // namespace documents
