/*
 * Passes the call on to the backend, which makes the sound.
 */
#include "vcl/Beep.h"

#include "vcl/Native.h"

namespace vcl {

void Beep() { native::Beep(); }

}  // namespace vcl
