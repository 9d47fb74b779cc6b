/*
 * Handles the thread's waiting messages one by one, offering each to its top-level window as a
 * dialog before normal dispatch.
 */
#include "vcl/win32/testing/MessageLoop.h"

namespace vcl::testing {

void Dispatch(MSG& message) {
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (root != nullptr && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
}

}  // namespace vcl::testing
