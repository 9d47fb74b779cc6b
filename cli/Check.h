#pragma once

// check: the words that mix alphabets in each file, written out in the format asked for, then a
// summary of what was checked.

#include "cli/Session.h"

namespace cli {

// Returns the exit code: 0 when no word mixes alphabets, 1 when one does, 2 when a file failed.
int Check(Session& session);

}  // namespace cli
