/*
 * Runs the rich edit in text positions over a Qt document that counts a break as one. Outside an
 * update, selection and colour calls act on the live cursor and document. Between BeginUpdate and
 * EndUpdate they only change fields of the Editor; the outermost EndUpdate applies the waiting
 * colours, puts the selection back and raises OnChange. SetText writes to the document at once in
 * either case.
 */
#include "vcl/RichEdit.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "vcl/qt/Colouring.h"
#include "vcl/qt/Native.h"
#include "vcl/qt/PositionMap.h"
#include "vcl/qt/RichEditor.h"
#include "vcl/qt/RichTextEdit.h"

namespace vcl {
namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kParagraphBreak = u'\u2029';

const std::pair<const char*, TScrollStyle> kScrollStyleNames[] = {{"ssNone", ssNone},
                                                                  {"ssVertical", ssVertical}};

// Every line break, CR LF, lone CR, lone LF or a paragraph separator, as CR LF.
String WithCrLfBreaks(const String& text) {
  String result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kCR || text[i] == kLF || text[i] == kParagraphBreak) {
      result += u"\r\n";
      // CR LF is one break, so its LF is skipped: CR, CR, LF gives two breaks, not three.
      if (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// The document's paragraphs joined by CR LF, copied a paragraph at a time: this runs on every
// keystroke, over the whole text.
String TextOf(const QTextDocument& document) {
  // toPlainText would turn no-break spaces into plain ones; the raw text keeps them.
  const QString raw = document.toRawText();
  const auto* first = reinterpret_cast<const char16_t*>(raw.utf16());
  const auto* last = first + raw.size();
  const auto breaks = static_cast<std::size_t>(std::count(first, last, kParagraphBreak));
  // A break is one unit in the document and two in the text: "ab", break, "c" takes 4 + 1 = 5.
  String text(static_cast<std::size_t>(raw.size()) + breaks, u'\0');
  char16_t* out = text.data();
  for (const char16_t* paragraph = first;;) {
    const char16_t* end = std::find(paragraph, last, kParagraphBreak);
    out = std::copy(paragraph, end, out);
    if (end == last) break;
    *out++ = kCR;
    *out++ = kLF;
    paragraph = end + 1;
  }
  return text;
}

// Text with CR LF breaks as the document takes it: each break one paragraph separator.
QString DocumentTextOf(const String& text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) {
      result += QChar(kParagraphBreak);
      ++i;
    } else {
      result += QChar(text[i]);
    }
  }
  return result;
}

// The layer's own edits raise OnChange once, by hand, not once per toolkit notification.
class QuietEdit {
 public:
  explicit QuietEdit(bool& quiet) : quiet_(quiet), was_(quiet) { quiet_ = true; }
  QuietEdit(const QuietEdit&) = delete;
  QuietEdit& operator=(const QuietEdit&) = delete;
  ~QuietEdit() { quiet_ = was_; }

 private:
  bool& quiet_;
  bool was_;
};

void ApplyPendingColours(TRichEdit::Editor& editor) {
  if (editor.pendingColours.empty()) return;
  const QuietEdit quiet(editor.quiet);
  ApplyColourRuns(editor.document(), editor.pendingColours);
  editor.pendingColours.clear();
}

}  // namespace

TRichEdit::TRichEdit(TComponent* Owner)
    : TWinControl(Owner, MakeNative<Editor>(new RichTextEdit), true) {
  QObject::connect(editor().edit, &QTextEdit::textChanged, [this] {
    // During an update the toolkit's notifications are dropped; EndUpdate raises OnChange for
    // them.
    if (!editor().quiet && !lines_.Updating()) RaiseChange();
  });
}

TRichEdit::~TRichEdit() = default;

TRichEdit::Editor& TRichEdit::editor() const { return static_cast<Editor&>(native()); }

void TRichEdit::RaiseChange() { CallHandler(OnChange, this); }

String TRichEdit::Text() const { return TextOf(editor().document()); }

