/*
 * Sends each question to the answer function set for it, or else to the backend's dialog. The
 * answers are one set shared by the whole program, looked up at every call. File filters and the
 * save answer are converted between the types used here and the backend's, so callers deal only
 * with the former.
 */
#include "vcl/Dialogs.h"

#include <utility>

#include "vcl/Native.h"

namespace vcl {
namespace {

TDialogAnswers answers;

std::vector<native::FileFilter> Native(const std::vector<TFileFilter>& filters) {
  std::vector<native::FileFilter> native;
  for (const TFileFilter& filter : filters) native.push_back({filter.Name, filter.Patterns});
  return native;
}

TSaveAnswer FromNative(native::SaveAnswer answer) {
  // Anything other than Save or DontSave comes out as Cancel.
  switch (answer) {
    case native::SaveAnswer::Save:
      return TSaveAnswer::Save;
    case native::SaveAnswer::DontSave:
      return TSaveAnswer::DontSave;
    case native::SaveAnswer::Cancel:
      break;
  }
  return TSaveAnswer::Cancel;
}

}  // namespace

std::optional<std::filesystem::path> AskFileToOpen(const String& title,
                                                   const std::vector<TFileFilter>& filters) {
  // The answer function gets the title only; the filters matter just to the real dialog.
  if (answers.FileToOpen) return answers.FileToOpen(title);
  return native::AskFileToOpen(title, Native(filters));
}

std::optional<std::filesystem::path> AskFileToSave(const String& title,
                                                   const std::vector<TFileFilter>& filters,
                                                   const std::filesystem::path& suggested) {
  if (answers.FileToSave) return answers.FileToSave(title, suggested);
  return native::AskFileToSave(title, Native(filters), suggested);
}

TSaveAnswer AskToSave(const String& title, const String& question) {
  if (answers.Save) return answers.Save(question);
  return FromNative(native::AskToSave(title, question));
}

bool AskToStop(const String& title, const String& question) {
  if (answers.Stop) return answers.Stop(question);
  return native::AskToStop(title, question);
}

void ShowMessage(const String& title, const String& message) {
  if (answers.Message) return answers.Message(title, message);
  native::ShowMessageBox(title, message);
}

// Replaces the whole set, so a member left empty sends its question back to the screen, even if it
// was answered before.
void SetDialogAnswers(TDialogAnswers newAnswers) { answers = std::move(newAnswers); }

}  // namespace vcl
