/*
 * Joins a form to its native window: setters and Show pass values down through Window(), and the
 * window's reports come back through the overridden events. Bounds are outer sizes that include
 * kDescribedFrame, added when a client size comes in and taken off again in ClientRectFor. The
 * form keeps the menus with their handlers, while the window gets captions and keys and reports a
 * choice by its indices.
 */
#include "vcl/Forms.h"

#include <algorithm>
#include <utility>

namespace vcl {
namespace {

std::unique_ptr<native::Control> CreateWindow(native::Events& events) {
  return native::CreateWindow(events);
}

// One axis: the least move that puts [position, position + size) inside [first, last), or the
// start of the area when it is too small for the whole.
int FitInto(int position, int size, int first, int last) {
  // In an area from 0 to 1000, size 300 at 900 moves to 700; size 1200 gives -200, which max
  // raises to 0.
  return std::max(first, std::min(position, last - size));
}

}  // namespace

TForm::TForm(TComponent* Owner) : TWinControl(Owner, &CreateWindow, false) {}

TForm::~TForm() = default;

// The cast holds because the constructor hands the base class CreateWindow as its factory.
native::Window& TForm::Window() const { return static_cast<native::Window&>(NativeControl()); }

void TForm::SetCaption(const String& caption) {
  caption_ = caption;
  Window().SetCaption(caption_);
}

void TForm::SetClientSize(int width, int height) {
  // A client area of 300 by 200 becomes outer bounds of 316 by 238.
  SetBounds(Left(), Top(), width + kDescribedFrame.Width, height + kDescribedFrame.Height);
}

TBounds TForm::ClientRectFor(const TBounds& bounds) const {
  return {0, 0, bounds.Width - kDescribedFrame.Width, bounds.Height - kDescribedFrame.Height};
}

void TForm::ClientResized(int width, int height) {
  // A report of the size the form already has ends here, without placing it again.
  if (width == ClientWidth() && height == ClientHeight()) return;
  Place({Left(), Top(), width + kDescribedFrame.Width, height + kDescribedFrame.Height});
}

// The handler may have given the labels their captions, and so their widths.
void TForm::Shown() {
  CallHandler(OnShow, this);
  Window().SetMinClientSize(MinClientSize());
  // The flag is set before FormShown runs, so later calls, even one made from inside it, skip it;
  // OnShow is called every time.
  if (!std::exchange(shownOnce_, true)) FormShown();
}

void TForm::Show() {
  const TBounds area = Window().WorkArea();
  const TBounds& b = BoundsRect();
  const int left = FitInto(b.Left, b.Width, area.Left, area.Left + area.Width);
  const int top = FitInto(b.Top, b.Height, area.Top, area.Top + area.Height);
  if (left != b.Left || top != b.Top) SetBounds(left, top, b.Width, b.Height);
  Window().SetVisible(true);
}

void TForm::Close() { Window().Close(); }

void TForm::SetMenu(std::vector<TMenu> menus) {
  menus_ = std::move(menus);
  std::vector<native::MenuBarMenu> bar;
  for (const TMenu& menu : menus_) {
    native::MenuBarMenu& shown = bar.emplace_back(native::MenuBarMenu{menu.Caption, {}});
    for (const TMenuItem& item : menu.Items) {
      // Separators are copied too, so that the indices in the bar match those in menus_.
      shown.items.push_back({item.Caption, item.ShortCut, item.KeysAnsweredByEditor});
    }
  }
  Window().SetMenuBar(bar);
}

const TMenuItem& TForm::MenuItem(int menu, int item) const {
  // An index out of range, negative ones included once cast, throws std::out_of_range.
  return menus_.at(static_cast<std::size_t>(menu)).Items.at(static_cast<std::size_t>(item));
}

// A copy: the handler may give the form another menu, which frees the item.
void TForm::MenuItemChosen(int menu, int item) {
  const TNotifyEvent onClick = MenuItem(menu, item).OnClick;
  CallHandler(onClick, this);
}

bool TForm::MenuItemEnabled(int menu, int item) {
  const TMenuItem& asked = MenuItem(menu, item);
  return !asked.Enabled || asked.Enabled();
}

bool TForm::CloseQuery() {
  if (!OnCloseQuery) return true;
  bool close = false;  // a question that fails keeps the window open, and its text
  // The answer leaves through the captured variable, as the handler passed to CallHandler returns
  // nothing.
  CallHandler([&](TObject*) { close = OnCloseQuery(); }, this);
  return close;
}

void TForm::FilesDropped(const std::vector<std::filesystem::path>& paths) {
  if (OnDropFiles) CallHandler([&](TObject*) { OnDropFiles(paths); }, this);
}

void TForm::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "ClientWidth") {
    // Each of the two sizes is set with the other as it stands, so the description may give them
    // in either order.
    SetClientSize(value.AsInteger(), ClientHeight());
  } else if (name == "ClientHeight") {
    SetClientSize(ClientWidth(), value.AsInteger());
  } else if (name == "Color") {
    Window().SetColor(value.AsColor());
  } else if (name == "ShowHint") {
    showHint_ = value.AsBoolean();
    Window().SetShowHints(showHint_);
  } else if (name == "OnShow") {
    OnShow = reader.Handler(value.AsIdentifier());
  } else if (name == "PixelsPerInch" || name == "TextHeight") {
    // Read as an integer and then dropped: the form's layout does not depend on it.
    value.AsInteger();
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

void TForm::Loaded() {
  AlignControls();
  Window().SetMinClientSize(MinClientSize());
  Window().SetTabChain(NativeTabChain());
}

}  // namespace vcl
