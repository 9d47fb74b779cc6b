#pragma once

namespace vcl {

// The system's sound for "there is nothing here".
void Beep();

}  // namespace vcl
