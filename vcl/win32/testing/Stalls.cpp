// How long the window takes to answer: a click behind what waits, the longest stall.

#include <algorithm>
#include <atomic>
#include <chrono>

#include "vcl/testing/Testing.h"
#include "vcl/win32/testing/MessageLoop.h"
#include "vcl/win32/testing/Windows.h"

namespace vcl::testing {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point clickArrived;

LRESULT CALLBACK ClickTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  if (message == BM_CLICK) clickArrived = Clock::now();
  return DefSubclassProc(window, message, wParam, lParam);
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Asks the thread's windows from another thread, as the system asks a window whether it hangs,
// until told to stop: the longest an answer took is the longest stall.
struct HangProbe {
  HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> stop{false};
  double longestMs = 0;

  static DWORD WINAPI Ask(void* self) {
    auto& probe = *static_cast<HangProbe*>(self);
    while (!probe.stop) {
      const Clock::time_point sent = Clock::now();
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(probe.window, WM_NULL, 0, 0, SMTO_NORMAL, INFINITE, &answer);
      probe.longestMs = std::max(probe.longestMs, Milliseconds(Clock::now() - sent));
      Sleep(5);
    }
    SetEvent(probe.finished);
    return 0;
  }

  // Answers the last question while the asking thread ends.
  void Finish() {
    stop = true;
    while (MsgWaitForMultipleObjects(1, &finished, FALSE, INFINITE, QS_SENDMESSAGE) !=
           WAIT_OBJECT_0) {
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(finished);
    DestroyWindow(window);
  }
};

}  // namespace

double MillisecondsUntilClicked(TButton& button) {
  HWND handle = WindowOf(button);
  SetWindowSubclass(handle, &ClickTimer, 1, 0);
  const Clock::time_point posted = Clock::now();
  clickArrived = {};
  PostMessageW(handle, BM_CLICK, 0, 0);
  while (clickArrived == Clock::time_point{}) {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
    Dispatch(message);
  }
  RemoveWindowSubclass(handle, &ClickTimer, 1);
  ProcessMessages();
  return Milliseconds(clickArrived - posted);
}

double LongestStallMs(const std::function<void()>& action) {
  HangProbe probe;
  HANDLE asker = CreateThread(nullptr, 0, &HangProbe::Ask, &probe, 0, nullptr);
  action();
  probe.Finish();
  WaitForSingleObject(asker, INFINITE);
  CloseHandle(asker);
  return probe.longestMs;
}

}  // namespace vcl::testing
