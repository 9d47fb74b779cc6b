// The editor's paste and drop: plain text, rich text read as plain paragraphs, and files
// handed on to the window.

#include "vcl/qt/RichTextEdit.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <chrono>
#include <future>
#include <memory>

#include "vcl/Native.h"
#include "vcl/qt/LongCommand.h"
#include "vcl/qt/QtControl.h"

namespace vcl::qt {

namespace {

// The toolkit reads a page of a hundred thousand spans in seconds, in one call: it reads on a
// thread of its own, in a document of that thread's until it is whole, while the window
// answers.
std::unique_ptr<QTextDocument> ReadHtml(const QString& html) {
  QThread* window = QThread::currentThread();
  auto reading = std::async(std::launch::async, [&html, window] {
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    document->moveToThread(window);
    return document;
  });
  while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    native::KeepAnswering();
  }
  return reading.get();
}

// As many spans again go into the editor's document, with the window answering every so many.
void InsertFlattened(QTextCursor& cursor, const QTextDocument& source) {
  constexpr int kBetweenAnswers = 256;
  int inserted = 0;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    if (block != source.begin()) cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      if (++inserted % kBetweenAnswers == 0) native::KeepAnswering();
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (format.isImageFormat()) continue;
      cursor.insertText(Storable(fragment.fragment().text()), format);
    }
  }
}

// About how long the text is as the layer counts it, where a line break of any kind is CR LF:
// one more character for each line feed, a little too many after a CR, too few for a lone CR.
std::size_t AboutTextLength(const QString& text) {
  return static_cast<std::size_t>(text.size() + text.count(u'\n'));
}

}  // namespace

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText() || source->hasHtml();
}

void RichTextEdit::insertFromMimeData(const QMimeData* source) {
  if (LongCommand::Answering()) return;
  const LongCommand command;
  FinishPaste();
  // Each read of the clipboard may be a request to another program: one read only.
  const bool rich = source->hasHtml();
  const QString text = rich ? source->html() : source->text();
  if (!rich && text.size() >= SlicedPaste::kSliced) {
    if (growing_) growing_(AboutTextLength(text));
    shown_->Copy().Reserve(text.size());
    paste_.Start(text);
    return;
  }
  const std::unique_ptr<QTextDocument> page = rich ? ReadHtml(text) : nullptr;
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  if (page) {
    InsertFlattened(cursor, *page);
  } else {
    cursor.insertText(Storable(text));
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Files are the window's to open, not text to insert: their drags go on to it, as the toolkit
// hands a drag that a widget refuses to the widgets around it.
void RichTextEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (LocalFiles(*event->mimeData()).empty()) return QPlainTextEdit::dragEnterEvent(event);
  event->ignore();
}

void RichTextEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalFiles(*event->mimeData()).empty()) return QPlainTextEdit::dragMoveEvent(event);
  event->ignore();
}

void RichTextEdit::dropEvent(QDropEvent* event) {
  if (Pasting() || LongCommand::Answering()) return;
  if (LocalFiles(*event->mimeData()).empty()) return QPlainTextEdit::dropEvent(event);
  event->ignore();
}

}  // namespace vcl::qt
