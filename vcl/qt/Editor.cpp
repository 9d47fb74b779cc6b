// The editor on Qt: the content of a QTextDocument, where a paragraph break is U+2029.

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "vcl/BusyCursor.h"
#include "vcl/ContentPositions.h"
#include "vcl/qt/QtControl.h"
#include "vcl/qt/RichTextEdit.h"

namespace vcl::native {
namespace {

using qt::FromQString;
using qt::QtControl;
using qt::ToQColor;
using qt::ToQString;

bool HasColour(const QTextCharFormat& format, TColor color) {
  if (color == clWindowText) return !format.hasProperty(QTextFormat::ForegroundBrush);
  const QBrush brush = format.foreground();
  return format.hasProperty(QTextFormat::ForegroundBrush) && brush.style() == Qt::SolidPattern &&
         brush.color() == ToQColor(color);
}

void SetColour(QTextCharFormat& format, TColor color) {
  if (color == clWindowText) {
    format.clearForeground();
  } else {
    format.setForeground(ToQColor(color));
  }
}

QTextCharFormat MarkFormat() {
  QTextCharFormat format;
  format.setBackground(qt::ToQColor(kMarkTint));
  format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
  format.setUnderlineColor(qt::ToQColor(kMarkLine));
  return format;
}

// A command on a novel makes a million changes and walks tens of thousands of paragraphs: the
// window answers meanwhile, asked every so many, each a few microseconds.
constexpr int kBetweenAnswers = 256;

// One change of colour: the stretch, and which of the new formats it takes.
struct Change {
  int from;
  int to;
  std::size_t format;
};

// The formats that changes take, each made once per format of the document and colour: a pass
// changes hundreds of thousands of stretches, but only a few formats.
class NewFormats {
 public:
  // The index of the format that the fragment takes in that colour; none when it has it.
  // Runs mostly alternate between two colours over fragments of one format: the last two
  // answers are kept at hand.
  std::optional<std::size_t> For(const QTextFragment& fragment, TColor color) {
    const Key key{fragment.charFormatIndex(), color};
    for (const auto& [recentKey, answer] : recent_) {
      if (recentKey == key) return answer;
    }
    auto found = known_.find(key);
    if (found == known_.end()) found = known_.emplace(key, Made(fragment, color)).first;
    if (recent_.size() == 2) recent_.pop_back();
    recent_.insert(recent_.begin(), *found);
    return found->second;
  }
  const QTextCharFormat& operator[](std::size_t index) const { return formats_[index]; }

 private:
  std::optional<std::size_t> Made(const QTextFragment& fragment, TColor color) {
    QTextCharFormat format = fragment.charFormat();
    if (HasColour(format, color)) return std::nullopt;
    SetColour(format, color);
    formats_.push_back(format);
    return formats_.size() - 1;
  }

  using Key = std::pair<int, TColor>;
  std::map<Key, std::optional<std::size_t>> known_;
  std::vector<std::pair<Key, std::optional<std::size_t>>> recent_;
  std::vector<QTextCharFormat> formats_;
};

// One walk over the fragments that the runs cover, which are in document order as the runs
// are. Only characters whose colour differs are touched, so that colouring text the way it is
// coloured already costs no edit. The runs are gone before the changes are made.
std::vector<Change> ChangesFor(const QTextDocument& document, std::vector<ColourRun> runs,
                               NewFormats& formats) {
  std::vector<Change> changes;
  if (runs.empty()) return changes;
  std::size_t next = 0;
  const int end = runs.back().end;
  for (QTextBlock block = document.findBlock(runs.front().start);
       block.isValid() && block.position() < end; block = block.next()) {
    if (block.blockNumber() % kBetweenAnswers == 0) KeepAnswering();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int fragmentStart = fragment.position();
      const int fragmentEnd = fragmentStart + fragment.length();
      while (next < runs.size() && runs[next].end <= fragmentStart) ++next;
      for (std::size_t r = next; r < runs.size() && runs[r].start < fragmentEnd; ++r) {
        const std::optional<std::size_t> format = formats.For(fragment, runs[r].color);
        if (!format) continue;
        changes.push_back(
            {std::max(fragmentStart, runs[r].start), std::min(fragmentEnd, runs[r].end), *format});
      }
    }
  }
  return changes;
}

// An edit block that ends on every way out, that of a command the user stopped included: the
// changes until then are one step of the document's, which the stop takes back.
class EditBlock {
 public:
  explicit EditBlock(QTextCursor& cursor) : cursor_(cursor) { cursor_.beginEditBlock(); }
  ~EditBlock() { cursor_.endEditBlock(); }
  EditBlock(const EditBlock&) = delete;
  EditBlock& operator=(const EditBlock&) = delete;

