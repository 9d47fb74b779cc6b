#include "vcl/win32/LongWrite.h"

#include <commctrl.h>

#include <utility>

#include "vcl/win32/EditorMenu.h"

namespace vcl::win32 {
namespace {

constexpr std::uint64_t kProgressAfterMs = 1000;
constexpr int kProgressSteps = 1000;
constexpr int kProgressHeight = 16;
// A window that does not validate what it paints must not hold the write.
constexpr int kMostPaints = 64;

LongWrite* running = nullptr;
// Often enough to look alive, seldom enough to cost nothing next to the write.
std::uint64_t answerInterval = 50;

}  // namespace

LongWrite::LongWrite(HWND editor, bool stoppable)
    : editor_(editor), stoppable_(stoppable), started_(GetTickCount64()), answered_(started_) {
  if (running == nullptr) running = this;
}

LongWrite::~LongWrite() {
  if (running != this) return;
  running = nullptr;
  if (progress_ != nullptr) DestroyWindow(progress_);
  if (closing_ != nullptr) PostMessageW(closing_, WM_CLOSE, 0, 0);
}

bool LongWrite::Streamed(std::size_t done, std::size_t total) {
  if (running == nullptr) return true;
  if (running->closing_ != nullptr && running->stoppable_) return false;
  const std::uint64_t now = GetTickCount64();
  if (now - running->answered_ >= answerInterval) {
    running->Answer(done, total);
    running->answered_ = GetTickCount64();
  }
  return running->closing_ == nullptr || !running->stoppable_;
}

std::uint64_t LongWrite::SetAnswerInterval(std::uint64_t milliseconds) {
  return std::exchange(answerInterval, milliseconds);
}

bool LongWrite::Stopping() {
  return running != nullptr && running->stoppable_ && running->closing_ != nullptr;
}

bool LongWrite::Refuses(UINT message) {
  if (running == nullptr) return false;
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return true;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return true;
  switch (message) {
    case WM_COMMAND:
    case WM_SETTEXT:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_CONTEXTMENU:
    case EM_UNDO:
    case EM_REDO:
    case EM_REPLACESEL:
    case EM_SETTEXTEX:
    case EM_STREAMIN:
    case EM_SETCHARFORMAT:
    case kChooseMenuItem:
      return true;
    default:
      return false;
  }
}

bool LongWrite::HoldsClose(HWND window) {
  if (running == nullptr) return false;
  running->closing_ = window;
  return true;
}

// Sent messages, from other threads too, are served by the peeking itself; of the posted ones
// only paints and a close are taken, so that input waits for the command to end.
void LongWrite::Answer(std::size_t done, std::size_t total) {
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) DispatchMessageW(&message);
  // Moving or sizing from the system menu would start a loop of its own: only closing is taken.
  while (PeekMessageW(&message, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) {
    if ((message.wParam & 0xFFF0) == SC_CLOSE) DispatchMessageW(&message);
  }
  if (GetTickCount64() - started_ >= kProgressAfterMs) ShowProgress(done, total);
  for (int paints = 0;
       paints < kMostPaints && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT);
       ++paints) {
    DispatchMessageW(&message);
  }
}

// Over the bottom of the editor, where it stands now.
void LongWrite::ShowProgress(std::size_t done, std::size_t total) {
  HWND parent = GetParent(editor_);
  if (progress_ == nullptr) {
    progress_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(progress_, PBM_SETRANGE32, 0, kProgressSteps);
  }
  RECT bounds;
  GetWindowRect(editor_, &bounds);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
  const int height = Scaled(editor_, kProgressHeight);
  SetWindowPos(progress_, HWND_TOP, bounds.left, bounds.bottom - height, bounds.right - bounds.left,
               height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  const auto position = total == 0 ? 0 : static_cast<int>(kProgressSteps * done / total);
  SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

}  // namespace vcl::win32
