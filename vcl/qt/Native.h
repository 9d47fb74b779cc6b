#pragma once

// The Qt side of a control, and the conversions between the layer's types and Qt's.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <utility>

#include "vcl/Controls.h"

namespace vcl {

struct TControl::Native {
  explicit Native(QWidget* qtWidget) : widget(qtWidget) {}
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;
  // A widget whose parent went first is gone already.
  virtual ~Native() { delete widget.data(); }

  QPointer<QWidget> widget;
};

template <class NativeClass, class... Args>
TControl::NativePtr MakeNative(Args&&... args) {
  return TControl::NativePtr(new NativeClass(std::forward<Args>(args)...));
}

inline QWidget* WidgetOf(const TControl& control) { return control.native().widget; }

QString ToQString(const String& text);
String FromQString(const QString& text);
// System colours resolve through the application's palette.
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);

}  // namespace vcl
