#pragma once

// Data put on the clipboard as another program would, for tests of what a paste takes.

#include <windows.h>

#include <cstddef>

namespace vcl::testing {

// The bytes, in that format, onto the clipboard that the caller has opened.
void PutOnOpenClipboard(UINT format, const void* data, std::size_t size);

}  // namespace vcl::testing
