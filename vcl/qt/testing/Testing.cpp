/*
 * Acts on the layer's controls as a user would and reads back what is shown, by reaching the Qt
 * widgets behind them. A control is turned into its names and these are looked up among the live
 * widgets, so it needs a name and an existing widget. Input travels as Qt events or through the
 * application's clipboard, which the paste helpers overwrite; the readers walk the text document,
 * the menus or the painted pixels. Text positions count a line break as CR and LF, the document as
 * one character, so several functions convert.
 */
#include "vcl/testing/Testing.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "vcl/Text.h"
#include "vcl/qt/QtControl.h"
#include "vcl/qt/RichTextEdit.h"
#include "vcl/testing/ControlNames.h"

namespace vcl::testing {
namespace {

using qt::FromQString;
using qt::ToQColor;
using qt::ToQString;

// The form's window by its object name among the top-level widgets, the control by its own
// inside it.
QWidget* WidgetOf(const TControl& control) {
  const ControlNames names = NamesOf(control);
  const QString formName = QString::fromStdString(names.form);
  QWidget* widget = nullptr;
  // When several top-level widgets carry the name, the last one listed is taken. For a form the
  // control name is empty, so the window itself is the result.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == formName) widget = top;
  }
  if (widget != nullptr && !names.control.empty()) {
    widget = widget->findChild<QWidget*>(QString::fromStdString(names.control));
  }
  if (widget == nullptr) throw std::logic_error("no widget named " + control.Name());
  return widget;
}

// The cast is unchecked: it relies on the widget behind a TRichEdit being a RichTextEdit.
qt::RichTextEdit& RichEditOf(const TRichEdit& editor) {
  return static_cast<qt::RichTextEdit&>(*WidgetOf(editor));
}

QPlainTextEdit& EditOf(const TRichEdit& editor) { return RichEditOf(editor); }

// Only exactly (255, 0, 0) is 'r'; (254, 0, 0) is already 'o'. Black set explicitly is 'o' too,
// since the property is then present.
char ColourCode(const QTextCharFormat& format) {
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) return '.';
  return format.foreground().color() == QColor(255, 0, 0) ? 'r' : 'o';
}

// The clipboard takes ownership of the data, so it must come from new and not be deleted here. The
// paste may still be under way on return.
void StartPaste(TRichEdit& editor, QMimeData* data) {
  QGuiApplication::clipboard()->setMimeData(data);
  PressKeys(editor, "Ctrl+V");
}

// A large paste goes in from the event loop; the user's next step waits until it is whole.
void Paste(TRichEdit& editor, QMimeData* data) {
  StartPaste(editor, data);
  while (RichEditOf(editor).Pasting()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

QMimeData* PlainText(const String& text) {
  auto* data = new QMimeData;
  data->setText(ToQString(text));
  return data;
}

// A window's client area lies below its menu bar, when it has one.
const QWidget* ClientArea(const QWidget* window) {
  return window->findChild<QWidget*>("client", Qt::FindDirectChildrenOnly);
}

}  // namespace

void Activate(TForm& form) {
  QWidget* window = WidgetOf(form);
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window did not become active";
}

void Click(TButton& button) { QTest::mouseClick(WidgetOf(button), Qt::LeftButton); }

// Each character as a key press carrying its text, as a keyboard of any layout sends it.
void Type(TWinControl& control, const String& text) {
  const QString characters = ToQString(text);
  for (qsizetype i = 0; i < characters.size(); ++i) {
    // A character beyond U+FFFF takes two QChars and must travel in one key press: U+1F600 gives
    // length 2, and the extra step below passes its second half. A high surrogate ending the text
    // is sent alone.
    const qsizetype length = characters[i].isHighSurrogate() && i + 1 < characters.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, WidgetOf(control), Qt::Key_unknown, characters.mid(i, length),
                        Qt::NoModifier);
    i += length - 1;
  }
}

void PressKeys(TWinControl& control, const std::string& keys) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys));
  if (sequence.isEmpty()) {
    ADD_FAILURE() << "not a key sequence: " << keys;
    return;
  }
  QTest::keySequence(WidgetOf(control), sequence);
}

void PasteText(TRichEdit& editor, const String& text) { Paste(editor, PlainText(text)); }

