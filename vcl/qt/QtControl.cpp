/*
 * Turns calls on a native control into operations on one Qt widget, converting text, colours and
 * fonts to Qt's types on the way. QtControl deletes its widget unless Qt already has, and at
 * construction tags it with the address of the events object it serves. WidgetOf later searches
 * the application's widgets for that tag, so no separate table is kept here.
 */
#include "vcl/qt/QtControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QUrl>
#include <QVariant>

namespace vcl::qt {
namespace {

constexpr const char* kEventsProperty = "vclEvents";

// The number serves only as an identity to compare; it is not turned back into a pointer.
quintptr Address(const native::Events& events) { return reinterpret_cast<quintptr>(&events); }

}  // namespace

// The length is passed along, so a null character inside the text does not end it.
QString ToQString(const String& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::vector<std::filesystem::path> LocalFiles(const QMimeData& data) {
  std::vector<std::filesystem::path> paths;
  if (!data.hasUrls()) return paths;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdU16String());
  }
  return paths;
}

String FromQString(const QString& text) {
  return String(reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size()));
}

QColor ToQColor(TColor color) {
  // The two system colours are looked up at the time of the call, so a colour already stored in a
  // widget's palette stays as it was until it is set again.
  if (color == clWindowText) return QApplication::palette().color(QPalette::WindowText);
  if (color == clBtnFace) return QApplication::palette().color(QPalette::Window);
  const TRgb rgb = RgbOf(color);
  return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

QFont ToQFont(const TFont& font) {
  QFont result(ToQString(font.Name));
  // The sign is dropped: heights of -13 and 13 both give 13 pixels.
  result.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
  result.setBold(font.Style.Contains(fsBold));
  result.setItalic(font.Style.Contains(fsItalic));
  result.setUnderline(font.Style.Contains(fsUnderline));
  result.setStrikeOut(font.Style.Contains(fsStrikeOut));
  return result;
}

QKeySequence ToQKeySequence(const TShortCut& shortcut) {
  // Function keys move by their distance from F1: kKeyF1 + 4 becomes Qt::Key_F1 + 4, which is F5.
  // Codes other than these and Delete pass unchanged, which suits letters and digits, whose Qt
  // values are their ASCII codes in upper case.
  const auto key = shortcut.key == kKeyDelete ? Qt::Key_Delete
                   : shortcut.key >= kKeyF1 && shortcut.key < kKeyF1 + 24
                       ? Qt::Key_F1 + (shortcut.key - kKeyF1)
                       : static_cast<int>(shortcut.key);
  Qt::KeyboardModifiers modifiers;
  if (shortcut.ctrl) modifiers |= Qt::ControlModifier;
  if (shortcut.shift) modifiers |= Qt::ShiftModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

template <class Interface>
QtControl<Interface>::QtControl(QWidget* widget, native::Events& events)
    : events_(events), widget_(widget) {
  widget_->setProperty(kEventsProperty, QVariant::fromValue(Address(events)));
}

// No event reaches the neutral control once it is being destroyed.
template <class Interface>
QtControl<Interface>::~QtControl() {
  if (widget_.isNull()) return;
  QObject::disconnect(widget_, nullptr, nullptr, nullptr);
  delete widget_.data();
}

template <class Interface>
void QtControl<Interface>::SetParent(native::Control* parent) {
  // A sideways cast between two unrelated bases of the same object; a null parent comes out null.
  auto* parentControl = dynamic_cast<WidgetHolder*>(parent);
  widget_->setParent(parentControl != nullptr ? parentControl->ChildArea() : nullptr);
  // Qt hides a widget when its parent changes, so it is shown again here. A control that should
  // stay hidden needs SetVisible(false) after this call.
  if (parentControl != nullptr) widget_->show();
}

template <class Interface>
void QtControl<Interface>::SetBounds(const TBounds& bounds) {
  widget_->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

template <class Interface>
void QtControl<Interface>::SetVisible(bool visible) {
  widget_->setVisible(visible);
}

template <class Interface>
void QtControl<Interface>::SetCaption(const String& caption) {
  const QString text = ToQString(caption);
  // The window case comes last because a label or button without a parent is a window too. Any
  // other child widget ignores its caption.
  if (auto* label = qobject_cast<QLabel*>(widget_)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget_)) {
    button->setText(text);
  } else if (widget_->isWindow()) {
    widget_->setWindowTitle(text);
  }
}

// The font's colour goes into the text roles of the widget's palette; the rest of the palette
// stays as the widget set it.
template <class Interface>
void QtControl<Interface>::SetFont(const TFont* font) {
  // A default QFont drops the widget's own font, so it inherits one again.
  widget_->setFont(font != nullptr ? ToQFont(*font) : QFont());
  const TColor color = font != nullptr ? font->Color : clWindowText;
  QPalette palette = widget_->palette();
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    // With clWindowText each role takes the application's colour for that same role, so button
    // text keeps the button colour.
    palette.setColor(role,
                     color == clWindowText ? QApplication::palette().color(role) : ToQColor(color));
  }
  widget_->setPalette(palette);
}

template <class Interface>
void QtControl<Interface>::SetColor(TColor color) {
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  widget_->setPalette(palette);
}

template <class Interface>
void QtControl<Interface>::SetHint(const String& hint) {
  widget_->setToolTip(ToQString(hint));
}

template <class Interface>
TSize QtControl<Interface>::TextExtent(const String& text) const {
  // Measured in the widget's current font, with line breaks counted as spaces, so the height is
  // that of one line.
  const QSize size = widget_->fontMetrics().size(Qt::TextSingleLine, ToQString(text));
  return {size.width(), size.height()};
}

// The member templates are defined only in this source file, so another Interface needs its own
// line here or it will not link.
template class QtControl<native::Control>;
template class QtControl<native::Window>;
template class QtControl<native::Editor>;

QWidget* WidgetOf(const native::Events& control) {
  const quintptr address = Address(control);
  for (QWidget* widget : QApplication::allWidgets()) {
    // A widget without the tag reads as 0, which matches no object's address.
    if (widget->property(kEventsProperty).value<quintptr>() == address) return widget;
  }
  return nullptr;
}

}  // namespace vcl::qt
