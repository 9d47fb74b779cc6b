/*
 * Keeps the flag from construction, so that each show gets its end.
 */
#include "vcl/BusyCursor.h"

#include "vcl/Native.h"

namespace vcl {

BusyCursor::BusyCursor(bool busy) : busy_(busy) {
  if (busy_) native::ShowBusyCursor();
}

BusyCursor::~BusyCursor() {
  if (busy_) native::EndBusyCursor();
}

}  // namespace vcl