void StartPasteText(TRichEdit& editor, const String& text) { StartPaste(editor, PlainText(text)); }

void PasteHtml(TRichEdit& editor, const std::string& html) {
  auto* data = new QMimeData;
  data->setHtml(QString::fromStdString(html));
  Paste(editor, data);
}

void PasteInBold(TRichEdit& editor, const String& text, int points) {
  auto* data = new QMimeData;
  // Escaping keeps a < as text. The text is filled in by the last arg, so a %1 inside it isn't
  // taken for a placeholder.
  data->setHtml(
      QString("<b style='font-size:%1pt'>%2</b>").arg(points).arg(ToQString(text).toHtmlEscaped()));
  Paste(editor, data);
}

void PasteInColour(TRichEdit& editor, const String& text, TColor colour) {
  auto* data = new QMimeData;
  data->setHtml(QString("<span style='color:%1'>%2</span>")
                    .arg(ToQColor(colour).name())
                    .arg(ToQString(text).toHtmlEscaped()));
  Paste(editor, data);
}

void DropFiles(TRichEdit& editor, const std::vector<std::filesystem::path>& paths) {
  // The events merely point to the data and sendEvent returns once they are handled, so a local
  // object is enough, unlike for the clipboard.
  QMimeData data;
  QList<QUrl> urls;
  QStringList addresses;
  for (const std::filesystem::path& path : paths) {
    urls.push_back(QUrl::fromLocalFile(QString::fromStdU16String(path.u16string())));
    addresses.push_back(urls.back().toString());
  }
  data.setUrls(urls);
  data.setText(addresses.join('\n'));  // as file managers give it, beside the list
  QWidget* viewport = EditOf(editor).viewport();
  const QPointF middle = QRectF(viewport->rect()).center();
  QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &enter);
  ASSERT_TRUE(enter.isAccepted()) << "the editor refuses the drag";
  QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &drop);
}

String ClipboardText() { return FromQString(QGuiApplication::clipboard()->text()); }

std::string ClipboardRichText() {
  return QGuiApplication::clipboard()->mimeData()->html().toStdString();
}

void ResizeWindow(TForm& form, int clientWidth, int clientHeight) {
  QWidget* window = WidgetOf(form);
  // What the window holds beyond its client area: at heights of 430 and 400 it is 30, so a wanted
  // client height of 500 makes the window 530.
  const int menuBar = window->height() - ClientArea(window)->height();
  window->resize(clientWidth, clientHeight + menuBar);
  QApplication::processEvents();
}

// Repeats a fragment's code for its length in UTF-16 units and joins paragraphs with two bars, one
// for CR and one for LF: a red "ab" followed by an uncoloured "c" gives "rr||.".
std::string ColourMap(TRichEdit& editor) {
  const QTextDocument& document = *EditOf(editor).document();
  std::string map;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) map += "||";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      map.append(static_cast<std::size_t>(fragment.length()), ColourCode(fragment.charFormat()));
    }
  }
  return map;
}

// The widget draws its extra selections, and nothing else of the layer's over the text.
std::string MarkMap(TRichEdit& editor) {
  const QPlainTextEdit& edit = EditOf(editor);
  std::string map = ColourMap(editor);
  // Indexed by document position. characterCount includes the final separator, so a selection
  // reaching the end still fits.
  std::string marks(static_cast<std::size_t>(edit.document()->characterCount()), '.');
  for (const QTextEdit::ExtraSelection& selection : edit.extraSelections()) {
    if (selection.cursor.document() != edit.document()) continue;  // drawn nowhere
    for (int p = selection.cursor.selectionStart(); p < selection.cursor.selectionEnd(); ++p) {
      marks[static_cast<std::size_t>(p)] = 'm';
    }
  }
  // Walks both numberings together: a pair of bars takes two places in the map but one in the
  // document. In "ab||c" the last character has index 4 in the map and position 3 in the document.
  // The colour codes are overwritten; ColourMap serves for the length and the breaks.
  std::size_t content = 0;
  for (std::size_t i = 0; i < map.size(); ++i) {
    if (map[i] == '|') {
      ++i;
    } else {
      map[i] = marks[content];
    }
    ++content;
  }
  return map;
}

