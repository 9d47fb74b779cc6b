/*
 * Builds the tree of components and controls, reads their properties and lays them out. Two
 * relations run side by side: an owner deletes its components, while a parent only lists its
 * controls, for layout, fonts and Tab order. New bounds go through Place to the toolkit's control,
 * and a TWinControl then lays out its children, so a resize runs down the tree. Anchored children
 * are computed from the bounds and parent size last remembered, not from where they currently
 * stand.
 */
#include "vcl/Controls.h"

#include <algorithm>

namespace vcl {
namespace {

const std::pair<const char*, TAlign> kAlignNames[] = {
    {"alNone", alNone}, {"alBottom", alBottom}, {"alClient", alClient}};
const std::pair<const char*, int> kCharsetNames[] = {{"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
                                                     {"DEFAULT_CHARSET", DEFAULT_CHARSET}};
const std::pair<const char*, TFontStyle> kFontStyleNames[] = {{"fsBold", fsBold},
                                                              {"fsItalic", fsItalic},
                                                              {"fsUnderline", fsUnderline},
                                                              {"fsStrikeOut", fsStrikeOut}};
const std::pair<const char*, TAnchorKind> kAnchorNames[] = {
    {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};

// One axis of an anchored control: fixed to the near edge, the far edge, or both.
void Anchor(bool nearEdge, bool farEdge, int growth, int& position, int& size) {
  // With a growth of 20, both edges make the control 20 larger and the far edge alone moves it by
  // 20; otherwise it stays as it is.
  if (farEdge && nearEdge) {
    size += growth;
  } else if (farEdge) {
    position += growth;
  }
}

// One axis of an anchored control: the least size of the parent that holds it whole, given the
// parent's size when the control was placed.
int Needed(bool nearEdge, bool farEdge, int position, int size, int parentSize) {
  // For a parent of 300, position 10 and size 250: both edges need max(50, 10) = 50, where the
  // control has shrunk to nothing; the far edge alone needs 290, where it reaches position 0; the
  // near edge alone needs 260.
  if (farEdge && nearEdge) return std::max(parentSize - size, position);
  if (farEdge) return parentSize - position;
  return position + size;
}

}  // namespace

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
  if (owner_ != nullptr) owner_->components_.push_back(this);
}

// Each component deleted takes itself off its owner's list, which is what ends the loop; the
// newest goes first.
TComponent::~TComponent() {
  while (!components_.empty()) delete components_.back();
  if (owner_ != nullptr) std::erase(owner_->components_, this);
}

void TComponent::ReadProperty(const std::string&, const TValue&, TReader&) {
  // Overrides pass on the names they do not know, so an unknown one ends up here.
  throw EReadError("unknown property");
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Place({left, top, width, height});
  RememberAnchorOrigin();
  // The layout overrides the bounds just set: a bottom strip keeps only its height, a client fill
  // nothing.
  if (parent_ != nullptr && align_ != alNone) parent_->AlignControls();
}

void TControl::Place(const TBounds& bounds) {
  bounds_ = bounds;
  native_->SetBounds(bounds_);
}

void TControl::RememberAnchorOrigin() {
  anchorOrigin_ = bounds_;
  originParentWidth_ = parent_ != nullptr ? parent_->ClientWidth() : 0;
  originParentHeight_ = parent_ != nullptr ? parent_->ClientHeight() : 0;
}

TBounds TControl::AnchoredBounds(int parentWidth, int parentHeight) const {
  // Starting from the remembered bounds each time, a parent that shrinks and grows back returns
  // the control exactly to its place.
  TBounds bounds = anchorOrigin_;
  Anchor(anchors_.Contains(akLeft), anchors_.Contains(akRight), parentWidth - originParentWidth_,
         bounds.Left, bounds.Width);
  Anchor(anchors_.Contains(akTop), anchors_.Contains(akBottom), parentHeight - originParentHeight_,
         bounds.Top, bounds.Height);
  return bounds;
}

TSize TControl::RoomNeeded() const {
  // The parent sets the width of a strip and both sizes of a fill, so there only their own
  // children ask for room.
  const TSize inner = MinClientSize();
  switch (align_) {
    case alBottom:
      return {inner.Width, Height()};
    case alClient:
      return inner;
    case alNone:
      break;
  }
  // The origin, not the current bounds, goes with the remembered parent size, so the result does
  // not change as the parent is resized.
  const TBounds& b = anchorOrigin_;
  return {Needed(anchors_.Contains(akLeft), anchors_.Contains(akRight), b.Left, b.Width,
                 originParentWidth_),
          Needed(anchors_.Contains(akTop), anchors_.Contains(akBottom), b.Top, b.Height,
                 originParentHeight_)};
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  // Going back to alNone puts the control at its anchored bounds again.
  if (parent_ != nullptr) parent_->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  // The new anchors count from where the control stands now.
  RememberAnchorOrigin();
}

void TControl::SetParent(TWinControl* parent) {
  // Setting the same parent again keeps the control's place in the list, which decides how bottom
  // strips stack.
  if (parent_ == parent) return;
  if (parent_ != nullptr) parent_->Remove(this);
  parent_ = parent;
  native_->SetParent(parent_ != nullptr ? parent_->native_.get() : nullptr);
  if (parent_ != nullptr) parent_->Insert(this);
  // No layout runs here; an aligned control is placed when the parent next lays out its children.
  RememberAnchorOrigin();
}

const TFont& TControl::Font() const {
  static const TFont defaultFont;
  if (ownFont_) return *ownFont_;
  return parent_ != nullptr ? parent_->Font() : defaultFont;
}

void TControl::SetFont(const TFont& font) {
  // The copy is made before the old font is freed, so the argument may be the control's own font.
  ownFont_ = std::make_unique<TFont>(font);
  native_->SetFont(ownFont_.get());
  FontChanged();
}

void TControl::SetName(std::string name) {
  TComponent::SetName(std::move(name));
  native_->SetName(Name());
}

void TControl::SetHint(const String& hint) {
  hint_ = hint;
  native_->SetHint(hint_);
}

void TControl::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  const TBounds& b = bounds_;
  if (name == "Left") {
    // Each coordinate is set with the other three as they stand, and the anchor origin follows
    // every step.
    SetBounds(value.AsInteger(), b.Top, b.Width, b.Height);
  } else if (name == "Top") {
    SetBounds(b.Left, value.AsInteger(), b.Width, b.Height);
  } else if (name == "Width") {
    SetBounds(b.Left, b.Top, value.AsInteger(), b.Height);
  } else if (name == "Height") {
    SetBounds(b.Left, b.Top, b.Width, value.AsInteger());
  } else if (name == "Align") {
    SetAlign(value.AsEnum(kAlignNames));
  } else if (name == "Anchors") {
    SetAnchors(value.AsSet(kAnchorNames));
  } else if (name == "Hint") {
    SetHint(value.AsString());
  } else if (name == "ParentFont") {
    // False changes nothing; true drops the font set by any Font properties read before it.
    if (value.AsBoolean()) {
      ownFont_.reset();
      native_->SetFont(nullptr);
      FontChanged();
    }
  } else if (name.starts_with("Font.")) {
    // Starts from the font in effect, so a single property makes a whole font the control's own,
    // and later changes of the parent's font no longer reach it.
    TFont font = Font();
    const std::string part = name.substr(5);
    if (part == "Name") {
      font.Name = value.AsString();
    } else if (part == "Height") {
      font.Height = value.AsInteger();
    } else if (part == "Charset") {
      font.Charset = value.AsEnum(kCharsetNames);
    } else if (part == "Color") {
      font.Color = value.AsColor();
    } else if (part == "Style") {
      font.Style = value.AsSet(kFontStyleNames);
    } else {
      // This throws, so SetFont below is not reached.
      TComponent::ReadProperty(name, value, reader);
    }
    SetFont(font);
  } else {
    TComponent::ReadProperty(name, value, reader);
  }
}

// The factory runs before the other members are initialised and before any derived class is built,
// so overrides in derived classes are not yet in effect for events reported during it.
TControl::TControl(TComponent* owner, NativeFactory createNative)
    : TComponent(owner), native_(createNative(*this)) {}

TControl::~TControl() {
  if (parent_ != nullptr) parent_->Remove(this);
}

TWinControl::TWinControl(TComponent* owner, NativeFactory createNative, bool tabStop)
    : TControl(owner, createNative), tabStop_(tabStop) {}

TWinControl::~TWinControl() {
  // Children belong to their owner and may outlive the parent; without this their destructors
  // would call Remove on a parent already gone.
  for (TControl* control : controls_) control->parent_ = nullptr;
}

void TWinControl::Insert(TControl* control) { controls_.push_back(control); }

void TWinControl::Remove(TControl* control) { std::erase(controls_, control); }

TBounds TWinControl::ClientRectFor(const TBounds& bounds) const {
  return {0, 0, bounds.Width, bounds.Height};
}

int TWinControl::ClientWidth() const { return ClientRectFor(BoundsRect()).Width; }

int TWinControl::ClientHeight() const { return ClientRectFor(BoundsRect()).Height; }

void TWinControl::Place(const TBounds& bounds) {
  TControl::Place(bounds);
  AlignControls();
}

void TWinControl::FormShown() {
  for (TControl* control : controls_) control->FormShown();
}

// Uses Place rather than SetBounds, which would reset the anchor origins and, for aligned
// children, call back into this layout. In an area 100 high, strips of 20 and 30 get tops 80 and
// 50, the first in the list lowest, and the fill takes the 50 above them.
void TWinControl::AlignControls() {
  const int width = ClientWidth();
  const int height = ClientHeight();
  int bottom = height;
  for (TControl* control : controls_) {
    if (control->align_ != alBottom) continue;
    bottom -= control->Height();
    control->Place({0, bottom, width, control->Height()});
  }
  for (TControl* control : controls_) {
    // Strips higher than the whole area leave the fill a height of 0.
    if (control->align_ == alClient) control->Place({0, 0, width, std::max(bottom, 0)});
  }
  for (TControl* control : controls_) {
    if (control->align_ == alNone) control->Place(control->AnchoredBounds(width, height));
  }
}

// Bottom strips stack up from the bottom, and the client fill needs its room above them;
// anchored controls count from the top of the whole client area.
TSize TWinControl::MinClientSize() const {
  int width = 0;
  int strips = 0;
  int fill = 0;
  int anchored = 0;
  for (const TControl* control : controls_) {
    const TSize needed = control->RoomNeeded();
    width = std::max(width, needed.Width);
    if (control->align_ == alBottom) {
      strips += needed.Height;
    } else if (control->align_ == alClient) {
      // Fills all cover the same area, so the largest counts, while strips add up. Strips of 20
      // and 30, a fill of 40 and anchored controls needing 70 give max(90, 70) = 90.
      fill = std::max(fill, needed.Height);
    } else {
      anchored = std::max(anchored, needed.Height);
    }
  }
  return {width, std::max(strips + fill, anchored)};
}

void TWinControl::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "TabOrder") {
    SetTabOrder(value.AsInteger());
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

std::vector<TWinControl*> TWinControl::TabChain() {
  std::vector<TWinControl*> children;
  for (TControl* control : controls_) {
    if (auto* child = dynamic_cast<TWinControl*>(control)) children.push_back(child);
  }
  // Equal orders keep the order of insertion, and children whose order was never set, at -1, come
  // before those numbered from 0.
  std::stable_sort(children.begin(), children.end(),
                   [](TWinControl* a, TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
  std::vector<TWinControl*> chain;
  for (TWinControl* child : children) {
    // A child that is no tab stop is left out itself, but the controls inside it still join the
    // chain at its place.
    if (child->tabStop_) chain.push_back(child);
    const std::vector<TWinControl*> inner = child->TabChain();
    chain.insert(chain.end(), inner.begin(), inner.end());
  }
  return chain;
}

std::vector<native::Control*> TWinControl::NativeTabChain() {
  std::vector<native::Control*> chain;
  for (TWinControl* control : TabChain()) chain.push_back(control->native_.get());
  return chain;
}

}  // namespace vcl
