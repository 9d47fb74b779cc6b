/*
 * Carries the application from start to end. Initialize starts the toolkit and derives the title,
 * AdoptForm takes ownership of forms and makes the first the main one, and Run shows that form,
 * loops until the loop ends and finalizes. HandleException turns the exception being handled into
 * text for stderr, the answerer that is set, or an error box.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "vcl/ErrorBox.h"
#include "vcl/Forms.h"
#include "vcl/Native.h"
#include "vcl/Text.h"

namespace vcl {
namespace {

TApplication theApplication;
ErrorBoxAnswerer errorBoxAnswerer;

// What is still there at static destruction, when the toolkit's own globals may be gone
// already, is left to the system, reachable.
std::vector<std::unique_ptr<TForm>>* leftAtExit = nullptr;

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program's file name up to its first dot, every letter after the first in lower case.
String DefaultTitle(const std::string& fileName) {
  // "LOOKALIKE.exe" gives "Lookalike"; only the letters A to Z are lowered.
  String title = FromUtf8(fileName.substr(0, fileName.find('.')));
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= u'A' && title[i] <= u'Z') title[i] = static_cast<char16_t>(title[i] + 32);
  }
  return title;
}

String MessageOf(const std::exception_ptr& error) {
  if (!error) return u"Unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return FromUtf8(exception.what());
  } catch (...) {
    return u"Unknown exception";
  }
}

}  // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // Moved into a vector that is never deleted, so the forms' destructors do not run.
  if (!forms_.empty()) leftAtExit = new std::vector<std::unique_ptr<TForm>>(std::move(forms_));
}

void TApplication::Initialize() {
  if (native::ToolkitStarted()) return;
  const std::string programName = FileNameOf(native::ProgramPath());
  native::StartToolkit(programName);
  title_ = DefaultTitle(programName);
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    native::RunLoop();
  }
  Finalize();
}

void TApplication::Finalize() {
  // Cleared before the form it points to is destroyed. The forms go before the toolkit stops,
  // since their native controls belong to it.
  mainForm_ = nullptr;
  forms_.clear();
  native::StopToolkit();
}

void TApplication::HandleException(TObject*) {
  // Outside a catch block the current exception is null, and the message is "Unknown error".
  const String message = MessageOf(std::current_exception());
  if (!native::ToolkitStarted()) {
    std::fprintf(stderr, "%s\n", ToUtf8(message).c_str());
    return;
  }
  if (errorBoxAnswerer) {
    errorBoxAnswerer(title_, message);
    return;
  }
  native::ShowErrorBox(title_, message);
}

void SetErrorBoxAnswerer(ErrorBoxAnswerer answerer) { errorBoxAnswerer = std::move(answerer); }

void CannotStart(const std::string& programName, const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", programName.c_str(), reason.c_str());
  // Ends the process without running static destructors or exit handlers.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace vcl
