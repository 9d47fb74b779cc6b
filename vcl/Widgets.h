#pragma once

// The simple controls: label, button, panel and bevel.

#include "vcl/Controls.h"

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify };

// Sizes itself to its caption: from its left edge, or, right-justified, from its right edge.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* Owner);

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  void SetAlignment(TAlignment alignment) { alignment_ = alignment; }

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;

 protected:
  void FontChanged() override;

 private:
  void AutoSize();
  String caption_;
  TAlignment alignment_ = taLeftJustify;
};

// Takes the focus from the keyboard only: a click leaves the focus where the user was working.
class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* Owner);

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  TNotifyEvent OnClick;

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;

 private:
  void Clicked() override;
  String caption_;
};

enum TBevelCut { bvNone };

// A plain strip that holds other controls.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* Owner);

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;
};

enum TBevelShape { bsTopLine };

// A separating line along its top edge.
class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* Owner);

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;
};

}  // namespace vcl
