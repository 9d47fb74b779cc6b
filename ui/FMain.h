#pragma once

// The tool's one window: the editor, the count of Latin letters, and three commands.

#include <filesystem>
#include <memory>
#include <optional>

#include "ui/MixedWords.h"
#include "ui/OpenedFile.h"
#include "ui/RecentFiles.h"
#include "vcl/Forms.h"
#include "vcl/RichEdit.h"
#include "vcl/Widgets.h"

class TfrmMain : public vcl::TForm {
 public:  // published: filled and bound by name from the form description
  vcl::TRichEdit* reMain = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TLabel* labLatCount = nullptr;
  vcl::TButton* butReplaceRusTuLan = nullptr;
  vcl::TButton* butHighlight = nullptr;
  vcl::TButton* butLatToRus = nullptr;
  vcl::TBevel* Bevel1 = nullptr;

  void butReplaceRusTuLanClick(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void butHighlightClick(vcl::TObject* Sender);
  void reMainChange(vcl::TObject* Sender);
  void butLatToRusClick(vcl::TObject* Sender);

  explicit TfrmMain(vcl::TComponent* Owner);
  static const vcl::TPublished& Published();

  // The file that the window opens once it is shown.
  std::optional<std::filesystem::path> FileToOpen;
  // Beside the count of Latin letters, how many words mix alphabets.
  vcl::TLabel* labMixedCount = nullptr;

 private:
  vcl::String sLatLetters;
  vcl::String sLatSimilar;
  vcl::String sRusSimilar;
  bool bCountEnabled = false;  // while false, changes of the editor leave the count alone
  std::unique_ptr<TMixedWords> mixedWords;  // the editor's commands for words that mix alphabets
  std::unique_ptr<TOpenedFile> openedFile;
  std::unique_ptr<TRecentFiles> recentFiles;

  void HighlightLat();
  void ShowLatCount();
  void CreateMixedCount();
  void CreateMenu();
  std::vector<vcl::TMenuItem> FileItems();
  void OpenRecent(const std::filesystem::path& path);
  void FilesDropped(const std::vector<std::filesystem::path>& paths);
  std::vector<vcl::TMenuItem> EditingItems();
  void ShowAbout();
};

extern TfrmMain* frmMain;
