#pragma once

// The root of the layer's classes, and the handlers that the form descriptions bind to them.

#include <functional>

namespace vcl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Calls a handler when one is bound. An exception it throws goes to the application's handler
// and never further, so no exception ever crosses the toolkit's event loop.
void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept;

}  // namespace vcl