CharFormat FormatAt(TRichEdit& editor, int textPosition) {
  const QTextDocument& document = *EditOf(editor).document();
  int position = textPosition;
  QTextBlock block = document.begin();
  // A block's length includes its separator, so length() - 1 is its text alone. In "ab", CR LF,
  // "cd", position 4 passes the first block, of length 3, and becomes 0, the "c".
  while (block.isValid() && position >= block.length() - 1) {
    position -= block.length() + 1;  // the paragraph's text and its CR LF
    block = block.next();
  }
  // A position on the CR or LF turns negative above, 2 - 4 = -2 in that example, and is reported
  // like one past the end.
  if (!block.isValid() || position < 0) {
    ADD_FAILURE() << "no character at text position " << textPosition;
    return {};
  }
  QTextCursor cursor(block);
  // A cursor's charFormat describes the character before it, hence the extra step.
  cursor.setPosition(block.position() + position + 1);
  const QFont font = cursor.charFormat().font();
  return {font.family().toStdString(), font.pixelSize(), font.bold(), font.italic()};
}

String DocumentText(const TRichEdit& editor) {
  String text;
  // The raw text keeps no-break spaces, which toPlainText would turn into ordinary ones, and has
  // U+2029 between paragraphs.
  ContentToText(FromQString(EditOf(editor).document()->toRawText()), u'\u2029', text);
  return text;
}

bool BusyCursorShown() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::BusyCursor;
}

std::vector<int> LineStartsOfFirstParagraph(TRichEdit& editor) {
  // The lines exist once the paragraph is laid out, so pending work is finished first. Starts
  // count from the paragraph's beginning, here also the text's.
  FinishLayout(editor);
  const QTextLayout& layout = *EditOf(editor).document()->firstBlock().layout();
  std::vector<int> starts;
  for (int line = 0; line < layout.lineCount(); ++line) {
    starts.push_back(layout.lineAt(line).textStart());
  }
  return starts;
}

bool IsRedrawSuspended(const TRichEdit& editor) { return !EditOf(editor).updatesEnabled(); }

bool VerticalScrollBarShown(const TRichEdit& editor) {
  return EditOf(editor).verticalScrollBar()->isVisible();
}

bool CaretInView(const TRichEdit& editor) {
  const QPlainTextEdit& edit = EditOf(editor);
  return edit.viewport()->rect().intersects(edit.cursorRect());
}

bool Wraps(const TRichEdit& editor) {
  return EditOf(editor).lineWrapMode() == QPlainTextEdit::WidgetWidth;
}

bool HasFocus(const TWinControl& control) { return WidgetOf(control)->hasFocus(); }

