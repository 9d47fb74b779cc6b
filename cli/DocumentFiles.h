#pragma once

// Files that are documents rather than text (.docx, .odt, .epub, .fb2 and the other formats of
// documents/), told by their content and read whole.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "documents/Document.h"

namespace cli {

// The document a regular file holds, read whole, given its first bytes; none for a file that
// is no document, which is then read from its start again. encodingGiven: --encoding was, which
// is for text files only. Throws FileError, naming the file, for a document that cannot be
// read.
std::unique_ptr<documents::Document> DocumentIn(std::FILE* file, const std::string& name,
                                                std::string_view firstBytes, bool encodingGiven);

// The document's text as UTF-8.
std::string TextOf(const documents::Document& document);

// Why a document cannot be read or written, in the language in use.
std::string MessageOf(const documents::DocumentError& error);

}  // namespace cli
