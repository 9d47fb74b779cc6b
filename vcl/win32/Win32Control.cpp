/*
 * Carries a control's settings to its window and measures text in the font shown there. The bounds
 * and font asked for are kept unscaled and converted to pixels on each use, so Rescale can apply
 * them again at a new DPI. A hint is registered as a tool under the control's window and its
 * parent, so a change of window, parent or hint text has to remove the tool first and add it again
 * afterwards.
 */
#include "vcl/win32/Win32Control.h"

namespace vcl::win32 {
namespace {

// "MS Sans Serif" is a bitmap face that scales badly: the dialog face stands in for it.
std::wstring FaceShown(const String& face) {
  if (face == u"MS Sans Serif") return L"MS Shell Dlg 2";
  return ToWide(face);
}

// The caller owns the font returned. Scaling keeps the sign of Height, which tells GDI whether it
// means character or cell height: -12 at 144 DPI becomes -18.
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
  // copy writes no terminator: the zeroed structure supplies it, and a longer name is cut to 31
  // characters.
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
}

}  // namespace

template <class Interface>
Win32Control<Interface>::Win32Control(HWND handle, native::Events& events)
    : events_(events), dpi_(DpiOf(handle)) {
  Attach(handle);
  ApplyFonts(handle);
}

// No event reaches the neutral control once it is being destroyed.
template <class Interface>
Win32Control<Interface>::~Win32Control() {
  // The handle is already null if the parent's window was destroyed first. Otherwise the tool goes
  // while the handle that identifies it is still known.
  if (Handle() != nullptr) {
    RemoveHintTool();
    DestroyWindow(Detach());
  }
  if (ownFont != nullptr) DeleteObject(ownFont);
  if (background != nullptr) DeleteObject(background);
}

template <class Interface>
void Win32Control<Interface>::Reattach(HWND handle) {
  // Must run before Attach: the tool is found by the old handle.
  RemoveHintTool();
  Attach(handle);
  AddHintTool();
}

template <class Interface>
void Win32Control<Interface>::SetParent(native::Control* parent) {
  // A cast sideways, from the interface to the other base class. A null parent gives a null
  // holder, and the window goes to the parking window.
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
  // Kept unscaled, so that repeated DPI changes do not add up rounding errors.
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
  // CLR_INVALID stands for no text colour of its own, with a null font and with clWindowText
  // alike.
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
  // A tool is registered exactly while hint_ is not empty, so the old text must still be in place
  // here. Going from "Save" to an empty hint removes the tool, and AddHintTool then adds none.
  RemoveHintTool();
  hint_ = ToWide(hint);
  AddHintTool();
}

template <class Interface>
TOOLINFOW Win32Control<Interface>::HintTool() {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  // Read at each call, so removal must happen while the parent is still the one the tool was added
  // under.
  tool.hwnd = GetParent(Handle());
  tool.uId = reinterpret_cast<UINT_PTR>(Handle());
  // Points into hint_, so the structure is for immediate use, before hint_ changes.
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
  // A fresh DC has the system font selected, which would give the wrong size. The text is measured
  // as a single line, and 150 pixels at 144 DPI are returned as 100.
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
  // The qualified name bypasses any override in a derived class. A stored width of 80 becomes 120
  // pixels at 144 DPI.
  if (IsChildWindow()) Win32Control::SetBounds(bounds_);
}

template <class Interface>
bool Win32Control<Interface>::IsChildWindow() const {
  return (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_CHILD) != 0;
}

// The member templates are defined in this source file, so another Interface needs its own
// instantiation here to link.
template class Win32Control<native::Control>;
template class Win32Control<native::Window>;
template class Win32Control<native::Editor>;

}  // namespace vcl::win32
