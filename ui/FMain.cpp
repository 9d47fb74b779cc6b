#include "ui/FMain.h"

#include <string>
#include <system_error>
#include <utility>

#include "lookalike/Lookalike.h"
#include "vcl/Dialogs.h"
#include "vcl/ScopedValue.h"
#include "vcl/Text.h"

using namespace vcl;
using lookalike::CountLat;
using lookalike::IsLatChar;
using lookalike::ReplaceSimilar;

TfrmMain* frmMain = nullptr;

namespace {

// Turns the editor's redrawing off for its lifetime, and back on on every way out.
class RedrawOff {
 public:
  explicit RedrawOff(TRichEditLines& lines) : lines_(lines) { lines_.BeginUpdate(); }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;
  ~RedrawOff() { lines_.EndUpdate(); }

 private:
  TRichEditLines& lines_;
};

String PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return FromUtf8(std::string(text.begin(), text.end()));
}

// Swapping the two lists reverses the direction. From Cyrillic to Latin, "Мама" becomes "Maмa":
// the small м stays.
void ExchangeLookalikes(TRichEdit& editor, const String& find, const String& replacement) {
  String text = editor.Text();
  ReplaceSimilar(text, find, replacement);
  editor.SetText(text);
}

}  // namespace

TfrmMain::TfrmMain(TComponent* Owner) : TForm(Owner) {}

const TPublished& TfrmMain::Published() {
  // Controls and handlers are bound by these strings, so a renamed one must be renamed in the form
  // description too.
  static const TPublished published =
      TPublished("TfrmMain")
          .Field("reMain", &TfrmMain::reMain)
          .Field("Panel1", &TfrmMain::Panel1)
          .Field("labLatCount", &TfrmMain::labLatCount)
          .Field("butReplaceRusTuLan", &TfrmMain::butReplaceRusTuLan)
          .Field("butHighlight", &TfrmMain::butHighlight)
          .Field("butLatToRus", &TfrmMain::butLatToRus)
          .Field("Bevel1", &TfrmMain::Bevel1)
          .Handler("butReplaceRusTuLanClick", &TfrmMain::butReplaceRusTuLanClick)
          .Handler("FormShow", &TfrmMain::FormShow)
          .Handler("butHighlightClick", &TfrmMain::butHighlightClick)
          .Handler("reMainChange", &TfrmMain::reMainChange)
          .Handler("butLatToRusClick", &TfrmMain::butLatToRusClick);
  return published;
}

void TfrmMain::FormShow(TObject*) {
  sRusSimilar = lookalike::kRusSimilar;
  sLatSimilar = lookalike::kLatSimilar;
  sLatLetters = lookalike::kLatLetters;
  bCountEnabled = true;
  if (!mixedWords) {
    CreateMixedCount();
    mixedWords = std::make_unique<TMixedWords>(*reMain, *labMixedCount);
    openedFile = std::make_unique<TOpenedFile>(*this, *reMain);
    OnCloseQuery = [this] { return openedFile->MayLeave(); };
    recentFiles = std::make_unique<TRecentFiles>(TRecentFiles::DefaultStore());
    openedFile->OnFileNamed = [this](const std::filesystem::path& path) {
      recentFiles->Add(path);
      CreateMenu();
    };
    OnDropFiles = [this](const auto& paths) { FilesDropped(paths); };
    CreateMenu();
  }
  reMain->Clear();
  if (FileToOpen) openedFile->Open(*std::exchange(FileToOpen, std::nullopt));
}

void TfrmMain::reMainChange(TObject*) {
  if (!bCountEnabled) return;
  ShowLatCount();
  mixedWords->ShowCount();
  openedFile->Changed();
}

void TfrmMain::butReplaceRusTuLanClick(TObject*) {
  ExchangeLookalikes(*reMain, sRusSimilar, sLatSimilar);
  HighlightLat();
}

void TfrmMain::butLatToRusClick(TObject*) {
  ExchangeLookalikes(*reMain, sLatSimilar, sRusSimilar);
  HighlightLat();
}

void TfrmMain::butHighlightClick(TObject*) { HighlightLat(); }

// On the count's line, at the right edge of the buttons, growing to the left.
void TfrmMain::CreateMixedCount() {
  labMixedCount = new TLabel(this);
  labMixedCount->SetName("labMixedCount");
  labMixedCount->SetParent(Panel1);
  labMixedCount->SetAlignment(taRightJustify);
  const int right = butHighlight->Left() + butHighlight->Width();
  labMixedCount->SetBounds(right, labLatCount->Top(), 0, labLatCount->Height());
  labMixedCount->SetAnchors({akTop, akRight});
  labMixedCount->SetFont(labLatCount->Font());
}

