#include "ui/OpenedFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "cli/Content.h"
#include "cli/DocumentFiles.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "lookalike/Alphabets.h"
#include "vcl/Dialogs.h"
#include "vcl/Text.h"

using namespace vcl;
namespace fs = std::filesystem;

namespace {

const std::vector<TFileFilter> kFileKinds = {
    {u"Тексты и документы",
     u"*.txt *.md *.docx *.odt *.fodt *.rtf *.html *.htm *.xhtml *.fb2 "
     u"*.epub *.pdf"},
    {u"Все файлы", u"*"}};
const std::vector<TFileFilter> kTextKinds = {{u"Тексты", u"*.txt *.md"}, {u"Все файлы", u"*"}};

String NameOf(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return FromUtf8(std::string(name.begin(), name.end()));
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::string Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) throw std::runtime_error("не удаётся прочитать файл");
  if (!file.is_open()) throw std::runtime_error("не удаётся открыть файл");
  return bytes;
}

// The letters the user changed in a document's text, when that is all that changed: each
// character (one unit, or the two of a surrogate pair, as «𝐌») in place of one letter or of a
// letter and its stress mark (as the word fix writes «о́» for «ó»), and the same line breaks.
// None when an edit is more than that.
std::optional<std::vector<documents::Change>> LetterChanges(std::u16string_view before,
                                                            std::u16string_view after) {
  constexpr char16_t kStress = 0x0301;
  std::vector<documents::Change> changes;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < before.size() && j < after.size()) {
    if (before[i] == after[j]) {
      ++i;
      ++j;
      continue;
    }
    if (before[i] == u'\n' || after[j] == u'\n') return std::nullopt;
    const std::size_t length = lookalike::UnitsOfCharacterAt(before, i);
    const bool stressed = j + 1 < after.size() && after[j + 1] == kStress &&
                          (i + length == before.size() || before[i + length] != kStress);
    const std::size_t written = stressed ? 2 : 1;
    changes.push_back({i, length, String(after.substr(j, written))});
    i += length;
    j += written;
  }
  if (i != before.size() || j != after.size()) return std::nullopt;
  return changes;
}

void SayCannot(const String& doing, const fs::path& path, const std::exception& error) {
  const auto* document = dynamic_cast<const documents::DocumentError*>(&error);
  const std::string why = document ? cli::MessageOf(*document) : error.what();
  ShowMessage(doing, u"«" + NameOf(path) + u"»: " + FromUtf8(why));
}

}  // namespace

// The window speaks Russian, and so must the command line's messages that it passes on.
TOpenedFile::TOpenedFile(TForm& form, TRichEdit& editor)
    : form_(form), editor_(editor), formCaption_(form.Caption()) {
  cli::UseLanguage(cli::Language::Russian);
}

TOpenedFile::~TOpenedFile() = default;

void TOpenedFile::Open(const fs::path& path) {
  if (MayLeave()) Load(path);
}

void TOpenedFile::OpenChosen() {
  if (!MayLeave()) return;
  if (const auto path = AskFileToOpen(u"Открыть", kFileKinds)) Load(*path);
}

void TOpenedFile::Load(const fs::path& path) {
  try {
    std::string bytes = Bytes(path);
    const std::string_view start = std::string_view(bytes).substr(0, cli::kBytesToTellBinary);
    if (const auto format = documents::Recognised(bytes, Utf8Of(path))) {
      auto document = documents::Read(*format, std::move(bytes));
      const String text = WithCrLf(document->Text());
      document_ = std::move(document);
      Show(path, text);
    } else if (cli::LooksBinary(start)) {
      throw std::runtime_error("это не текст и не документ");
    } else {
      TTextForm textForm;
      const String text = ReadTextFile(bytes, textForm);
      document_.reset();
      textForm_ = textForm;
      Show(path, text);
    }
  } catch (const std::exception& error) {
    SayCannot(u"Открыть", path, error);
  }
}

