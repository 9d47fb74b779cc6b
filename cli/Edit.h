#pragma once

// The commands that write a file's text with letters changed: fix, which writes each word that
// mixes alphabets in its own, and to-latin and to-cyrillic, which exchange the sixteen
// look-alike pairs as the window's buttons do. Into the files themselves with --in-place, else
// to standard output.

#include <string_view>

#include "cli/Session.h"

namespace cli {

// Return the exit code: 0, or 2 when a file failed.
int Fix(Session& session);
int Exchange(Session& session, std::u16string_view find, std::u16string_view replacement);

}  // namespace cli
