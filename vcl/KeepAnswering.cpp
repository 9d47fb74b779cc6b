/*
 * Counts the running handlers that a stop may end. StopWaits hides the outer ones by zeroing the
 * count, so handlers opened inside it count afresh until its destructor restores the number.
 */
#include "vcl/KeepAnswering.h"

#include <exception>
#include <utility>

#include "vcl/Native.h"

namespace vcl {
namespace {

int handlersRunning = 0;

}  // namespace

void KeepAnswering() { native::KeepAnswering(); }

StoppableHandler::StoppableHandler() { ++handlersRunning; }
StoppableHandler::~StoppableHandler() { --handlersRunning; }

StopWaits::StopWaits() : handlersOutside_(std::exchange(handlersRunning, 0)) {}
StopWaits::~StopWaits() { handlersRunning = handlersOutside_; }

bool StopEndsAHandler() { return handlersRunning > 0 && std::uncaught_exceptions() == 0; }

}  // namespace vcl