// The text is the file's before the editor shows it, so that the change it raises is none.
void TOpenedFile::Show(const fs::path& path, const String& text) {
  path_ = path;
  savedText_ = text;
  modified_ = false;
  editor_.SetText(text);
  editor_.ClearUndo();
  Named(path);
}

bool TOpenedFile::Save() {
  if (!path_) return SaveAs();
  try {
    const std::optional<std::string> bytes =
        document_ ? DocumentBytes() : WriteTextFile(editor_.Text(), textForm_);
    if (!bytes) return SaveAs();
    Write(*path_, *bytes);
    Saved(*path_);
    return true;
  } catch (const std::exception& error) {
    SayCannot(u"Сохранить", *path_, error);
    return false;
  }
}

// A document takes back the letters the commands changed; where the user changed more, it would
// lose that or be damaged, so the text goes to a file of its own instead.
std::optional<std::string> TOpenedFile::DocumentBytes() {
  const auto changes = LetterChanges(document_->Text(), WithLf(editor_.Text()));
  if (document_->Writable() && changes) return document_->Changed(*changes);
  ShowMessage(u"Сохранить",
              document_->Writable()
                  ? u"В документ записываются только исправленные буквы, а текст изменён "
                    u"больше: сохраните его как текст."
                  : u"PDF не записывается: сохраните текст отдельно или исправьте исходный "
                    u"документ.");
  return std::nullopt;
}

bool TOpenedFile::SaveAs() {
  const fs::path suggested = path_ ? path_->filename().replace_extension(".txt") : "текст.txt";
  const auto path = AskFileToSave(u"Сохранить как", kTextKinds, suggested);
  if (!path) return false;
  TTextForm form = document_ ? TTextForm() : textForm_;
  try {
    std::string bytes;
    try {
      bytes = WriteTextFile(editor_.Text(), form);
    } catch (const std::runtime_error&) {
      form = TTextForm();  // what the old encoding cannot hold goes into UTF-8
      bytes = WriteTextFile(editor_.Text(), form);
    }
    Write(*path, bytes);
    textForm_ = form;
    document_.reset();
    Saved(*path);
    return true;
  } catch (const std::exception& error) {
    SayCannot(u"Сохранить как", *path, error);
    return false;
  }
}

// Through a file beside it that takes its place whole, so that a failed write leaves the old
// file as it was; a new file is made first, and removed again if the write fails.
void TOpenedFile::Write(const fs::path& path, const std::string& bytes) {
  const bool existed = fs::exists(path);
  if (!existed) std::ofstream(path, std::ios::binary);
  try {
    cli::Replacement replacement(Utf8Of(path));
    if (std::fwrite(bytes.data(), 1, bytes.size(), replacement.Stream()) != bytes.size()) {
      throw std::runtime_error("не удаётся записать файл");
    }
    replacement.Commit();
  } catch (...) {
    std::error_code ignored;
    if (!existed) fs::remove(path, ignored);
    throw;
  }
}

void TOpenedFile::Saved(const fs::path& path) {
  path_ = path;
  savedText_ = editor_.Text();
  modified_ = false;
  Named(path);
}

void TOpenedFile::Named(const fs::path& path) {
  ShowTitle();
  if (OnFileNamed) OnFileNamed(path);
}

bool TOpenedFile::MayLeave() {
  if (!path_ || !modified_) return true;
  switch (AskToSave(formCaption_, u"Сохранить изменения в «" + NameOf(*path_) + u"»?")) {
    case TSaveAnswer::Save:
      return Save();
    case TSaveAnswer::DontSave:
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

// Compared with what was saved only until the first difference: after that a keystroke costs
// nothing here.
void TOpenedFile::Changed() {
  if (!path_ || modified_) return;
  modified_ = editor_.Text() != savedText_;
  if (modified_) ShowTitle();
}

void TOpenedFile::ShowTitle() {
  if (!path_) return form_.SetCaption(formCaption_);
  form_.SetCaption(NameOf(*path_) + (modified_ ? u"*" : u"") + u" — " + formCaption_);
}
