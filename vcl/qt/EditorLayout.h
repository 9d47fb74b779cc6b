#pragma once

// The editor's document layout: the plain-text layout, which lays out only the paragraphs that
// are shown, with line breaking that stays linear in the length of a run that has no place to
// break. The toolkit's word-boundary mode looks for the end of the word again for every line,
// so a long run costs time quadratic in its length; lines that start inside such a run are
// broken anywhere instead, which is where that mode would break them too.

#include <QPlainTextDocumentLayout>

namespace vcl::qt {

class EditorLayout : public QPlainTextDocumentLayout {
 public:
  // The lines are as wide as the viewport, which the base class knows but keeps to itself.
  EditorLayout(QTextDocument* document, const QWidget* viewport);

  // The base class still lays out a paragraph that changes while it is shown, itself, in the
  // document's default wrap mode: breaking anywhere keeps that linear, and the paragraph is
  // laid out again right after, properly. To be called whenever the editor widget has set
  // the document's default text option.
  void KeepLinear();

  // While it lives, nothing is laid out: for the editor's taking of a document, which clears
  // every paragraph's layout after what it sets and asks on the way.
  class Unnotified {
   public:
    explicit Unnotified(EditorLayout& layout) : layout_(layout) { layout_.notified_ = false; }
    Unnotified(const Unnotified&) = delete;
    Unnotified& operator=(const Unnotified&) = delete;
    ~Unnotified() { layout_.Notify(); }

   private:
    EditorLayout& layout_;
  };

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  void LayOut(const QTextBlock& block);
  void Notify();

  const QWidget* viewport_;
  bool notified_ = true;
};

}  // namespace vcl::qt
