#include "vcl/win32/Win32Control.h"

#include <unordered_map>
#include <utility>

#include "vcl/win32/LongCommand.h"

namespace vcl::win32 {
namespace {

constexpr const wchar_t* kHolderProperty = L"vcl.holder";
constexpr const wchar_t* kDpiProperty = L"vcl.dpi";
// Posted to the parking place with a control to destroy.
constexpr UINT kDestroyParked = WM_APP + 4;

std::unordered_map<const native::Events*, HWND>& Handles() {
  static std::unordered_map<const native::Events*, HWND> handles;
  return handles;
}

// "MS Sans Serif" is a bitmap face that scales badly: the dialog face stands in for it.
std::wstring FaceShown(const String& face) {
  if (face == u"MS Sans Serif") return L"MS Shell Dlg 2";
  return ToWide(face);
}

HFONT MakeFont(const TFont& font, int dpi) {
  LOGFONTW description{};
  description.lfHeight = MulDiv(font.Height, dpi, USER_DEFAULT_SCREEN_DPI);
  description.lfWeight = font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  description.lfItalic = font.Style.Contains(fsItalic) ? TRUE : FALSE;
  description.lfUnderline = font.Style.Contains(fsUnderline) ? TRUE : FALSE;
  description.lfStrikeOut = font.Style.Contains(fsStrikeOut) ? TRUE : FALSE;
  description.lfCharSet = static_cast<BYTE>(font.Charset);
  description.lfQuality = CLEARTYPE_QUALITY;
  const std::wstring face = FaceShown(font.Name);
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
}

// Pixels that a hint's last letters may reach past the width measured for the text: the
// tooltip measures and draws in its small font a few pixels apart under Wine.
constexpr int kHintInkRoom = 3;

// The tooltip asks its owner how to draw: its text is drawn unclipped, so that no letter at its
// end is cut off.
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

std::wstring ToWide(const String& text) { return {text.begin(), text.end()}; }

String FromWide(const std::wstring& text) { return {text.begin(), text.end()}; }

COLORREF ToColorRef(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(SystemColorIndex(color));
  const TRgb rgb = RgbOf(color);
  return RGB(rgb.Red, rgb.Green, rgb.Blue);
}

// A window that has not said its DPI (the parking place) has the one the system gives it.
int DpiOf(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  if (root == nullptr) root = window;
  const auto kept = reinterpret_cast<INT_PTR>(GetPropW(root, kDpiProperty));
  if (kept != 0) return static_cast<int>(kept);
  const UINT dpi = GetDpiForWindow(root);
  return dpi != 0 ? static_cast<int>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void SetDpi(HWND topLevel, int dpi) {
  SetPropW(topLevel, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

int Scaled(HWND window, int pixels) {
  return MulDiv(pixels, DpiOf(window), USER_DEFAULT_SCREEN_DPI);
}

int Unscaled(HWND window, int pixels) {
  return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, DpiOf(window));
}

// Every control's window, whatever its class, tells its holder when it is gone.
LRESULT CALLBACK WindowHolder::ForgetWhenDestroyed(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &ForgetWhenDestroyed, 0);
    reinterpret_cast<WindowHolder*>(data)->Forget();
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void WindowHolder::Attach(HWND handle) {
  if (handle_ != nullptr) RemoveWindowSubclass(handle_, &ForgetWhenDestroyed, 0);
  handle_ = handle;
  SetPropW(handle, kHolderProperty, this);
  SetWindowSubclass(handle, &ForgetWhenDestroyed, 0, reinterpret_cast<DWORD_PTR>(this));
}

HWND WindowHolder::Detach() {
  if (handle_ == nullptr) return nullptr;
  RemoveWindowSubclass(handle_, &ForgetWhenDestroyed, 0);
  RemovePropW(handle_, kHolderProperty);
  return std::exchange(handle_, nullptr);
}

WindowHolder* HolderOf(HWND handle) {
  return static_cast<WindowHolder*>(GetPropW(handle, kHolderProperty));
}

HWND CurrentWindow(HWND window) {
  const WindowHolder* holder = HolderOf(window);
  return holder != nullptr && holder->Handle() != nullptr ? holder->Handle() : window;
}

void ForgetHolder(HWND handle) { RemovePropW(handle, kHolderProperty); }

HFONT FontShown(HWND control) {
  for (HWND window = control; window != nullptr; window = GetParent(window)) {
    const WindowHolder* holder = HolderOf(window);
    if (holder != nullptr && holder->ownFont != nullptr) return holder->ownFont;
  }
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void ApplyFonts(HWND control) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontShown(control)), TRUE);
  for (HWND child = GetWindow(control, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const WindowHolder* holder = HolderOf(child);
    if (holder != nullptr && holder->ownFont == nullptr) ApplyFonts(child);
  }
}

void RescaleAll(HWND control) {
  if (WindowHolder* holder = HolderOf(control)) holder->Rescale();
  for (HWND child = GetWindow(control, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    RescaleAll(child);
}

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

template <class Interface>
Win32Control<Interface>::Win32Control(HWND handle, native::Events& events)
    : events_(events), dpi_(DpiOf(handle)) {
  Attach(handle);
  Handles()[&events] = handle;
  ApplyFonts(handle);
}

// No event reaches the neutral control once it is being destroyed.
template <class Interface>
Win32Control<Interface>::~Win32Control() {
  Handles().erase(&events_);
  if (Handle() != nullptr) {
    RemoveHintTool();
    DestroyWindow(Detach());
  }
  if (ownFont != nullptr) DeleteObject(ownFont);
  if (background != nullptr) DeleteObject(background);
}

template <class Interface>
void Win32Control<Interface>::Reattach(HWND handle) {
  RemoveHintTool();
  Attach(handle);
  Handles()[&events_] = handle;
  AddHintTool();
}

template <class Interface>
void Win32Control<Interface>::SetParent(native::Control* parent) {
  auto* holder = dynamic_cast<WindowHolder*>(parent);
  RemoveHintTool();
  ::SetParent(Handle(), holder != nullptr ? holder->Handle() : ParkingWindow());
  AddHintTool();
  // Last among its siblings, so that Tab visits controls in the order they were put there, until
  // the form sets its tab order.
  SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RescaleAll(Handle());
  ApplyFonts(Handle());
}

template <class Interface>
void Win32Control<Interface>::SetBounds(const TBounds& bounds) {
  bounds_ = bounds;
  HWND window = Handle();
  MoveWindow(window, Scaled(window, bounds.Left), Scaled(window, bounds.Top),
             Scaled(window, bounds.Width), Scaled(window, bounds.Height), TRUE);
}

template <class Interface>
void Win32Control<Interface>::SetVisible(bool visible) {
  ShowWindow(Handle(), visible ? SW_SHOW : SW_HIDE);
}

template <class Interface>
void Win32Control<Interface>::SetCaption(const String& caption) {
  SetWindowTextW(Handle(), ToWide(caption).c_str());
}

template <class Interface>
void Win32Control<Interface>::SetFont(const TFont* font) {
  font_ = font != nullptr ? std::optional<TFont>(*font) : std::nullopt;
  textColour =
      font != nullptr && font->Color != clWindowText ? ToColorRef(font->Color) : CLR_INVALID;
  MakeOwnFont();
}

template <class Interface>
void Win32Control<Interface>::MakeOwnFont() {
  if (ownFont != nullptr) DeleteObject(ownFont);
  ownFont = font_ ? MakeFont(*font_, DpiOf(Handle())) : nullptr;
  ApplyFonts(Handle());
  InvalidateRect(Handle(), nullptr, TRUE);
}

template <class Interface>
void Win32Control<Interface>::SetColor(TColor color) {
  if (background != nullptr) DeleteObject(background);
  background = CreateSolidBrush(ToColorRef(color));
  InvalidateRect(Handle(), nullptr, TRUE);
}

template <class Interface>
void Win32Control<Interface>::SetHint(const String& hint) {
  RemoveHintTool();
  hint_ = ToWide(hint);
  AddHintTool();
}

template <class Interface>
TOOLINFOW Win32Control<Interface>::HintTool() {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(Handle());
  tool.uId = reinterpret_cast<UINT_PTR>(Handle());
  tool.lpszText = hint_.data();
  return tool;
}

template <class Interface>
void Win32Control<Interface>::AddHintTool() {
  if (hint_.empty()) return;
  TOOLINFOW tool = HintTool();
  SendMessageW(ToolTips(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

template <class Interface>
void Win32Control<Interface>::RemoveHintTool() {
  if (hint_.empty()) return;
  TOOLINFOW tool = HintTool();
  SendMessageW(ToolTips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

template <class Interface>
TSize Win32Control<Interface>::TextExtent(const String& text) const {
  HDC dc = GetDC(Handle());
  const HGDIOBJ previous = SelectObject(dc, FontShown(Handle()));
  const std::wstring wide = ToWide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(Handle(), dc);
  return {Unscaled(Handle(), size.cx), Unscaled(Handle(), size.cy)};
}

// A window's own bounds are the window system's to set after a DPI change; a child follows.
template <class Interface>
void Win32Control<Interface>::Rescale() {
  const int dpi = DpiOf(Handle());
  if (dpi == dpi_) return;
  dpi_ = dpi;
  if (font_) MakeOwnFont();
  if (IsChildWindow()) Win32Control::SetBounds(bounds_);
}

template <class Interface>
bool Win32Control<Interface>::IsChildWindow() const {
  return (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_CHILD) != 0;
}

template class Win32Control<native::Control>;
template class Win32Control<native::Window>;
template class Win32Control<native::Editor>;

HWND HandleOf(const native::Events& control) {
  const auto found = Handles().find(&control);
  return found != Handles().end() ? found->second : nullptr;
}

}  // namespace vcl::win32
