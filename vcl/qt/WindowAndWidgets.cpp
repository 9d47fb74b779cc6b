// The form's window and the simple controls on Qt.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "vcl/qt/LongCommand.h"
#include "vcl/qt/QtControl.h"

namespace vcl::qt {

int CaptionRoom(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  constexpr int kText = 100;  // wide enough that no minimum width of the style applies
  const QSize withFrame = button.style()->sizeFromContents(
      QStyle::CT_PushButton, &option, QSize(kText, button.fontMetrics().height()), &button);
  return button.width() - (withFrame.width() - kText);
}

}  // namespace vcl::qt

namespace vcl::native {
namespace {

using qt::QtControl;

void AcceptFiles(QDropEvent& event) {
  if (!qt::LocalFiles(*event.mimeData()).empty()) event.acceptProposedAction();
}

// The window: a menu bar, when it has one, above the client area that holds the controls.
class FormWindow : public QWidget {
 public:
  explicit FormWindow(Events& events) : events_(events), client_(new QWidget(this)) {
    client_->setObjectName("client");
    qApp->installEventFilter(this);
    setAcceptDrops(true);
  }
  bool showHint = false;

  QWidget* Client() const { return client_; }
  int MenuBarHeight() const { return menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0; }
  // The old bar goes later: the menu bar may be replaced by one of its own items.
  void SetMenuBar(QMenuBar* menuBar) {
    if (menuBar_ != nullptr) {
      menuBar_->hide();
      menuBar_->setParent(nullptr);
      menuBar_->deleteLater();
    }
    menuBar_ = menuBar;
    menuBar_->setParent(this);
    menuBar_->show();
    LayOut();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (!event->spontaneous()) events_.Shown();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    LayOut();
    events_.ClientResized(client_->width(), client_->height());
  }
  void closeEvent(QCloseEvent* event) override {
    if (qt::LongCommand::HoldsClose(*this) || !events_.CloseQuery()) {
      event->ignore();
    } else {
      QWidget::closeEvent(event);
    }
  }
  void dragEnterEvent(QDragEnterEvent* event) override { AcceptFiles(*event); }
  void dragMoveEvent(QDragMoveEvent* event) override { AcceptFiles(*event); }
  void dropEvent(QDropEvent* event) override {
    const std::vector<std::filesystem::path> paths = qt::LocalFiles(*event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    events_.FilesDropped(paths);
  }
  // Without ShowHint the controls' hints stay hidden.
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::ToolTip && !showHint &&
           isAncestorOf(qobject_cast<QWidget*>(watched));
  }

 private:
  void LayOut() {
    const int bar = MenuBarHeight();
    if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width(), height() - bar);
  }

  Events& events_;
  QWidget* client_;
  QMenuBar* menuBar_ = nullptr;
};

// The items' enabled states are asked as a menu opens; once it closes they are enabled again,
// so that their keys always reach the layer, which does nothing where there is nothing to do.
QMenuBar* MakeMenuBar(const std::vector<MenuBarMenu>& menus, Events& events) {
  auto* bar = new QMenuBar;
  for (std::size_t m = 0; m < menus.size(); ++m) {
    QMenu* menu = bar->addMenu(qt::ToQString(menus[m].caption));
    std::vector<QAction*> actions;
    for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
      const MenuBarItem& item = menus[m].items[i];
      if (item.caption.empty()) {
        actions.push_back(menu->addSeparator());
        continue;
      }
      QString text = qt::ToQString(item.caption);
      QAction* action = menu->addAction(text);
      if (item.keysAnsweredByEditor) {
        action->setText(text + '\t' + qt::ToQKeySequence(item.shortcut).toString());
      } else if (item.shortcut.key != 0) {
        action->setShortcut(qt::ToQKeySequence(item.shortcut));
      }
      QObject::connect(action, &QAction::triggered, bar, [&events, m, i] {
        if (qt::LongCommand::Answering()) return;
        const qt::LongCommand command;
        events.MenuItemChosen(static_cast<int>(m), static_cast<int>(i));
      });
      actions.push_back(action);
    }
    QObject::connect(menu, &QMenu::aboutToShow, bar, [&events, actions, m] {
      for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]->isSeparator()) {
          actions[i]->setEnabled(events.MenuItemEnabled(static_cast<int>(m), static_cast<int>(i)));
        }
      }
    });
    QObject::connect(menu, &QMenu::aboutToHide, bar, [actions] {
      for (QAction* action : actions) action->setEnabled(true);
    });
  }
  return bar;
}

class QtWindow : public QtControl<Window> {
 public:
  explicit QtWindow(Events& events)
      : QtControl(new FormWindow(events), events), window_(static_cast<FormWindow*>(Widget())) {}

  QWidget* ChildArea() const override { return window_->Client(); }

