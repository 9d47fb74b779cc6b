#pragma once

// What the PDF module, lookalike-pdf.so, offers the program that loads it: poppler and the
// libraries it brings (fonts among them) are loaded only when a PDF is read, so that every other
// run starts without them.

#include <cstddef>
#include <string>

// The text of a PDF, page after page, each text line a line. False, with the reason in error,
// for a PDF that cannot be read.
extern "C" bool LookalikePdfText(const char* bytes, std::size_t size, std::u16string* text,
                                 std::string* error);
