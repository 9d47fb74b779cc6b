/*
 * Converts text, colours and fonts between the layer and Qt, and carries out the layer's requests
 * on a control's widget: bounds, parent, font, hint and tab order. A control's native part is
 * destroyed through the deleter here and takes its widget with it.
 */
#include "vcl/qt/Native.h"

#include <QApplication>
#include <QPalette>

#include "vcl/Native.h"

namespace vcl {

QString ToQString(const String& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

String FromQString(const QString& text) {
  return String(reinterpret_cast<const char16_t*>(text.utf16()),
                static_cast<std::size_t>(text.size()));
}

QColor ToQColor(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  if (color == clWindowText) return QApplication::palette().color(QPalette::WindowText);
  if (color == clBtnFace) return QApplication::palette().color(QPalette::Window);
  // Red is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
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

void TControl::NativeDeleter::operator()(Native* native) const { delete native; }

TControl::~TControl() {
  if (parent_ != nullptr) parent_->Remove(this);
}

namespace native {

void SetGeometry(TControl::Native& control, const TBounds& bounds) {
  // A window's move counts from its frame, while setGeometry would place its client area.
  if (control.widget->isWindow()) {
    control.widget->move(bounds.Left, bounds.Top);
    control.widget->resize(bounds.Width, bounds.Height);
  } else {
    control.widget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  }
}

void SetParent(TControl::Native& control, TControl::Native* parent) {
  control.widget->setParent(parent != nullptr ? parent->widget.data() : nullptr);
  // setParent hides the widget, so it must be shown again under its new parent.
  if (parent != nullptr) control.widget->show();
}

// The font's colour goes into the text roles of the widget's palette; the rest of the palette
// stays as the widget set it.
void SetFont(TControl::Native& control, const TFont* font) {
  QWidget& widget = *control.widget;
  widget.setFont(font != nullptr ? ToQFont(*font) : QFont());
  const TColor color = font != nullptr ? font->Color : clWindowText;
  QPalette palette = widget.palette();
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    // The default colour is looked up per role, so a button's text takes the palette's ButtonText
    // and not its WindowText.
    palette.setColor(role,
                     color == clWindowText ? QApplication::palette().color(role) : ToQColor(color));
  }
  widget.setPalette(palette);
}

void SetHint(TControl::Native& control, const String& hint) {
  control.widget->setToolTip(ToQString(hint));
}

void SetTabChain(const std::vector<TControl::Native*>& chain) {
  // Starts at the second control, so a chain of none or one links nothing; the pairs must go in
  // chain order.
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget::setTabOrder(chain[i - 1]->widget, chain[i]->widget);
  }
}

}  // namespace native
}  // namespace vcl