namespace {

int PixelsLike(const TRichEdit& editor, const QColor& colour) {
  const QImage image = EditOf(editor).viewport()->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Summing the channel differences lets in slightly blended pixels: against pure red, (255,
      // 30, 29) is at 59 and counts, (255, 30, 30) is at 60 and doesn't.
      const int distance = std::abs(pixel.red() - colour.red()) +
                           std::abs(pixel.green() - colour.green()) +
                           std::abs(pixel.blue() - colour.blue());
      count += distance < 60 ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

int RedPixels(const TRichEdit& editor) { return PixelsLike(editor, QColor(255, 0, 0)); }

int SelectionPixels(const TRichEdit& editor) {
  return PixelsLike(editor, EditOf(editor).palette().color(QPalette::Active, QPalette::Highlight));
}

int MarkPixels(const TRichEdit& editor) { return PixelsLike(editor, ToQColor(native::kMarkTint)); }

TBounds NativeGeometry(const TControl& control) {
  const QWidget* widget = WidgetOf(control);
  // A window reports its client area at the origin, without its place on the screen or its menu
  // bar; a child reports its place within its parent widget.
  const QRect geometry =
      widget->isWindow() ? QRect(QPoint(), ClientArea(widget)->size()) : widget->geometry();
  return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

String ShownCaption(const TLabel& label) {
  return FromQString(static_cast<QLabel*>(WidgetOf(label))->text());
}

std::vector<std::string> WindowIconSizes(const TForm& form) {
  std::vector<std::string> sizes;
  for (const QSize& size : WidgetOf(form)->windowIcon().availableSizes()) {
    sizes.push_back(std::to_string(size.width()) + "x" + std::to_string(size.height()));
  }
  return sizes;
}

String ToolTip(const TControl& control) { return FromQString(WidgetOf(control)->toolTip()); }

int CaptionTextWidth(const TButton& button) {
  const auto* widget = static_cast<QPushButton*>(WidgetOf(button));
  return widget->fontMetrics().horizontalAdvance(widget->text());
}

int CaptionRoom(const TButton& button) {
  return qt::CaptionRoom(*static_cast<QPushButton*>(WidgetOf(button)));
}

std::string FontFamilyShown(const TControl& control) {
  // QFontInfo tells the family really drawn with, which differs from the one asked for when that
  // isn't installed.
  return QFontInfo(WidgetOf(control)->font()).family().toStdString();
}

void UndoFromContextMenu(TRichEdit& editor) {
  // The menu is owned here and must live until its action has been triggered. The item is found by
  // object name, independent of its caption.
  const std::unique_ptr<QMenu> menu(RichEditOf(editor).ContextMenu());
  auto* undo = menu->findChild<QAction*>("edit-undo");
  if (undo == nullptr || !undo->isEnabled()) {
    ADD_FAILURE() << "the context menu offers no undo";
    return;
  }
  undo->trigger();
}

// The toolkit's own items carry their keys after a tab in their text.
std::vector<MenuItem> ContextMenuItems(TRichEdit& editor) {
  const std::unique_ptr<QMenu> menu(RichEditOf(editor).ContextMenu());
  std::vector<MenuItem> items;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // Works on a copy, so the action keeps its mnemonic. "&Undo", a tab and "Ctrl+Z" give the
    // caption "Undo" and the keys "Ctrl+Z"; without a tab the keys come from the action's
    // shortcut.
    const QStringList parts = action->text().remove('&').split('\t');
    const QString keys =
        parts.size() > 1 ? parts[1] : action->shortcut().toString(QKeySequence::PortableText);
    items.push_back({FromQString(parts[0]), FromQString(keys), action->isEnabled()});
  }
  return items;
}

void ChooseFromContextMenu(TRichEdit& editor, const String& caption) {
  const std::unique_ptr<QMenu> menu(RichEditOf(editor).ContextMenu());
  for (QAction* action : menu->actions()) {
    // The first item with the caption decides: if it is disabled, the search stops and the failure
    // below is reported.
    if (action->text().remove('&').split('\t')[0] != ToQString(caption)) continue;
    if (!action->isEnabled()) break;
    action->trigger();
    return;
  }
  ADD_FAILURE() << "the context menu offers no " << ToUtf8(caption);
}

namespace {

QMenu* MenuOfBar(TForm& form, const String& caption) {
  const auto* bar = WidgetOf(form)->findChild<QMenuBar*>();
  if (bar == nullptr) return nullptr;
  for (QAction* action : bar->actions()) {
    if (action->text().remove('&') == ToQString(caption)) return action->menu();
  }
  return nullptr;
}

// The menu as it opens: its items enabled as the window says now.
std::vector<std::pair<MenuItem, QAction*>> OpenedMenu(TForm& form, const String& caption) {
  std::vector<std::pair<MenuItem, QAction*>> items;
  QMenu* menu = MenuOfBar(form, caption);
  if (menu == nullptr) {
    ADD_FAILURE() << "the menu bar has no menu " << ToUtf8(caption);
    return items;
  }
  // The menu isn't popped up, so the signal is sent by hand to let its listeners update the items
  // before they are read. The callers send aboutToHide.
  emit menu->aboutToShow();
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const QStringList parts = action->text().remove('&').split('\t');
    const QString keys =
        parts.size() > 1 ? parts[1] : action->shortcut().toString(QKeySequence::PortableText);
    items.push_back({{FromQString(parts[0]), FromQString(keys), action->isEnabled()}, action});
  }
  return items;
}

}  // namespace

std::vector<MenuItem> MenuBarItems(TForm& form, const String& menu) {
  std::vector<MenuItem> items;
  for (const auto& [item, action] : OpenedMenu(form, menu)) items.push_back(item);
  emit MenuOfBar(form, menu)->aboutToHide();
  return items;
}

void ChooseFromMenuBar(TForm& form, const String& menu, const String& item) {
  for (const auto& [shown, action] : OpenedMenu(form, menu)) {
    if (shown.caption != item || !shown.enabled) continue;
    // The menu closes before the action runs, so what listens for the closing has finished by
    // then.
    emit MenuOfBar(form, menu)->aboutToHide();
    action->trigger();
    QApplication::processEvents();
    return;
  }
  ADD_FAILURE() << "the menu " << ToUtf8(menu) << " offers no " << ToUtf8(item);
}

String CharacterHint(TRichEdit& editor, int textPosition) {
  QPlainTextEdit& edit = EditOf(editor);
  const String& text = editor.Text();
  int position = textPosition;
  // Takes one off for a CR before the position: in "a", CR LF, "b", the "b" is at 3 in the text
  // and at 2 in the document.
  for (int i = 0; i + 1 < textPosition; ++i) {
    if (text[static_cast<std::size_t>(i)] == u'\r') --position;
  }
  QTextCursor cursor(edit.document());
  cursor.setPosition(position);
  const QRect before = edit.cursorRect(cursor);
  cursor.setPosition(position + 1);
  const QRect after = edit.cursorRect(cursor);
  const QPoint point((before.x() + after.x()) / 2, before.center().y());
  QHelpEvent event(QEvent::ToolTip, point, edit.viewport()->mapToGlobal(point));
  QApplication::sendEvent(edit.viewport(), &event);
  // A tip that goes stays visible a moment longer: the ignored event says that none shows.
  const bool shown = event.isAccepted() && QToolTip::isVisible();
  QToolTip::hideText();
  return shown ? FromQString(QToolTip::text()) : String();
}

int ScrollPosition(const TRichEdit& editor) { return EditOf(editor).verticalScrollBar()->value(); }

void FinishLayout(TRichEdit& editor) {
  // Pending events, such as resizes, can change the layout, so they go first; repaint then paints
  // at once instead of queueing an update.
  QApplication::processEvents();
  EditOf(editor).viewport()->repaint();
}

void ColourWholeText(TRichEdit& editor, TColor color) {
  // A separate cursor leaves the user's caret and selection alone, and merging changes the
  // foreground while other formatting stays.
  QTextCursor cursor(EditOf(editor).document());
  cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setForeground(ToQColor(color));
  cursor.mergeCharFormat(format);
}

double MillisecondsUntilClicked(TButton& button) {
  QElapsedTimer clock;
  clock.start();
  std::optional<double> answeredMs;
  // The wrapper stops the clock before the former handler runs, so that handler's work isn't
  // counted. It refers to locals, so the former handler must be back in place before returning.
  const TNotifyEvent onClick = button.OnClick;
  button.OnClick = [&](TObject* sender) {
    answeredMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (onClick) onClick(sender);
  };
  QWidget* widget = WidgetOf(button);
  const QPointF centre = QRectF(widget->rect()).center();
  // Posted rather than sent, the click queues behind events already waiting, and that wait is part
  // of the time measured. The queue owns the events.
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QApplication::postEvent(widget, new QMouseEvent(type, centre, widget->mapToGlobal(centre),
                                                    Qt::LeftButton, Qt::LeftButton, {}));
  }
  while (!answeredMs) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  button.OnClick = onClick;
  return *answeredMs;
}

// A zero-interval timer fires as the event loop turns, so the time between firings shows how long
// the loop was held up. With turns at 5 and 45 ms and the action ending at 60, the gaps are 5, 40
// and 15, and the result is 40.
double LongestStallMs(const std::function<void()>& action) {
  QElapsedTimer sinceTurn;
  double longest = 0;
  QTimer turns;
  turns.setInterval(0);
  QObject::connect(&turns, &QTimer::timeout, [&] {
    longest = std::max(longest, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
    sinceTurn.restart();
  });
  turns.start();
  sinceTurn.start();
  action();
  // Counts the stretch since the last turn too; an action that doesn't run the event loop is thus
  // one stall over its whole length.
  return std::max(longest, static_cast<double>(sinceTurn.nsecsElapsed()) / 1e6);
}

}  // namespace vcl::testing
