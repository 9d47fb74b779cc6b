#pragma once

// The reader of each format, for Read to dispatch to. Each throws DocumentError for a file of
// its format that it cannot read.

#include <memory>
#include <string>

#include "documents/Document.h"

namespace documents {

std::unique_ptr<Document> ReadDocx(std::string bytes);
std::unique_ptr<Document> ReadOdt(std::string bytes);
std::unique_ptr<Document> ReadFodt(std::string bytes);
std::unique_ptr<Document> ReadEpub(std::string bytes);
std::unique_ptr<Document> ReadFb2(std::string bytes);
// The body, headers and footers, then each footnote, comment and text box after the paragraph
// that holds it, and image descriptions; each letter written back in the form it was read.
std::unique_ptr<Document> ReadRtf(std::string bytes);
// HTML and XHTML in the page's own encoding (byte order mark, XML declaration, <meta>; UTF-8
// when none says): the title, then the body in document order, each block (paragraph, heading,
// list item, cell, <br>) a line, an image's alt text a line of its own; a letter written back
// as it was, a character in the page's encoding or a reference of the same kind.
std::unique_ptr<Document> ReadHtml(std::string bytes);
// PDF, page after page, each text line a line; never written back.
std::unique_ptr<Document> ReadPdf(std::string bytes);

}  // namespace documents
