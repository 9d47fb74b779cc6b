#pragma once

// What the tests of every format ask of a document: the changes the word logic makes in its
// text, and the document read again after them.

#include <memory>
#include <string>
#include <vector>

#include "documents/Document.h"

namespace documents::testing {

// The changes that fix every word of the text that mixes alphabets.
std::vector<Change> FixesOf(std::u16string_view text);

// The file's bytes with every such word fixed.
std::string Fixed(const Document& document);

// The file's bytes in the folder of fixtures.
std::string Fixture(const std::string& name);

}  // namespace documents::testing
