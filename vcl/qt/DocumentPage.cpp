#include "vcl/qt/DocumentPage.h"

#include <QTextBlock>

#include "vcl/Native.h"

namespace vcl::qt {
namespace {

// What the document keeps per paragraph and per stretch of one format, beyond its text: on 3 MB
// of prose, ten replaces kept without a budget grew the resident memory by 106 MB a pair, and
// this estimate gave 110 MB while a page set aside still kept a copy of its content besides.
constexpr std::size_t kBytesPerBlock = 200;
constexpr std::size_t kBytesPerFragment = 40;

// A novel in colour has a million fragments: the window answers every so many paragraphs.
std::size_t FragmentCount(const QTextDocument& document) {
  constexpr int kBetweenAnswers = 256;
  std::size_t count = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockNumber() % kBetweenAnswers == 0) native::KeepAnswering();
    for (auto it = block.begin(); !it.atEnd(); ++it) ++count;
  }
  return count;
}

}  // namespace

DocumentPage::DocumentPage(QTextDocument* document) : document_(document) {
  static std::uint64_t pages = 0;
  serial_ = ++pages;
}

DocumentPage::~DocumentPage() = default;

EditorLayout& DocumentPage::Layout(const QWidget* viewport) {
  if (layout_ == nullptr) {
    layout_ = new EditorLayout(document_.get(), viewport);
    const EditorLayout::Unnotified taking(*layout_);
    document_->setDocumentLayout(layout_);
  }
  return *layout_;
}

ContentCopy& DocumentPage::Copy() const {
  if (!copy_) copy_ = std::make_unique<ContentCopy>(*document_);
  return *copy_;
}

void DocumentPage::SetAside(const QTextCursor& cursor) {
  anchor_ = cursor.anchor();
  position_ = cursor.position();
  bytes_ = TextBytes() + kBytesPerBlock * static_cast<std::size_t>(document_->blockCount()) +
           kBytesPerFragment * FragmentCount(*document_);
  copy_.reset();
}

QTextCursor DocumentPage::Cursor() const {
  QTextCursor cursor(document_.get());
  cursor.setPosition(anchor_);
  cursor.setPosition(position_, QTextCursor::KeepAnchor);
  return cursor;
}

std::size_t DocumentPage::TextBytes() const {
  return sizeof(QChar) * static_cast<std::size_t>(document_->characterCount() - 1);
}

}  // namespace vcl::qt
