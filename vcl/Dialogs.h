#pragma once

// The window's questions to the user: which file to open or to save to, whether to save the
// changes, and a message. Tests answer them ahead: while answers are set, each question goes
// to them instead of the screen, whatever the backend.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "vcl/String.h"

namespace vcl {

enum class TSaveAnswer { Save, DontSave, Cancel };

// A kind of file a dialog offers: its name and its patterns, "*.txt *.md".
struct TFileFilter {
  String Name;
  String Patterns;
};

std::optional<std::filesystem::path> AskFileToOpen(const String& title,
                                                   const std::vector<TFileFilter>& filters);
std::optional<std::filesystem::path> AskFileToSave(const String& title,
                                                   const std::vector<TFileFilter>& filters,
                                                   const std::filesystem::path& suggested);
// «Сохранить», «Не сохранять», «Отмена».
TSaveAnswer AskToSave(const String& title, const String& question);
// «Остановить», «Продолжить»: true to stop.
bool AskToStop(const String& title, const String& question);
void ShowMessage(const String& title, const String& message);

// What answers in the user's place; an empty member leaves that question to the screen.
struct TDialogAnswers {
  std::function<std::optional<std::filesystem::path>(const String& title)> FileToOpen;
  std::function<std::optional<std::filesystem::path>(const String& title,
                                                     const std::filesystem::path& suggested)>
      FileToSave;
  std::function<TSaveAnswer(const String& question)> Save;
  std::function<void(const String& title, const String& message)> Message;
  // Given last, so that answers set without it need not name it.
  std::function<bool(const String& question)> Stop = nullptr;
};
void SetDialogAnswers(TDialogAnswers answers);

}  // namespace vcl
