/*
 * Builds a form's controls from its text description. The text is parsed into a tree first, then
 * walked from the root down: a control is created, named, given its parent, stored in the form's
 * published field and given its properties before its own children follow. Event names in the text
 * come back through the reader to TPublished, which binds them to the form. Errors in the
 * description gain the resource name and the line on their way out as EReadError.
 */
#include <algorithm>
#include <cctype>
#include <set>

#include "vcl/FormParser.h"
#include "vcl/Forms.h"
#include "vcl/Resources.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"

namespace vcl {
namespace {

template <class Control>
TControl* Create(TComponent* owner) {
  return new Control(owner);
}

// Names are compared exactly, case included; a class missing here is reported as unknown.
const std::pair<const char*, TControl* (*)(TComponent*)> kControlClasses[] = {
    {"TRichEdit", &Create<TRichEdit>}, {"TPanel", &Create<TPanel>}, {"TLabel", &Create<TLabel>},
    {"TButton", &Create<TButton>},     {"TBevel", &Create<TBevel>},
};

std::string ResourceNameOf(const std::string& className) {
  std::string name = className;
  // TfrmSmall becomes TFRMSMALL; unsigned char keeps toupper defined for bytes above 127.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

class DescriptionReader : public TReader {
 public:
  DescriptionReader(TForm& form, const TPublished& published, std::string source)
      : form_(form), published_(published), resource_(std::move(source)) {}

  void Read(const std::string& text) {
    TObjectDescription root;
    try {
      root = ParseFormDescription(text);
    } catch (const EReadError& error) {
      throw EReadError(resource_ + ", " + error.what());
    }
    if (root.className != published_.ClassName()) {
      Fail(root.line, "describes " + root.className + ", not " + published_.ClassName());
    }
    form_.SetName(root.name);
    ReadProperties(form_, root);
    ReadChildren(form_, root);
    // Comes last because the alignment, the smallest size and the tab chain need the whole tree.
    form_.Loaded();
  }

  TNotifyEvent Handler(const std::string& name) const override {
    return published_.BindHandler(form_, name);
  }

 private:
  void ReadProperties(TComponent& component, const TObjectDescription& object) {
    for (const TPropertyDescription& property : object.properties) {
      try {
        component.ReadProperty(property.name, property.value, *this);
      } catch (const EReadError& error) {
        // An error from Handler arrives here too, through ReadProperty, and has no line until this
        // adds the property's.
        Fail(property.line, property.name + " of " + object.name + ": " + error.what());
      }
    }
  }

  void ReadChildren(TWinControl& parent, const TObjectDescription& object) {
    for (const TObjectDescription& child : object.children) {
      // One set serves the whole form, so a name repeated under another parent is refused too.
      if (!names_.insert(child.name).second) Fail(child.line, "a second '" + child.name + "'");
      TControl& control = CreateControl(child);
      control.SetName(child.name);
      control.SetParent(&parent);
      try {
        published_.AssignField(form_, child.name, control);
      } catch (const EReadError& error) {
        Fail(child.line, error.what());
      }
      ReadProperties(control, child);
      // Children need a TWinControl as parent; the error names the first child's line, not the
      // control's.
      if (auto* container = dynamic_cast<TWinControl*>(&control)) {
        ReadChildren(*container, child);
      } else if (!child.children.empty()) {
        Fail(child.children.front().line, child.className + " cannot hold other controls");
      }
    }
  }

  TControl& CreateControl(const TObjectDescription& object) {
    for (const auto& [className, create] : kControlClasses) {
      // The form owns controls at any depth; the enclosing control is just their parent.
      if (object.className == className) return *create(&form_);
    }
    Fail(object.line, "unknown class " + object.className);
  }

  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw EReadError(resource_ + ", line " + std::to_string(line) + ": " + message);
  }

  TForm& form_;
  const TPublished& published_;
  std::string resource_;
  std::set<std::string> names_;
};

}  // namespace

void TPublished::AssignField(TForm& form, const std::string& name, TComponent& component) const {
  const auto field = fields_.find(name);
  if (field == fields_.end()) {
    throw EReadError(className_ + " has no published field '" + name + "'");
  }
  // The stored setter answers false when the component is not of the field's class, as with a
  // TLabel for a TButton field.
  if (!field->second(form, component)) {
    throw EReadError("the field '" + name + "' of " + className_ + " is of another class");
  }
}

TNotifyEvent TPublished::BindHandler(TForm& form, const std::string& name) const {
  const auto handler = handlers_.find(name);
  if (handler == handlers_.end()) {
    throw EReadError(className_ + " has no published handler '" + name + "'");
  }
  return handler->second(form);
}

void ReadFormDescription(TForm& form, const TPublished& published, const std::string& text,
                         const std::string& source) {
  DescriptionReader(form, published, source).Read(text);
}

void TForm::ReadDescription(const TPublished& published) {
  const std::string resource = ResourceNameOf(published.ClassName());
  ReadFormDescription(*this, published, ReadResource(resource), resource);
}

}  // namespace vcl
