/*
 * Puts a form on a top-level Qt widget and translates between the form's outer bounds, which
 * include the frame, and the client area that Qt sizes. The window reports showing and resizing
 * through two callbacks that the form's constructor sets; they lead to OnShow and to a new placing
 * of the form. Once the properties are read, Loaded aligns the controls and hands the tab order to
 * Qt.
 */
#include "vcl/Forms.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QShowEvent>

#include "vcl/Native.h"
#include "vcl/qt/Native.h"

namespace vcl {
namespace {

// The frame of a sizeable window with a caption, which the outer Width and Height include.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 38;

class FormWindow : public QWidget {
 public:
  std::function<void()> shown;
  std::function<void(int, int)> resized;
  bool showHint = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // does not raise OnShow again.
    if (!event->spontaneous() && shown) shown();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (resized) resized(event->size().width(), event->size().height());
  }
  // Without ShowHint the controls' hints stay hidden.
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::ToolTip && !showHint &&
           isAncestorOf(qobject_cast<QWidget*>(watched));
  }
};

}  // namespace

struct TForm::Window : TControl::Native {
  explicit Window(FormWindow* formWindow) : Native(formWindow), window(formWindow) {}
  FormWindow* window;
};

TForm::TForm(TComponent* Owner) : TWinControl(Owner, MakeNative<Window>(new FormWindow), false) {
  FormWindow& w = *window().window;
  w.shown = [this] { WindowShown(); };
  w.resized = [this](int width, int height) { WindowResized(width, height); };
  // The filter sits on the application because a tooltip event goes to the control under the
  // mouse, not to the window.
  qApp->installEventFilter(&w);
}

TForm::~TForm() = default;

TForm::Window& TForm::window() const { return static_cast<Window&>(native()); }

void TForm::SetCaption(const String& caption) {
  caption_ = caption;
  window().window->setWindowTitle(ToQString(caption_));
}

void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width + kFrameWidth, height + kFrameHeight);
}

TBounds TForm::ClientRectFor(const TBounds& bounds) const {
  return {0, 0, bounds.Width - kFrameWidth, bounds.Height - kFrameHeight};
}

// The toolkit places the window by its frame and sizes it by its client area.
TBounds TForm::NativeBounds(const TBounds& bounds) const {
  // Undoes the addition in SetClientSize: a client area of 300 by 200 makes bounds of 316 by 238,
  // and the toolkit gets 300 by 200 again.
  const TBounds client = ClientRectFor(bounds);
  return {bounds.Left, bounds.Top, client.Width, client.Height};
}

void TForm::WindowResized(int clientWidth, int clientHeight) {
  // A report of the size the form already has ends here, so only a real change places the form
  // again.
  if (clientWidth == ClientWidth() && clientHeight == ClientHeight()) return;
  Place({Left(), Top(), clientWidth + kFrameWidth, clientHeight + kFrameHeight});
}

void TForm::WindowShown() { CallHandler(OnShow, this); }

void TForm::Show() { window().window->show(); }

void TForm::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "ClientWidth") {
    // Width and height arrive as separate properties, so each keeps the other's present value.
    SetClientSize(value.AsInteger(), ClientHeight());
  } else if (name == "ClientHeight") {
    SetClientSize(ClientWidth(), value.AsInteger());
  } else if (name == "Color") {
    QPalette palette = window().window->palette();
    palette.setColor(QPalette::Window, ToQColor(value.AsColor()));
    window().window->setPalette(palette);
  } else if (name == "ShowHint") {
    showHint_ = value.AsBoolean();
    window().window->showHint = showHint_;
  } else if (name == "OnShow") {
    OnShow = reader.Handler(value.AsIdentifier());
  } else if (name == "PixelsPerInch" || name == "TextHeight") {
    value.AsInteger();
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

void TForm::Loaded() {
  AlignControls();
  std::vector<TControl::Native*> chain;
  for (TWinControl* control : TabChain()) chain.push_back(&control->native());
  native::SetTabChain(chain);
}

}  // namespace vcl
