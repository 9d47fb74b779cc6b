#pragma once

// The file the window shows: opened into the editor, saved back in its own form, and the
// question before unsaved changes could be lost. Text files keep their encoding, byte order
// mark and line ends; a document keeps every byte but the letters that changed.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "documents/Document.h"
#include "ui/TextFile.h"
#include "vcl/Forms.h"
#include "vcl/RichEdit.h"

class TOpenedFile {
 public:
  TOpenedFile(vcl::TForm& form, vcl::TRichEdit& editor);
  ~TOpenedFile();

  // Each asks first what to do with unsaved changes; a file that cannot be read is said so,
  // and the editor keeps what it had.
  void Open(const std::filesystem::path& path);
  void OpenChosen();
  // False when nothing was written: cancelled, or the file could not take the text.
  bool Save();
  bool SaveAs();
  // Whether the window may close, or another file take this one's place: asks «Сохранить»,
  // «Не сохранять», «Отмена» while the file has unsaved changes.
  bool MayLeave();
  // The editor's text changed.
  void Changed();

  // Called with the file's path each time one is opened or saved.
  std::function<void(const std::filesystem::path&)> OnFileNamed;

 private:
  void Load(const std::filesystem::path& path);
  void Show(const std::filesystem::path& path, const vcl::String& text);
  void Write(const std::filesystem::path& path, const std::string& bytes);
  std::optional<std::string> DocumentBytes();
  void Saved(const std::filesystem::path& path);
  void ShowTitle();
  void Named(const std::filesystem::path& path);

  vcl::TForm& form_;
  vcl::TRichEdit& editor_;
  vcl::String formCaption_;
  std::optional<std::filesystem::path> path_;
  TTextForm textForm_;
  std::unique_ptr<documents::Document> document_;
  vcl::String savedText_;
  bool modified_ = false;
};