 private:
  QTextCursor& cursor_;
};

void Recolour(QTextCursor& cursor, const std::vector<Change>& changes, const NewFormats& formats) {
  for (const Change& change : changes) {
    if ((&change - changes.data()) % kBetweenAnswers == 0) KeepAnswering();
    cursor.setPosition(change.from);
    cursor.setPosition(change.to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(formats[change.format]);
  }
}

// Where a stretch of about 64K characters from `from` ends: after a paragraph break, or at the
// end of the content; a paragraph longer than that is one stretch.
std::size_t StretchEnd(std::u16string_view content, std::size_t from) {
  constexpr std::size_t kStretch = 64 * 1024;
  if (content.size() - from <= kStretch) return content.size();
  const std::size_t paragraphBreak = content.find(u'\u2029', from + kStretch);
  return paragraphBreak == std::u16string_view::npos ? content.size() : paragraphBreak + 1;
}

// Work of this size takes a third of a second or more here: the user sees a busy cursor.
constexpr std::size_t kBusyChanges = 100'000;
constexpr std::size_t kBusyContent = 2'000'000;

std::u16string_view View(const QString& content) {
  return {reinterpret_cast<const char16_t*>(content.utf16()),
          static_cast<std::size_t>(content.size())};
}

class QtEditor : public QtControl<Editor> {
 public:
  explicit QtEditor(Events& events) : QtControl(new qt::RichTextEdit, events) {
    QObject::connect(Edit(), &QPlainTextEdit::textChanged, Edit(), [this, &events] {
      if (!Edit()->Pasting()) events.ContentChanged();
    });
    Edit()->OnContentEdit([this, &events](int position, int removed, int added) {
      events.ContentEdited(View(Edit()->Content()), position, removed, added);
    });
    Edit()->OnGrowth([&events](std::size_t characters) { events.ContentWillGrow(characters); });
    Edit()->OnCharacterHint([&events](int position) { return ToQString(events.HintAt(position)); });
  }

  char16_t ParagraphBreak() const override { return u'\u2029'; }
  bool ReportsEdits() const override { return true; }

  std::u16string_view Content() const override {
    Edit()->FinishPaste();
    return View(Edit()->Content());
  }

  // The new document is written a stretch of whole paragraphs at a time, with the window
  // answering between two: it is shown only once it is whole.
  void ReplaceContent(const String& content) override {
    const BusyCursor busy(content.size() >= kBusyContent);
    Edit()->Write([&](QTextDocument& written) {
      QTextCursor cursor(&written);
      const std::u16string_view all(content);
      for (std::size_t from = 0; from < all.size();) {
        const std::size_t to = StretchEnd(all, from);
        cursor.insertText(qt::Storable(ToQString(String(all.substr(from, to - from)))),
                          QTextCharFormat());
        from = to;
        KeepAnswering();
      }
    });
  }

  int SelectionStart() const override {
    Edit()->FinishPaste();
    return Edit()->textCursor().selectionStart();
  }

  int SelectionEnd() const override {
    Edit()->FinishPaste();
    return Edit()->textCursor().selectionEnd();
  }

  void SetSelection(int start, int end) override {
    Edit()->FinishPaste();
    QTextCursor cursor = Edit()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    Edit()->setTextCursor(cursor);
    Edit()->ensureCursorVisible();
  }

  void SetRedraw(bool redraw) override {
    Edit()->setUpdatesEnabled(redraw);
    if (redraw) Edit()->viewport()->update();
  }

  void ApplyColours(std::vector<ColourRun> runs, bool joinPreviousStep) override {
    Edit()->FinishPaste();
    QTextDocument& document = Document();
    NewFormats formats;
    const std::vector<Change> changes = ChangesFor(document, std::move(runs), formats);
    if (changes.empty()) return;
    const BusyCursor busy(changes.size() >= kBusyChanges);
    const int before = document.availableUndoSteps();
    const auto colour = [&] {
      QTextCursor cursor(&document);
      const EditBlock block(cursor);
      Recolour(cursor, changes, formats);
    };
    Edit()->ChangeFormats([&] {
      if (joinPreviousStep) {
        Edit()->AfterWrite(colour);
      } else {
        colour();
        Edit()->CommandStepsDone(before);
      }
    });
    KeepAnswering();
  }

  // The toolkit moves a caret that stands where text goes in to after it; the layer's caret
  // stays before a replaced letter, so it is put back by hand, and the scroll with it.
  void ReplaceCharacters(const std::vector<CharacterReplacement>& replacements) override {
    Edit()->FinishPaste();
    QTextDocument& document = Document();
    const QTextCursor caret = Edit()->textCursor();
    const int anchor = Moved(caret.anchor(), replacements);
    const int position = Moved(caret.position(), replacements);
    const int scroll = Edit()->verticalScrollBar()->value();
    const int before = document.availableUndoSteps();
    QTextCursor cursor(&document);
    {
      const EditBlock block(cursor);
      for (auto r = replacements.rbegin(); r != replacements.rend(); ++r) {
        if ((r - replacements.rbegin()) % kBetweenAnswers == 0) KeepAnswering();
        cursor.setPosition(r->position);
        cursor.setPosition(r->position + r->length, QTextCursor::KeepAnchor);
        cursor.insertText(ToQString(r->text), cursor.charFormat());
      }
    }
    Edit()->CommandStepsDone(before);
    KeepAnswering();
    QTextCursor moved = Edit()->textCursor();
    moved.setPosition(anchor);
    moved.setPosition(position, QTextCursor::KeepAnchor);
    Edit()->setTextCursor(moved);
    Edit()->verticalScrollBar()->setValue(scroll);
  }

  // Extra selections are the widget's drawing, not the document's: the toolkit moves them with
  // the text until the layer sets them again.
  void SetMarks(const std::vector<Range>& marks) override { Edit()->SetMarks(marks, MarkFormat()); }

  void SetCommands(const std::vector<MenuCommand>& commands) override {
    std::vector<qt::RichTextEdit::Command> offered;
    for (const MenuCommand& command : commands) {
      offered.push_back({ToQString(command.caption), qt::ToQKeySequence(command.shortcut)});
    }
    Edit()->SetCommands(
        std::move(offered), [this](int index) { events_.CommandChosen(index); },
        [this](int index) { return events_.CommandEnabled(index); });
  }

  void SetVerticalScrollBar(bool asNeeded) override {
    Edit()->setVerticalScrollBarPolicy(asNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }

  void ClearUndo() override { Edit()->ClearUndo(); }
  bool EditingCommandEnabled(EditingCommand command) override {
    return Edit()->EditingCommandEnabled(command);
  }
  void RunEditingCommand(EditingCommand command) override { Edit()->RunEditingCommand(command); }

 private:
  qt::RichTextEdit* Edit() const { return static_cast<qt::RichTextEdit*>(Widget()); }
  QTextDocument& Document() const { return *Edit()->document(); }
};

}  // namespace

std::unique_ptr<Editor> CreateEditor(Events& events) { return std::make_unique<QtEditor>(events); }

}  // namespace vcl::native
