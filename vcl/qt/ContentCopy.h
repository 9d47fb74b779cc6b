#pragma once

// A copy of a document's content, kept in step with it from its change notifications, so that
// reading the whole content costs a copy and not a walk over every fragment of the document:
// after a replace the document holds hundreds of thousands of colour stretches.

#include <QObject>
#include <QString>
#include <functional>

class QTextDocument;

namespace vcl::qt {

class ContentCopy {
 public:
  // Reads the whole document, with the window answering meanwhile: never to be made while the
  // document is in the middle of an edit.
  explicit ContentCopy(QTextDocument& document);
  ~ContentCopy();
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  // Each paragraph break as U+2029, as the document counts positions; without the break that
  // the document keeps after its last paragraph.
  const QString& Content() const { return content_; }

  // Room for that many more characters, ahead of a paste that goes in in slices: the copy then
  // grows without copying itself again on the way.
  void Reserve(qsizetype more) { content_.reserve(content_.size() + more); }

  // While it lives, the document's changes are changes of format, which leave the copy as it
  // is: a recolouring of a novel would have it read the whole text again.
  class FormatsOnly {
   public:
    explicit FormatsOnly(ContentCopy& copy) : copy_(copy) { copy_.formatsOnly_ = true; }
    FormatsOnly(const FormatsOnly&) = delete;
    FormatsOnly& operator=(const FormatsOnly&) = delete;
    ~FormatsOnly() { copy_.formatsOnly_ = false; }

   private:
    ContentCopy& copy_;
  };

  // Called after each edit of the copy, with the positions as the copy counts them.
  void OnEdit(std::function<void(int position, int removed, int added)> edited) {
    edited_ = std::move(edited);
  }

 private:
  void Update(int position, int removed, int added);

  QTextDocument& document_;
  QMetaObject::Connection following_;
  QString content_;
  std::function<void(int, int, int)> edited_;
  bool formatsOnly_ = false;
};

}  // namespace vcl::qt