void TfrmMain::CreateMenu() {
  const TShortCut none;
  SetMenu({
      {u"Файл", FileItems()},
      {u"Правка", EditingItems()},
      {u"Слова", mixedWords->MenuItems()},
      {u"Справка", {{u"О программе", none, {}, [this](TObject*) { ShowAbout(); }}}},
  });
}

// The recent files between the commands and «Выход», numbered, with their whole paths.
std::vector<TMenuItem> TfrmMain::FileItems() {
  const TShortCut none;
  std::vector<TMenuItem> items = {
      {u"Открыть…", {'O', true}, {}, [this](TObject*) { openedFile->OpenChosen(); }},
      {u"Сохранить", {'S', true}, {}, [this](TObject*) { openedFile->Save(); }},
      {u"Сохранить как…", none, {}, [this](TObject*) { openedFile->SaveAs(); }},
      {}};
  int number = 0;
  for (const std::filesystem::path& path : recentFiles->Files()) {
    items.push_back({IntToStr(++number) + u" " + CaptionShowing(PathText(path)),
                     none,
                     {},
                     [this, path](TObject*) { OpenRecent(path); }});
  }
  if (number > 0) items.emplace_back();
  items.push_back({u"Выход", none, {}, [this](TObject*) { Close(); }});
  return items;
}

// A file that is gone leaves the list, with a word why.
void TfrmMain::OpenRecent(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return openedFile->Open(path);
  ShowMessage(u"Недавние файлы",
              u"Файла «" + PathText(path) + u"» больше нет: он убран из списка.");
  recentFiles->Remove(path);
  CreateMenu();
}

// Only the first of several files opens: the window holds one.
void TfrmMain::FilesDropped(const std::vector<std::filesystem::path>& paths) {
  if (!paths.empty()) openedFile->Open(paths.front());
}

// The editor's own commands, which answer their keys themselves.
std::vector<TMenuItem> TfrmMain::EditingItems() {
  using native::EditingCommand;
  const struct {
    const char16_t* caption;
    TShortCut keys;
    EditingCommand command;
    bool separatorBefore;
  } kItems[] = {
      {u"Отменить", {'Z', true}, EditingCommand::Undo, false},
      {u"Повторить", {'Y', true}, EditingCommand::Redo, false},
      {u"Вырезать", {'X', true}, EditingCommand::Cut, true},
      {u"Копировать", {'C', true}, EditingCommand::Copy, false},
      {u"Вставить", {'V', true}, EditingCommand::Paste, false},
      {u"Удалить", {kKeyDelete}, EditingCommand::Delete, false},
      {u"Выделить всё", {'A', true}, EditingCommand::SelectAll, true},
  };
  std::vector<TMenuItem> items;
  for (const auto& item : kItems) {
    if (item.separatorBefore) items.emplace_back();
    const EditingCommand command = item.command;
    items.push_back({item.caption, item.keys, [this, command] { return reMain->CanRun(command); },
                     [this, command](TObject*) { reMain->Run(command); }, true});
  }
  return items;
}

void TfrmMain::ShowAbout() {
  ShowMessage(u"О программе", u"Латиница в кириллице (lookalike) " + FromUtf8(LOOKALIKE_VERSION) +
                                  u"\nЛицензия MIT");
}

void TfrmMain::ShowLatCount() {
  const std::size_t n = CountLat(reMain->Text(), sLatLetters);
  labLatCount->SetCaption(u"Количество латинских букв в тексте: " +
                          IntToStr(static_cast<long long>(n)));
}

// Every character gets a colour, so red also leaves letters that are no longer Latin. The
// change event that ending the update raises finds counting off and does not recount.
void TfrmMain::HighlightLat() {
  const ScopedValue countingOff(bCountEnabled, false);
  const RedrawOff redrawOff(reMain->Lines());
  const String t = reMain->Text();
  const int n = static_cast<int>(t.size());
  for (int k = 0; k < n; ++k) {
    reMain->SetSelStart(k);
    reMain->SetSelLength(1);
    const bool latin = IsLatChar(t[static_cast<std::size_t>(k)], sLatLetters);
    reMain->SelAttributes().SetColor(latin ? clRed : clWindowText);
  }
  reMain->SetSelLength(0);
}
