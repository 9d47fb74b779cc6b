#include "vcl/win32/LongCommand.h"

#include <commctrl.h>

#include <utility>

namespace vcl::win32 {
namespace {

constexpr std::uint64_t kProgressAfterMs = 1000;
constexpr int kProgressSteps = 1000;
constexpr int kProgressHeight = 16;
// A window that does not validate what it paints must not hold the command.
constexpr int kMostPaints = 64;

// The innermost scope running; the outermost is the command, whose state this is.
LongCommand* running = nullptr;
std::uint64_t answered = 0;
bool answering = false;
HWND progress = nullptr;
HWND closing = nullptr;
// Often enough to look alive, seldom enough to cost nothing next to the work.
std::uint64_t answerInterval = 50;

}  // namespace

LongCommand::LongCommand(HWND editor, bool stoppable)
    : outer_(std::exchange(running, this)),
      editor_(editor),
      stoppable_(stoppable),
      started_(GetTickCount64()) {
  if (outer_ == nullptr) answered = started_;
}

LongCommand::~LongCommand() {
  running = outer_;
  if (outer_ != nullptr) return;
  if (progress != nullptr) DestroyWindow(std::exchange(progress, nullptr));
  if (closing != nullptr) PostMessageW(std::exchange(closing, nullptr), WM_CLOSE, 0, 0);
}

void LongCommand::KeepAnswering() {
  if (running != nullptr) AnswerIfDue();
}

bool LongCommand::Streamed(std::size_t done, std::size_t total) {
  if (running == nullptr) return true;
  if (Stopping()) return false;
  if (AnswerIfDue() && GetTickCount64() - running->started_ >= kProgressAfterMs) {
    running->ShowProgress(done, total);
  }
  return !Stopping();
}

std::uint64_t LongCommand::SetAnswerInterval(std::uint64_t milliseconds) {
  return std::exchange(answerInterval, milliseconds);
}

bool LongCommand::Stopping() {
  return running != nullptr && running->stoppable_ && closing != nullptr;
}

bool LongCommand::Answering() { return answering; }

bool LongCommand::Refuses(UINT message) {
  if (!answering) return false;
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
      return true;
    default:
      return false;
  }
}

bool LongCommand::HoldsClose(HWND window) {
  if (running == nullptr) return false;
  closing = window;
  return true;
}

bool LongCommand::AnswerIfDue() {
  if (GetTickCount64() - answered < answerInterval) return false;
  Answer();
  answered = GetTickCount64();
  return true;
}

// Sent messages, from other threads too, are served by the peeking itself; of the posted ones
// only paints and a close are taken, so that input waits for the command to end.
void LongCommand::Answer() {
  const bool outerAnswer = std::exchange(answering, true);
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) DispatchMessageW(&message);
  // Moving or sizing from the system menu would start a loop of its own: only closing is taken.
  while (PeekMessageW(&message, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) {
    if ((message.wParam & 0xFFF0) == SC_CLOSE) DispatchMessageW(&message);
  }
  for (int paints = 0;
       paints < kMostPaints && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT);
       ++paints) {
    DispatchMessageW(&message);
  }
  answering = outerAnswer;
}

// Over the bottom of the editor, where it stands now.
void LongCommand::ShowProgress(std::size_t done, std::size_t total) const {
  if (editor_ == nullptr) return;
  HWND parent = GetParent(editor_);
  if (progress == nullptr) {
    progress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SendMessageW(progress, PBM_SETRANGE32, 0, kProgressSteps);
  }
  RECT bounds;
  GetWindowRect(editor_, &bounds);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
  const int height = Scaled(editor_, kProgressHeight);
  SetWindowPos(progress, HWND_TOP, bounds.left, bounds.bottom - height, bounds.right - bounds.left,
               height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  const auto position = total == 0 ? 0 : static_cast<int>(kProgressSteps * done / total);
  SendMessageW(progress, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

}  // namespace vcl::win32
