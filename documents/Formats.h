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

}  // namespace documents
