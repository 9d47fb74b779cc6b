#pragma once

// Components, controls and the controls that hold others.

#include <memory>
#include <string>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Native.h"
#include "vcl/Object.h"
#include "vcl/Set.h"
#include "vcl/Streaming.h"
#include "vcl/String.h"

namespace vcl {

class TWinControl;

// Owns the components created with it as their owner, and frees them with itself.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* Owner);
  ~TComponent() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Sets one property from a form description; throws EReadError for one it does not know.
  virtual void ReadProperty(const std::string& name, const TValue& value, TReader& reader);
  // Called once the whole description has been read.
  virtual void Loaded() {}

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

enum TAlign { alNone, alBottom, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

// The toolkit's control is reached only through the backend interface; the events it reports
// arrive here.
class TControl : public TComponent, public native::Events {
 public:
  ~TControl() override;

  const TBounds& BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width; }
  int Height() const { return bounds_.Height; }
  void SetBounds(int left, int top, int width, int height);

  void SetAlign(TAlign align);
  void SetAnchors(TAnchors anchors);

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  // The parent's font until a font of its own is set.
  const TFont& Font() const;
  void SetFont(const TFont& font);
  const String& Hint() const { return hint_; }
  void SetHint(const String& hint);

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;

  // The smallest client area of the parent in which the control shows whole, wherever its
  // alignment and anchors move it.
  TSize RoomNeeded() const;
  // The smallest client area in which every child shows whole; none for a control without.
  virtual TSize MinClientSize() const { return {0, 0}; }

 protected:
  // Makes the toolkit's control once this object can receive its events.
  using NativeFactory = std::unique_ptr<native::Control> (*)(native::Events& events);
  TControl(TComponent* owner, NativeFactory createNative);
  native::Control& NativeControl() const { return *native_; }
  // Where the layout of the parent puts the control; nothing else moves it.
  virtual void Place(const TBounds& bounds);
  virtual void FontChanged() {}
  // The form is shown for the first time: what was done to the control until now was the
  // form's set-up, not the user's.
  virtual void FormShown() {}

 private:
  friend class TWinControl;
  TBounds AnchoredBounds(int parentWidth, int parentHeight) const;
  void RememberAnchorOrigin();

  std::unique_ptr<native::Control> native_;
  TWinControl* parent_ = nullptr;
  TBounds bounds_;
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  // The bounds and the parent's client size when the bounds were last set on purpose.
  TBounds anchorOrigin_;
  int originParentWidth_ = 0;
  int originParentHeight_ = 0;
  std::unique_ptr<TFont> ownFont_;
  String hint_;
};

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  int ClientWidth() const;
  int ClientHeight() const;

  void SetTabOrder(int order) { tabOrder_ = order; }

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;

  // The controls that take the focus with Tab, in the order Tab visits them.
  std::vector<TWinControl*> TabChain();

  TSize MinClientSize() const override;

 protected:
  TWinControl(TComponent* owner, NativeFactory createNative, bool tabStop);
  void Place(const TBounds& bounds) override;
  void FormShown() override;
  // Lays the children out in the client area: bottom strips first, then the client fill, then
  // the anchored controls.
  void AlignControls();
  // The size of the client area for given outer bounds; the same by default.
  virtual TBounds ClientRectFor(const TBounds& bounds) const;
  std::vector<native::Control*> NativeTabChain();

 private:
  friend class TControl;
  void Insert(TControl* control);
  void Remove(TControl* control);

  std::vector<TControl*> controls_;
  int tabOrder_ = -1;
  bool tabStop_;
};

}  // namespace vcl
