/*
 * Implements the simple controls as thin layers over native ones. Each constructor hands its base
 * class a function that creates the native control of its kind, and each ReadProperty takes the
 * names it knows and passes the others to its base. A label also resizes itself whenever its
 * caption or font changes.
 */
#include "vcl/Widgets.h"

namespace vcl {
namespace {

// Names missing from these tables make AsEnum throw EReadError.
const std::pair<const char*, TBevelCut> kBevelCutNames[] = {{"bvNone", bvNone}};
const std::pair<const char*, TBevelShape> kBevelShapeNames[] = {{"bsTopLine", bsTopLine}};

// The kind is a template argument, so each instance needs only the events as its parameter.
template <native::Kind kind>
std::unique_ptr<native::Control> Create(native::Events& events) {
  return native::CreateControl(kind, events);
}

}  // namespace

TLabel::TLabel(TComponent* Owner) : TControl(Owner, &Create<native::Kind::Label>) {}

void TLabel::SetCaption(const String& caption) {
  caption_ = caption;
  NativeControl().SetCaption(caption_);
  // Measures caption_, so it must come after the assignment.
  AutoSize();
}

void TLabel::FontChanged() { AutoSize(); }

void TLabel::AutoSize() {
  const TSize size = NativeControl().TextExtent(caption_);
  // Reads the old bounds before SetBounds replaces them: right-justified at left 10 and width 50,
  // a new width of 30 gives left 30, and the right edge stays at 60.
  const int left = alignment_ == taRightJustify ? Left() + Width() - size.Width : Left();
  SetBounds(left, Top(), size.Width, size.Height);
}

void TLabel::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

TButton::TButton(TComponent* Owner) : TWinControl(Owner, &Create<native::Kind::Button>, true) {}

void TButton::SetCaption(const String& caption) {
  caption_ = caption;
  NativeControl().SetCaption(caption_);
}

void TButton::Clicked() { CallHandler(OnClick, this); }

void TButton::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "OnClick") {
    // Handler throws when the form has no such handler, and OnClick then keeps what it held.
    OnClick = reader.Handler(value.AsIdentifier());
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

TPanel::TPanel(TComponent* Owner) : TWinControl(Owner, &Create<native::Kind::Panel>, false) {}

void TPanel::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "BevelOuter") {
    // Only checks the name; the value found is not stored.
    value.AsEnum(kBevelCutNames);
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

TBevel::TBevel(TComponent* Owner) : TControl(Owner, &Create<native::Kind::Bevel>) {}

void TBevel::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Shape") {
    // As with the panel's bevel, the lookup serves to refuse other names.
    value.AsEnum(kBevelShapeNames);
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

}  // namespace vcl
