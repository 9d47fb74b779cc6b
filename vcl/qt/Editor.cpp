// The editor on Qt: the content of a QTextDocument, where a paragraph break is U+2029.

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>

#include "vcl/qt/QtControl.h"
#include "vcl/qt/RichTextEdit.h"

namespace vcl::native {
namespace {

using qt::FromQString;
using qt::QtControl;
using qt::ToQColor;
using qt::ToQString;

// From this many changes on, the document is laid out afresh once, in steps, afterwards.
constexpr std::size_t kManyChanges = 256;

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

struct Change {
  int from;
  int to;
  QTextCharFormat format;
};

// One walk over the fragments that the runs cover, which are in document order as the runs
// are. Only characters whose colour differs are touched, so that colouring text the way it is
// coloured already costs no edit.
std::vector<Change> ChangesFor(const QTextDocument& document, const std::vector<ColourRun>& runs) {
  std::vector<Change> changes;
  if (runs.empty()) return changes;
  std::size_t next = 0;
  const int end = runs.back().end;
  for (QTextBlock block = document.findBlock(runs.front().start);
       block.isValid() && block.position() < end; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int fragmentStart = fragment.position();
      const int fragmentEnd = fragmentStart + fragment.length();
      while (next < runs.size() && runs[next].end <= fragmentStart) ++next;
      for (std::size_t r = next; r < runs.size() && runs[r].start < fragmentEnd; ++r) {
        if (HasColour(fragment.charFormat(), runs[r].color)) continue;
        QTextCharFormat format = fragment.charFormat();
        SetColour(format, runs[r].color);
        changes.push_back(
            {std::max(fragmentStart, runs[r].start), std::min(fragmentEnd, runs[r].end), format});
      }
    }
  }
  return changes;
}

class QtEditor : public QtControl<Editor> {
 public:
  explicit QtEditor(Events& events) : QtControl(new qt::RichTextEdit, events) {
    QObject::connect(Edit(), &QTextEdit::textChanged, Edit(),
                     [&events] { events.ContentChanged(); });
  }

  char16_t ParagraphBreak() const override { return u'\u2029'; }

  String Content() const override { return FromQString(Document().toRawText()); }

  void ReplaceContent(const String& content) override {
    QTextDocument& document = Document();
    const qt::DeferredLayout deferred(document);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.insertText(qt::Storable(ToQString(content)), QTextCharFormat());
    cursor.endEditBlock();
    cursor.setPosition(0);
    Edit()->setTextCursor(cursor);
  }

  int SelectionStart() const override { return Edit()->textCursor().selectionStart(); }
  int SelectionEnd() const override { return Edit()->textCursor().selectionEnd(); }

  void SetSelection(int start, int end) override {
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

  void ApplyColours(const std::vector<ColourRun>& runs, bool joinPreviousStep) override {
    QTextDocument& document = Document();
    const std::vector<Change> changes = ChangesFor(document, runs);
    if (changes.empty()) return;
    std::optional<qt::DeferredLayout> deferred;
    if (changes.size() >= kManyChanges) deferred.emplace(document);
    QTextCursor cursor(&document);
    if (joinPreviousStep) {
      cursor.joinPreviousEditBlock();
    } else {
      cursor.beginEditBlock();
    }
    for (const Change& change : changes) {
      cursor.setPosition(change.from);
      cursor.setPosition(change.to, QTextCursor::KeepAnchor);
      cursor.setCharFormat(change.format);
    }
    cursor.endEditBlock();
  }

  void SetVerticalScrollBar(bool asNeeded) override {
    Edit()->setVerticalScrollBarPolicy(asNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }

 private:
  qt::RichTextEdit* Edit() const { return static_cast<qt::RichTextEdit*>(Widget()); }
  QTextDocument& Document() const { return *Edit()->document(); }
};

}  // namespace

std::unique_ptr<Editor> CreateEditor(Events& events) { return std::make_unique<QtEditor>(events); }

}  // namespace vcl::native
