/*
 * Draws the lamp as a 16 x 16 picture of a filled circle with a small highlight, which TLED paints
 * in its lit or unlit colour. TColorListbox items are painted through a delegate that reads each
 * item's colour from a custom data role. TLED keeps ledOn_ as the requested state and lit_ as the
 * phase shown. Its timer runs only while blinking, and each tick flips lit_ while the LED is on.
 * Colours pass between TColor and QColor through RGB and GetRValue, GetGValue and GetBValue.
 */
#include "foundation/ui/Led.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <QStyledItemDelegate>

namespace velix::ui {
namespace {

QColor LedColor(TLEDColor c) {
  switch (c) {
    case Red: return QColor(192, 0, 0);
    case Green: return QColor(0, 112, 0);
    case Blue: return QColor(0, 0, 176);
    case Yellow: return QColor(176, 160, 0);
    case LightRed: return QColor(255, 64, 64);
    case LightGreen: return QColor(64, 255, 64);
    case LightBlue: return QColor(96, 160, 255);
    case LightYellow: return QColor(255, 255, 96);
    // Gray, and any value outside the enum, falls to mid grey.
    default: return QColor(128, 128, 128);
  }
}

// The item data role that holds each list item's QColor. AddColor writes it, and the delegate and
// ItemColor read it.
constexpr int kColorRole = Qt::UserRole + 1;

// Unselected items: caption in its colour on the list's ground; selected: the colour as ground.
class ColorItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QColor c = index.data(kColorRole).value<QColor>();
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(option.rect, selected ? c : option.palette.base().color());
    p->setPen(selected ? option.palette.base().color() : c);
    // One line, its TABs expanded to stops eight average characters apart, so that the texts
    // after time stamps of different lengths line up.
    QString text = index.data(Qt::DisplayRole).toString();
    // Line breaks become spaces, so each item stays on the single row that uniform item sizes give
    // it.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(8 * QFontMetricsF(p->font()).averageCharWidth());
    p->drawText(QRectF(option.rect.adjusted(2, 0, -2, 0)), text, layout);
  }
};

}  // namespace

QImage LedBitmap(TLEDColor color) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(QColor(192, 192, 192));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(64, 64, 64));
  p.setBrush(LedColor(color));
  p.drawEllipse(QRect(1, 1, 13, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(LedColor(color).lighter(150));
  p.drawEllipse(QRect(4, 4, 3, 3));  // the highlight
  return img;
}

TLED::TLED(QWidget* parent) : QWidget(parent) {
  resize(16, 16);
  timer_.setInterval(500);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TLED::SetOnColor(TLEDColor c) {
  onColor_ = c;
  if (lit_) update();
}

void TLED::SetOffColor(TLEDColor c) {
  offColor_ = c;
  if (!lit_) update();
}

void TLED::SetBlink(bool blink) {
  blink_ = blink;
  if (blink) {
    timer_.start();
  } else {
    timer_.stop();
  }
  SetLEDOn(ledOn_);  // the lit phase restarts at LEDOn
}

void TLED::SetLEDOn(bool on) {
  ledOn_ = on;
  lit_ = on;
  update();
}

void TLED::Tick() {
  // While the LED is off, a tick changes nothing and lit_ stays false. While it is on, each tick
  // (every 500 ms unless changed) flips the shown phase.
  if (!ledOn_) return;
  lit_ = !lit_;
  update();
}

void TLED::paintEvent(QPaintEvent*) {
  QImage img = LedBitmap(lit_ ? onColor_ : offColor_).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      // The silver ground of LedBitmap is made transparent pixel by pixel, so only the lamp is
      // drawn over the widget's background.
      if (img.pixel(x, y) == qRgb(192, 192, 192)) img.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  QPainter p(this);
  p.drawImage(rect(), img);
}

TColorListbox::TColorListbox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new ColorItemDelegate(this));
  setUniformItemSizes(true);
}

int TColorListbox::AddColor(const QString& caption, TColor colour) {
  auto* item = new QListWidgetItem(caption, this);
  item->setData(kColorRole, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  return row(item);
}

TColor TColorListbox::ItemColor(int index) const {
  const QListWidgetItem* it = item(index);
  // An index with no item gives clBlack.
  if (!it) return clBlack;
  const QColor c = it->data(kColorRole).value<QColor>();
  return RGB(c.red(), c.green(), c.blue());
}

}  // namespace velix::ui
