#pragma once

// HTML and XHTML: the text a browser shows, and its letters written back each as it was
// written, a character in the page's own encoding or a character reference of the same kind.

#include <memory>
#include <string>

#include "documents/Document.h"

namespace documents {

// The page's title, then its body in document order, each block (paragraph, heading, list item,
// table cell, <br>) a line, and an image's alt text a line of its own. The encoding comes from
// a byte order mark, the XML declaration, or a <meta> (UTF-8 when none says). Also what an EPUB's
// content documents are read with. Throws DocumentError.
std::unique_ptr<Document> ReadHtml(std::string bytes);

}  // namespace documents
