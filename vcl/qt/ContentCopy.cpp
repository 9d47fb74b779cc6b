#include "vcl/qt/ContentCopy.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "vcl/KeepAnswering.h"
#include "vcl/Native.h"

namespace vcl::qt {
namespace {

constexpr QChar kParagraphBreak(u'\u2029');

// The content from one position to another, read a paragraph at a time; a whole novel, read
// as a page is shown again, with the window answering every so many paragraphs.
QString ContentBetween(const QTextDocument& document, int from, int to, bool answering = false) {
  constexpr int kBetweenAnswers = 256;
  QString content;
  content.reserve(std::max(to - from, 0));
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    if (answering && block.blockNumber() % kBetweenAnswers == 0) native::KeepAnswering();
    const int start = block.position();
    const int breakAt = start + block.length() - 1;
    const int first = std::max(from, start);
    const int last = std::min(to, breakAt);
    if (last > first) content += QStringView(block.text()).mid(first - start, last - first);
    if (breakAt >= from && breakAt < to) content += kParagraphBreak;
  }
  return content;
}

int ContentEnd(const QTextDocument& document) { return document.characterCount() - 1; }

}  // namespace

ContentCopy::ContentCopy(QTextDocument& document)
    : document_(document), content_(ContentBetween(document, 0, ContentEnd(document), true)) {
  following_ = QObject::connect(
      &document, &QTextDocument::contentsChange, &document,
      [this](int position, int removed, int added) { Update(position, removed, added); });
}

ContentCopy::~ContentCopy() { QObject::disconnect(following_); }

// Writes over the whole document report one more position than the content has, the break
// after the last paragraph: the copy ends before it.
// Called from inside the document's edit, which no exception may leave.
void ContentCopy::Update(int position, int removed, int added) {
  if (formatsOnly_) return;
  const StopWaits inTheToolkitsEdit;
  const int end = std::min(position + added, ContentEnd(document_));
  const auto removedHere =
      static_cast<int>(std::min<qsizetype>(removed, content_.size() - position));
  QString inserted = ContentBetween(document_, position, end);
  // A change of colour reports its whole stretch as changed: only what differs is an edit.
  const QStringView before = QStringView(content_).mid(position, removedHere);
  qsizetype same = 0;
  const qsizetype shorter = std::min(before.size(), inserted.size());
  while (same < shorter && before[same] == inserted[same]) ++same;
  qsizetype sameAtEnd = 0;
  while (sameAtEnd < shorter - same &&
         before[before.size() - 1 - sameAtEnd] == inserted[inserted.size() - 1 - sameAtEnd]) {
    ++sameAtEnd;
  }
  const auto from = static_cast<int>(position + same);
  const auto removedChars = static_cast<int>(removedHere - same - sameAtEnd);
  const auto addedChars = static_cast<int>(inserted.size() - same - sameAtEnd);
  if (removedChars == 0 && addedChars == 0) return;
  if (position == 0 && removedHere == content_.size()) {
    content_ = std::move(inserted);  // a write over everything: the old content is not copied
  } else {
    content_.replace(from, removedChars, inserted.constData() + same, addedChars);
  }
  if (edited_) edited_(from, removedChars, addedChars);
}

}  // namespace vcl::qt