  // The toolkit places the window by its frame and sizes it by its client area, below the
  // menu bar.
  void SetBounds(const TBounds& bounds) override {
    window_->move(bounds.Left, bounds.Top);
    window_->resize(bounds.Width - kDescribedFrame.Width,
                    bounds.Height - kDescribedFrame.Height + window_->MenuBarHeight());
  }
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
  void SetMinClientSize(const TSize& size) override {
    minClient_ = size;
    window_->setMinimumSize(size.Width, size.Height + window_->MenuBarHeight());
  }
  void SetMenuBar(const std::vector<MenuBarMenu>& menus) override {
    const QSize client = window_->Client()->size();
    window_->SetMenuBar(MakeMenuBar(menus, events_));
    SetMinClientSize(minClient_);
    window_->resize(client.width(), client.height() + window_->MenuBarHeight());
  }
  void Close() override { window_->close(); }

 private:
  static QWidget* WidgetOf(Control* control) {
    return dynamic_cast<qt::WidgetHolder&>(*control).Widget();
  }
  FormWindow* window_;
  TSize minClient_;
};

// A focused button answers Enter as well as Space, as buttons on a form do; a click leaves
// the focus where it was.
class PushButton : public QPushButton {
 public:
  explicit PushButton(Events& events) {
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [&events] {
      if (qt::LongCommand::Answering()) return;
      const qt::LongCommand command;
      events.Clicked();
    });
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

// Faces for a caption that does not fit in the face asked for, in order of likeness to the
// small Windows face: narrow cuts first, then faces with Arial's widths, which are narrower
// than many a fallback face.
const char* const kNarrowerFaces[] = {"Liberation Sans Narrow",
                                      "Arimo Narrow",
                                      "Nimbus Sans Narrow",
                                      "DejaVu Sans Condensed",
                                      "Ubuntu Condensed",
                                      "Liberation Sans",
                                      "Arimo",
                                      "Nimbus Sans"};

// A button whose caption is shown whole whatever fonts are installed: in the font asked for
// where it fits, else in the first narrower face that fits, else a pixel or two smaller.
class QtButton : public QtControl<Control> {
 public:
  explicit QtButton(Events& events) : QtControl(new PushButton(events), events) {}

  void SetCaption(const String& caption) override {
    QtControl::SetCaption(caption);
    FitCaption();
  }
  void SetFont(const TFont* font) override {
    QtControl::SetFont(font);
    ownFont_ = font != nullptr ? std::optional<QFont>(Widget()->font()) : std::nullopt;
    FitCaption();
  }
  void SetParent(Control* parent) override {
    QtControl::SetParent(parent);
    FitCaption();
  }
  void SetBounds(const TBounds& bounds) override {
    QtControl::SetBounds(bounds);
    FitCaption();
  }

 private:
  // The button's own font, or else the one it inherits.
  QFont Wanted() const {
    if (ownFont_) return *ownFont_;
    const QWidget* parent = Widget()->parentWidget();
    return parent != nullptr ? parent->font() : QApplication::font();
  }

  // The font asked for, then every installed face that may be narrower, in order of likeness.
  std::vector<QFont> Faces() const {
    const QFont wanted = Wanted();
    std::vector<QFont> fonts{wanted};
    for (const char* face : kNarrowerFaces) {
      if (!QFontDatabase::hasFamily(face)) continue;
      QFont other = wanted;
      other.setFamilies({face});
      fonts.push_back(other);
    }
    return fonts;
  }

  void FitCaption() {
    auto* button = static_cast<QPushButton*>(Widget());
    if (button->width() == 0 || button->text().isEmpty()) return;
    const QFont fitted = FittingFont(button->text(), qt::CaptionRoom(*button));
    if (!ownFont_ && fitted == Wanted()) {
      button->setFont(QFont());  // inherits again
    } else {
      button->setFont(fitted);
    }
  }

  // The first face in which the caption fits; else the narrowest, a pixel or two smaller.
  QFont FittingFont(const QString& caption, int room) const {
    const auto width = [&](const QFont& font) {
      return QFontMetrics(font).horizontalAdvance(caption);
    };
    const std::vector<QFont> faces = Faces();
    for (const QFont& face : faces) {
      if (width(face) <= room) return face;
    }
    QFont font = *std::min_element(faces.begin(), faces.end(), [&](const QFont& a, const QFont& b) {
      return width(a) < width(b);
    });
    const int size = font.pixelSize();
    for (int smaller = 1; smaller <= 2 && size > smaller; ++smaller) {
      font.setPixelSize(size - smaller);
      if (width(font) <= room) break;
    }
    return font;
  }

  std::optional<QFont> ownFont_;
};

QLabel* MakeLabel() {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMargin(0);
  return label;
}

}  // namespace

std::unique_ptr<Control> CreateControl(Kind kind, Events& events) {
  switch (kind) {
    case Kind::Panel:
      return std::make_unique<QtControl<Control>>(new QWidget, events);
    case Kind::Label:
      return std::make_unique<QtControl<Control>>(MakeLabel(), events);
    case Kind::Button:
      return std::make_unique<QtButton>(events);
    case Kind::Bevel:
      return std::make_unique<QtControl<Control>>(new TopLine, events);
  }
  throw std::invalid_argument("no such kind of control");
}

std::unique_ptr<Window> CreateWindow(Events& events) { return std::make_unique<QtWindow>(events); }

}  // namespace vcl::native