void TRichEdit::SetText(const String& text) {
  const String content = WithCrLfBreaks(text);
  // Compared after the breaks are made alike, so the same text with LF breaks changes nothing: no
  // undo step, no lost colours, no OnChange.
  if (content == Text()) return;
  Editor& e = editor();
  if (lines_.Updating()) {
    // The pending colours hold positions in the old text, so they go onto it now; left waiting,
    // they would land on the new text in EndUpdate.
    ApplyPendingColours(e);
    e.selStart = 0;
    e.selLength = 0;
    e.textLength = static_cast<int>(content.size());
  }
  {
    const QuietEdit quiet(e.quiet);
    const DeferredLayout deferred(e.document());
    QTextCursor cursor(&e.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Inserted text takes over the paragraph format it lands in, so that is reset first; the edit
    // block keeps both in one undo step.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.insertText(Storable(DocumentTextOf(content)), QTextCharFormat());
    cursor.endEditBlock();
    cursor.setPosition(0);
    e.edit->setTextCursor(cursor);
  }
  // The quiet guard has ended by now, so it does not silence edits made by the handler.
  RaiseChange();
}

void TRichEdit::Clear() {
  if (Text().empty()) {
    // SetText returns at once for equal text, so an editor that is already empty raises OnChange
    // here.
    RaiseChange();
  } else {
    SetText(String());
  }
}

int TRichEdit::SelStart() const {
  const Editor& e = editor();
  if (lines_.Updating()) return e.selStart;
  return PositionMap(e.document()).ToText(e.edit->textCursor().selectionStart());
}

int TRichEdit::SelLength() const {
  const Editor& e = editor();
  if (lines_.Updating()) return e.selLength;
  const PositionMap map(e.document());
  const QTextCursor cursor = e.edit->textCursor();
  // Both ends are mapped, so a selected break counts two: "a", break, "b" gives 4 - 0.
  return map.ToText(cursor.selectionEnd()) - map.ToText(cursor.selectionStart());
}

void TRichEdit::SetSelStart(int position) {
  Editor& e = editor();
  if (lines_.Updating()) {
    e.selStart = std::clamp(position, 0, e.textLength);
    e.selLength = 0;
    return;
  }
  QTextCursor cursor = e.edit->textCursor();
  cursor.setPosition(PositionMap(e.document()).ToDocument(position));
  e.edit->setTextCursor(cursor);
  e.edit->ensureCursorVisible();
}

void TRichEdit::SetSelLength(int length) {
  Editor& e = editor();
  if (lines_.Updating()) {
    // During an update selStart stays within textLength, so the upper bound is not negative: with
    // length 5 and start 3, a request for 10 becomes 2.
    e.selLength = std::clamp(length, 0, e.textLength - e.selStart);
    return;
  }
  const PositionMap map(e.document());
  QTextCursor cursor = e.edit->textCursor();
  const int start = map.ToText(cursor.selectionStart());
  // The first move sets the anchor and the second leaves it there, so the caret ends up at the far
  // end.
  cursor.setPosition(map.ToDocument(start));
  cursor.setPosition(map.ToDocument(start + std::max(length, 0)), QTextCursor::KeepAnchor);
  e.edit->setTextCursor(cursor);
  e.edit->ensureCursorVisible();
}

void TRichEdit::SetSelColor(TColor color) {
  Editor& e = editor();
  if (e.beforeColour) e.beforeColour();
  // Outside an update the stored selection may be stale, so it is refilled from the cursor.
  if (!lines_.Updating()) {
    e.selStart = SelStart();
    e.selLength = SelLength();
  }
  const int end = e.selStart + e.selLength;
  if (e.selLength > 0) {
    std::vector<ColourRun>& runs = e.pendingColours;
    // Colouring character by character grows one run: red on 0 to 1, then on 1 to 2, leaves a
    // single run from 0 to 2.
    if (!runs.empty() && runs.back().end == e.selStart && runs.back().color == color) {
      runs.back().end = end;
    } else {
      runs.push_back({e.selStart, end, color});
    }
  }
  if (!lines_.Updating()) ApplyPendingColours(e);
}

void TRichEdit::BeginUpdate() {
  Editor& e = editor();
  if (!lines_.Updating()) {
    e.selStart = SelStart();
    e.selLength = SelLength();
    e.textLength = TextLength();
    e.edit->setUpdatesEnabled(false);
  }
  // Raised last: once an update is open, SelStart and SelLength return the stored fields, not the
  // cursor's.
  ++lines_.updateDepth_;
}

void TRichEdit::EndUpdate() {
  // A call without a matching BeginUpdate does nothing, and an inner one only lowers the depth.
  if (!lines_.Updating()) return;
  if (--lines_.updateDepth_ > 0) return;
  Editor& e = editor();
  ApplyPendingColours(e);
  const PositionMap map(e.document());
  QTextCursor cursor = e.edit->textCursor();
  cursor.setPosition(map.ToDocument(e.selStart));
  cursor.setPosition(map.ToDocument(e.selStart + e.selLength), QTextCursor::KeepAnchor);
  e.edit->setTextCursor(cursor);
  e.edit->setUpdatesEnabled(true);
  e.edit->ensureCursorVisible();
  e.edit->viewport()->update();
  RaiseChange();
}

void TRichEdit::SetScrollBars(TScrollStyle scrollBars) {
  editor().edit->setVerticalScrollBarPolicy(scrollBars == ssVertical ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
}

int TRichEdit::TextLength() const {
  const QTextDocument& document = editor().document();
  // The same sum as PositionMap's TextLength, without walking the paragraphs.
  return document.characterCount() - 1 + document.blockCount() - 1;
}

void TRichEdit::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Lines.Strings") {
    if (value.kind != TValue::Kind::StringList) throw EReadError("a list of strings was expected");
    lines_.SetStrings(value.strings);
  } else if (name == "ScrollBars") {
    SetScrollBars(value.AsEnum(kScrollStyleNames));
  } else if (name == "OnChange") {
    OnChange = reader.Handler(value.AsIdentifier());
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

void TRichEditLines::BeginUpdate() { editor_.BeginUpdate(); }

void TRichEditLines::EndUpdate() { editor_.EndUpdate(); }

void TRichEditLines::SetStrings(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) {
    // Comparing addresses, not contents, puts a break before a repeated line too: "a" and "a" give
    // "a", CR LF, "a".
    if (&line != &lines.front()) text += u"\r\n";
    text += line;
  }
  editor_.SetText(text);
}

void TTextAttributes::SetColor(TColor color) { editor_.SetSelColor(color); }

}  // namespace vcl
