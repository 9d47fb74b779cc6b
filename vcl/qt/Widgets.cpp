/*
 * Puts labels, buttons, panels and bevels on Qt widgets. Each constructor makes its widget and
 * hands it to the base class, and later code gets it back through WidgetOf and casts it to the
 * type the constructor chose. ReadProperty handles the names a control knows itself and passes the
 * others to its base. Captions are kept in the control as well as in the widget.
 */
#include "vcl/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "vcl/qt/Native.h"

namespace vcl {
namespace {

const std::pair<const char*, TBevelCut> kBevelCutNames[] = {{"bvNone", bvNone}};
const std::pair<const char*, TBevelShape> kBevelShapeNames[] = {{"bsTopLine", bsTopLine}};

// A focused button answers Enter as well as Space, as buttons on a form do.
class PushButton : public QPushButton {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Holding Enter down clicks once: the repeats are swallowed here and never reach the base
      // class.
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
  // Without this QLabel guesses the format, and a caption such as "<b>" could be taken for markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMargin(0);
  return label;
}

QLabel& LabelOf(const TLabel& label) { return static_cast<QLabel&>(*WidgetOf(label)); }

}  // namespace

TLabel::TLabel(TComponent* Owner) : TControl(Owner, MakeNative<Native>(MakeLabel())) {}

void TLabel::SetCaption(const String& caption) {
  caption_ = caption;
  LabelOf(*this).setText(ToQString(caption_));
  AutoSize();
}

void TLabel::FontChanged() { AutoSize(); }

// Keeps the top left corner and replaces width and height, so a size set earlier lasts only until
// the next caption or font change. The text must be in the label first, since sizeHint measures
// it.
void TLabel::AutoSize() {
  const QSize size = LabelOf(*this).sizeHint();
  SetBounds(Left(), Top(), size.width(), size.height());
}

void TLabel::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

TButton::TButton(TComponent* Owner) : TWinControl(Owner, MakeNative<Native>(new PushButton), true) {
  // OnClick is looked up at each click, so it may be assigned after construction.
  QObject::connect(static_cast<QPushButton*>(WidgetOf(*this)), &QPushButton::clicked,
                   [this] { CallHandler(OnClick, this); });
}

void TButton::SetCaption(const String& caption) {
  caption_ = caption;
  static_cast<QPushButton*>(WidgetOf(*this))->setText(ToQString(caption_));
}

void TButton::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Caption") {
    SetCaption(value.AsString());
  } else if (name == "OnClick") {
    OnClick = reader.Handler(value.AsIdentifier());
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

TPanel::TPanel(TComponent* Owner) : TWinControl(Owner, MakeNative<Native>(new QWidget), false) {}

void TPanel::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "BevelOuter") {
    // The value is not kept: the table's one name, bvNone, asks for no bevel, and a plain QWidget
    // draws none.
    value.AsEnum(kBevelCutNames);
  } else {
    TWinControl::ReadProperty(name, value, reader);
  }
}

TBevel::TBevel(TComponent* Owner) : TControl(Owner, MakeNative<Native>(new TopLine)) {}

void TBevel::ReadProperty(const std::string& name, const TValue& value, TReader& reader) {
  if (name == "Shape") {
    value.AsEnum(kBevelShapeNames);
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

}  // namespace vcl
