#pragma once

// Forms, the table of what a form class publishes, and the application.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace vcl {

class TForm;

// What a form class publishes to its form description: the fields that receive the controls
// and the handlers that events are bound to, by name.
class TPublished {
 public:
  explicit TPublished(std::string className) : className_(std::move(className)) {}

  template <class Form, class Control>
  TPublished& Field(const std::string& name, Control* Form::*field) {
    fields_[name] = [field](TForm& form, TComponent& component) {
      auto* control = dynamic_cast<Control*>(&component);
      if (control != nullptr) static_cast<Form&>(form).*field = control;
      return control != nullptr;
    };
    return *this;
  }

  template <class Form>
  TPublished& Handler(const std::string& name, void (Form::*handler)(TObject*)) {
    handlers_[name] = [handler](TForm& form) -> TNotifyEvent {
      auto* typed = &static_cast<Form&>(form);
      return [typed, handler](TObject* sender) { (typed->*handler)(sender); };
    };
    return *this;
  }

  const std::string& ClassName() const { return className_; }
  // Stores component in the field of that name; throws EReadError when there is no such
  // field or its class does not fit.
  void AssignField(TForm& form, const std::string& name, TComponent& component) const;
  TNotifyEvent BindHandler(TForm& form, const std::string& name) const;

 private:
  std::string className_;
  std::map<std::string, std::function<bool(TForm&, TComponent&)>> fields_;
  std::map<std::string, std::function<TNotifyEvent(TForm&)>> handlers_;
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* Owner);
  ~TForm() override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  void SetClientSize(int width, int height);
  bool ShowHint() const { return showHint_; }

  // Shows the window where its bounds put it, moved the least distance that keeps it wholly
  // on the screen's work area.
  void Show();
  // Asks the window to close, as the user does: OnCloseQuery may keep it open.
  void Close();

  // A menu bar above the client area; the client area keeps its size and its controls.
  void SetMenu(std::vector<TMenu> menus);

  TNotifyEvent OnShow;
  // Asked when the user closes the window; false keeps it open.
  std::function<bool()> OnCloseQuery;
  // Files dropped on the window, in the order the file manager gives them.
  std::function<void(const std::vector<std::filesystem::path>&)> OnDropFiles;

  void ReadProperty(const std::string& name, const TValue& value, TReader& reader) override;
  void Loaded() override;

  // Reads the form description stored as the resource named after the class in capitals.
  void ReadDescription(const TPublished& published);

 protected:
  TBounds ClientRectFor(const TBounds& bounds) const override;

 private:
  native::Window& Window() const;
  void Shown() override;
  void ClientResized(int width, int height) override;
  const TMenuItem& MenuItem(int menu, int item) const;
  void MenuItemChosen(int menu, int item) override;
  bool MenuItemEnabled(int menu, int item) override;
  bool CloseQuery() override;
  void FilesDropped(const std::vector<std::filesystem::path>& paths) override;

  String caption_;
  bool showHint_ = false;
  bool shownOnce_ = false;
  std::vector<TMenu> menus_;
};

// Reads a description given as text; source names it in errors.
void ReadFormDescription(TForm& form, const TPublished& published, const std::string& text,
                         const std::string& source);

// Creates a form of the given class and reads its description. The form has no owner: whoever
// holds it frees it, once.
template <class TFormClass>
std::unique_ptr<TFormClass> LoadForm() {
  auto form = std::make_unique<TFormClass>(nullptr);
  form->ReadDescription(TFormClass::Published());
  return form;
}

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Starts the toolkit. When it cannot start, it says so on one line and ends the program.
  void Initialize();

  template <class TFormClass>
  void CreateForm(TFormClass*& reference) {
    auto form = LoadForm<TFormClass>();
    reference = form.get();
    AdoptForm(std::move(form));
  }

  // Shows the main form and processes events until it is closed, then frees the forms and
  // the toolkit.
  void Run();
  // Frees the forms and the toolkit; Run ends with it.
  void Finalize();

  // Shows the message of the exception being handled in an error box under the title.
  void HandleException(TObject* Sender);

  // The executable's name up to its first dot, every letter after the first in lower case.
  const String& Title() const { return title_; }

 private:
  void AdoptForm(std::unique_ptr<TForm> form);

  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  String title_;
};

extern TApplication* Application;

}  // namespace vcl
