#include "vcl/win32/Containers.h"

#include "vcl/win32/LongCommand.h"
#include "vcl/win32/WindowHolder.h"

namespace vcl::win32 {
namespace {

// Posted to the parking place with a control to destroy.
constexpr UINT kDestroyParked = WM_APP + 4;

// Pixels that a hint's last letters may reach past the width measured for the text: the
// tooltip measures and draws in its small font a few pixels apart under Wine.
constexpr int kHintInkRoom = 3;

// The rich edit control would take the files as objects: they go to the form instead.
bool FilesDroppedOnEditor(LPARAM lParam, LRESULT& result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->code != EN_DROPFILES) return false;
  const auto* drop = reinterpret_cast<const ENDROPFILES*>(lParam);
  SendMessageW(GetAncestor(header->hwndFrom, GA_ROOT), kFilesDroppedOnEditor,
               reinterpret_cast<WPARAM>(drop->hDrop), 0);
  result = 0;
  return true;
}

// The tooltip asks its owner how to draw: its text is drawn unclipped, so that no letter at its
// end is cut off.
bool HintDrawn(LPARAM lParam, LRESULT& result) {
  auto* draw = reinterpret_cast<NMTTCUSTOMDRAW*>(lParam);
  if (draw->nmcd.hdr.code != NM_CUSTOMDRAW || draw->nmcd.hdr.hwndFrom != ToolTips()) return false;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) draw->uDrawFlags |= DT_NOCLIP;
  result = CDRF_DODEFAULT;
  return true;
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  WindowHolder* self = HolderOf(window);
  if (self != nullptr && self->Received(message, wParam, lParam, result)) return result;
  if (HandleChildMessage(window, message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void DestroyLater(HWND control) {
  ForgetHolder(control);
  ShowWindow(control, SW_HIDE);
  ::SetParent(control, ParkingWindow());
  PostMessageW(ParkingWindow(), kDestroyParked, reinterpret_cast<WPARAM>(control), 0);
}

HWND ParkingWindow() {
  static const HWND parking = CreateWindowExW(0, ContainerClass(), L"", WS_POPUP, 0, 0, 0, 0,
                                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  return parking;
}

// Owned by the parking place, which asks it to draw its text unclipped (see HintDrawn), with a
// margin of room for that.
HWND ToolTips() {
  static const HWND tips = [] {
    HWND window =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                        0, ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    RECT room{0, 0, kHintInkRoom, 0};
    SendMessageW(window, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&room));
    return window;
  }();
  return tips;
}

const wchar_t* ContainerClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ContainerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(windowClass.hInstance, L"MAINICON",
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"VclContainer";
    RegisterClassExW(&windowClass);
    return windowClass.lpszClassName;
  }();
  return name;
}

std::vector<std::filesystem::path> DroppedFiles(HDROP drop) {
  std::vector<std::filesystem::path> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    paths.emplace_back(path);
  }
  return paths;
}

bool HandleChildMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (LongCommand::Refuses(message)) return true;
      if (WindowHolder* child = HolderOf(reinterpret_cast<HWND>(lParam))) {
        child->Notified(HIWORD(wParam));
        return true;
      }
      return false;
    case kDestroyParked: {
      auto control = reinterpret_cast<HWND>(wParam);
      if (container == ParkingWindow() && GetParent(control) == container) DestroyWindow(control);
      return true;
    }
    case WM_CTLCOLORSTATIC: {
      const WindowHolder* child = HolderOf(reinterpret_cast<HWND>(lParam));
      const WindowHolder* self = HolderOf(container);
      auto dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, child != nullptr && child->textColour != CLR_INVALID
                           ? child->textColour
                           : GetSysColor(COLOR_WINDOWTEXT));
      HBRUSH brush = self != nullptr ? self->background : nullptr;
      result =
          reinterpret_cast<LRESULT>(brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    case WM_NOTIFY:
      return FilesDroppedOnEditor(lParam, result) || HintDrawn(lParam, result);
    case WM_ERASEBKGND: {
      const WindowHolder* self = HolderOf(container);
      if (self == nullptr || self->background == nullptr) return false;
      RECT area;
      GetClientRect(container, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, self->background);
      result = 1;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace vcl::win32
