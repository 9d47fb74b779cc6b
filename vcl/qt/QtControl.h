#pragma once

// The Qt side of every control, and the conversions between the layer's types and Qt's.

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "vcl/Native.h"

namespace vcl::qt {

QString ToQString(const String& text);
String FromQString(const QString& text);
// System colours resolve through the application's palette.
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
QKeySequence ToQKeySequence(const TShortCut& shortcut);
// The local files that a drag carries; none for text, or for links to elsewhere.
std::vector<std::filesystem::path> LocalFiles(const QMimeData& data);

class WidgetHolder {
 public:
  virtual ~WidgetHolder() = default;
  virtual QWidget* Widget() const = 0;
  // Where the control's children go: a window's client area, beneath its menu bar.
  virtual QWidget* ChildArea() const { return Widget(); }
};

// One widget, and the neutral control its events go to; Interface is the kind of native
// control it is.
template <class Interface>
class QtControl : public Interface, public WidgetHolder {
 public:
  QtControl(QWidget* widget, native::Events& events);
  QtControl(const QtControl&) = delete;
  QtControl& operator=(const QtControl&) = delete;
  ~QtControl() override;

  void SetParent(native::Control* parent) override;
  void SetBounds(const TBounds& bounds) override;
  void SetVisible(bool visible) override;
  void SetCaption(const String& caption) override;
  void SetFont(const TFont* font) override;
  void SetColor(TColor color) override;
  void SetHint(const String& hint) override;
  TSize TextExtent(const String& text) const override;

  QWidget* Widget() const override { return widget_; }

 protected:
  native::Events& events_;

 private:
  // A widget whose parent went first is gone already.
  QPointer<QWidget> widget_;
};

// The width a button's frame leaves for its caption.
int CaptionRoom(const QPushButton& button);

// The widget of the neutral control that receives these events; tests use it to act on the
// control as a user would.
QWidget* WidgetOf(const native::Events& control);

}  // namespace vcl::qt
