#pragma once

// RTF: its text as a reader sees it, and its letters written back each in the form it was read.

#include <memory>
#include <string>

#include "documents/Document.h"

namespace documents {

// The body, headers and footers, then each footnote, comment and text box after the paragraph
// that holds it, and image descriptions. Throws DocumentError.
std::unique_ptr<Document> ReadRtf(std::string bytes);

}  // namespace documents
