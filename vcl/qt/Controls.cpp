// The form's window and the simple controls on Qt.

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

#include "vcl/qt/QtControl.h"

namespace vcl::native {
namespace {

using qt::QtControl;

// The frame of a sizeable window with a caption, which the outer Width and Height include.
constexpr TSize kFrame{16, 38};

class FormWindow : public QWidget {
 public:
  explicit FormWindow(Events& events) : events_(events) { qApp->installEventFilter(this); }
  bool showHint = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (!event->spontaneous()) events_.Shown();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    events_.ClientResized(event->size().width(), event->size().height());
  }
  // Without ShowHint the controls' hints stay hidden.
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::ToolTip && !showHint &&
           isAncestorOf(qobject_cast<QWidget*>(watched));
  }

 private:
  Events& events_;
};

class QtWindow : public QtControl<Window> {
 public:
  explicit QtWindow(Events& events)
      : QtControl(new FormWindow(events), events), window_(static_cast<FormWindow*>(Widget())) {}

  // The toolkit places the window by its frame and sizes it by its client area.
  void SetBounds(const TBounds& bounds) override {
    window_->move(bounds.Left, bounds.Top);
    window_->resize(bounds.Width - kFrame.Width, bounds.Height - kFrame.Height);
  }
  TSize FrameSize() const override { return kFrame; }
  TBounds WorkArea() const override {
    const QScreen* screen = QGuiApplication::screenAt(window_->pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
  }
  void SetShowHints(bool show) override { window_->showHint = show; }
  void SetTabChain(const std::vector<Control*>& chain) override {
    for (std::size_t i = 1; i < chain.size(); ++i) {
      QWidget::setTabOrder(WidgetOf(chain[i - 1]), WidgetOf(chain[i]));
    }
  }

 private:
  static QWidget* WidgetOf(Control* control) {
    return dynamic_cast<qt::WidgetHolder&>(*control).Widget();
  }
  FormWindow* window_;
};

// A focused button answers Enter as well as Space, as buttons on a form do; a click leaves
// the focus where it was.
class PushButton : public QPushButton {
 public:
  explicit PushButton(Events& events) {
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [&events] { events.Clicked(); });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      if (!event->isAutoRepeat()) click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

// A sunken line: the shadow colour on top, the highlight beneath it.
class TopLine : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
  }
};

QLabel* MakeLabel() {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMargin(0);
  return label;
}

QWidget* MakeWidget(Kind kind, Events& events) {
  switch (kind) {
    case Kind::Panel:
      return new QWidget;
    case Kind::Label:
      return MakeLabel();
    case Kind::Button:
      return new PushButton(events);
    case Kind::Bevel:
      return new TopLine;
  }
  return new QWidget;
}

}  // namespace

std::unique_ptr<Control> CreateControl(Kind kind, Events& events) {
  return std::make_unique<QtControl<Control>>(MakeWidget(kind, events), events);
}

std::unique_ptr<Window> CreateWindow(Events& events) { return std::make_unique<QtWindow>(events); }

}  // namespace vcl::native
