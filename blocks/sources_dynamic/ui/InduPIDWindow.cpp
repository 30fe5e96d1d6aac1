#include "blocks/sources_dynamic/ui/InduPIDWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <map>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Format.h"

namespace velix::ui {
namespace {

constexpr int kKnobX[5] = {0, 6, 32, 58, 94};
constexpr int kCentreX[5] = {0, 15, 41, 67, 103};
// Hit areas: x strictly between these pairs.
constexpr int kHitLeft[5] = {0, 5, 31, 57, 93};
constexpr int kHitRight[5] = {0, 27, 53, 79, 115};

// Rectangles as left, top, right, bottom with right and bottom exclusive.
struct TBox {
  int l, t, r, b;
  QRect Rect() const { return QRect(l, t, r - l, b - t); }
  bool Holds(QPoint p) const { return p.x() >= l && p.x() < r && p.y() >= t && p.y() < b; }
};
constexpr TBox kDisplayX{26, 8, 112, 22}, kDisplayW{26, 29, 112, 43}, kDisplayY{26, 50, 112, 64};
constexpr TBox kKREff{25, 47, 70, 57}, kTNEff{25, 59, 58, 69}, kTVEff{76, 59, 114, 69};
constexpr TBox kLampP{12, 192, 19, 199}, kLampI{38, 192, 45, 199}, kLampD{64, 192, 71, 199};
constexpr TBox kLampWInt{106, 192, 113, 199}, kLampPar{57, 226, 64, 233}, kLampY{90, 226, 97, 233};
constexpr TBox kLampManual{106, 206, 113, 213};

const QColor kGrey(128, 128, 128);

QString Number(long double v, int width) { return TInduPIDWindow::NumberText(v, width); }

// The knob's top row: Round((1 - slider) * 100) + 77, rounding halves to even as the program
// rounds everywhere. A slider comes unchecked from the block's record; a place whose row, or the
// row 10 below it that the hit test reaches, does not fit a window coordinate (a slider far
// outside 0..1, or no number at all) has no knob: it is not drawn and never hit.
std::optional<int> KnobY(long double slider) {
  const long double row = std::nearbyint((1 - slider) * 100) + 77;
  if (!(row >= INT_MIN && row <= INT_MAX - 10)) return std::nullopt;
  return static_cast<int>(row);
}

// Font sizes are points; the faceplate's pixels are those of a 96-dpi screen.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

void Label(QPainter& p, int x, int y, int size, const QString& text, QColor colour = Qt::white) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(size);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QPoint(x, y), text);
}

// A label centred on x, with its baseline at y.
void CentredLabel(QPainter& p, int x, int y, int size, const QString& text) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(size);
  p.setFont(font);
  p.setPen(Qt::white);
  const int width = QFontMetrics(font).horizontalAdvance(text);
  p.drawText(QPoint(x - width / 2, y), text);
}

}  // namespace

QImage TInduPIDWindow::MakeBackground(bool parameters) {
  QImage img(120, 240, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(img.rect(), QColor(72, 76, 84));
  p.setPen(QColor(40, 42, 46));
  p.drawRect(0, 0, 119, 239);
  p.fillRect(QRect(2, 3, 116, 66), QColor(24, 26, 30));
  Label(p, 6, 20, 11, QStringLiteral("X"), Qt::green);
  Label(p, 6, 41, 11, QStringLiteral("W"), QColor(255, 80, 80));
  if (parameters) {
    Label(p, 6, 56, 9, QStringLiteral("Kr"), Qt::yellow);
    Label(p, 6, 68, 9, QStringLiteral("Tn"), Qt::yellow);
    Label(p, 61, 68, 9, QStringLiteral("Tv"), Qt::yellow);
  } else {
    Label(p, 6, 62, 11, QStringLiteral("Y"), Qt::cyan);
  }
  // Slider tracks: the knob centre runs from y 81 (top) to 181 (bottom). A knob at the top
  // touches the display band, so the sliders are named in the lamp row below them instead:
  // each lamp switches the part whose parameter the slider above it sets.
  for (int k = 1; k <= 4; ++k) {
    const int cx = kCentreX[k];
    p.fillRect(QRect(cx - 2, 78, 4, 106), QColor(20, 20, 20));
    p.setPen(QColor(150, 150, 150));
    for (int t = 0; t <= 10; ++t) p.drawLine(cx + 8, 81 + 10 * t, cx + 11, 81 + 10 * t);
  }
  p.setPen(QColor(110, 114, 122));
  p.drawLine(86, 74, 86, 186);
  const QString parts[3] = {QStringLiteral("P Kr"), QStringLiteral("I Tn"), QStringLiteral("D Tv")};
  for (int k = 1; k <= 3; ++k) CentredLabel(p, kCentreX[k], 211, 8, parts[k - 1]);
  Label(p, 84, 199, 8, QStringLiteral("w int"));
  Label(p, 78, 213, 8, QStringLiteral("y Hand"));
  Label(p, 6, 233, 8, QStringLiteral("Anzeige:"));
  Label(p, 47, 233, 8, QStringLiteral("P"));
  Label(p, 82, 233, 8, QStringLiteral("y"));
  return img;
}

QImage TInduPIDWindow::MakeKnob() {
  QImage img(20, 9, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(img.rect(), QColor(200, 200, 204));
  p.setPen(Qt::white);
  p.drawLine(0, 0, 19, 0);
  p.drawLine(0, 0, 0, 8);
  p.setPen(QColor(80, 80, 80));
  p.drawLine(1, 8, 19, 8);
  p.drawLine(19, 1, 19, 8);
  p.setPen(QColor(40, 40, 40));
  p.drawLine(3, 4, 16, 4);
  return img;
}

QImage TInduPIDWindow::MakeIcon() {
  QImage img(32, 32, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(img.rect(), QColor(192, 192, 192));
  p.fillRect(QRect(6, 1, 20, 30), QColor(160, 160, 168));
  p.setPen(Qt::white);
  p.drawLine(6, 1, 25, 1);
  p.drawLine(6, 1, 6, 30);
  p.setPen(QColor(64, 64, 64));
  p.drawLine(7, 30, 25, 30);
  p.drawLine(25, 2, 25, 30);
  // The value display and three slider slots with their knobs.
  p.fillRect(QRect(9, 4, 14, 6), Qt::black);
  p.fillRect(QRect(11, 6, 9, 2), QColor(0, 255, 0));
  for (int k = 0; k < 3; ++k) {
    p.fillRect(QRect(10 + 5 * k, 13, 1, 14), Qt::black);
    p.fillRect(QRect(8 + 5 * k, 16 + 3 * k, 5, 3), QColor(200, 200, 204));
  }
  return img;
}

TInduPIDWindow::TInduPIDWindow(blocks::TInduPID& block, const QString& caption, QWidget* parent)
    // A display window: it stays on top, its size is fixed, and its title bar carries only the
    // close box, which leaves the narrow title room for the block's name.
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Block(block) {
  setWindowTitle(caption);
  setWindowIcon(QIcon(QPixmap::fromImage(MakeIcon())));
  setFixedSize(120, 240);
  // The client area starts at (200, 200), where the block's place starts too; a place read from
  // the block's record moves the window there, as reading the record does.
  setGeometry(200, 200, 120, 240);
  if (pos() != QPoint(block.WindowLeft, block.WindowTop)) move(block.WindowLeft, block.WindowTop);
  background1_ = MakeBackground(true);
  background2_ = MakeBackground(false);
  knob_ = MakeKnob();
  block.RedrawFaceplate = [this](bool full) { DrawValues(full); };
  block.FaceplateMinimised = [this] { return isMinimized(); };
}

TInduPIDWindow::~TInduPIDWindow() {
  Block.RedrawFaceplate = nullptr;
  Block.FaceplateMinimised = nullptr;
}

long double& TInduPIDWindow::Slider(int k) {
  switch (k) {
    case 1: return Block.SliderKR;
    case 2: return Block.SliderTN;
    case 3: return Block.SliderTV;
    default: return Block.SliderW;
  }
}

QString TInduPIDWindow::NumberText(long double v, int width) {
  const std::string format = "%" + std::to_string(width) + ".3f";
  return QString::fromStdString(TrimText(rtl::Format(format, {v})));
}

std::optional<QPoint> TInduPIDWindow::KnobPos(int k) const {
  auto& self = const_cast<TInduPIDWindow&>(*this);
  const std::optional<int> row = KnobY(self.Slider(k));
  if (!row) return std::nullopt;
  return QPoint(kKnobX[k], *row);
}

std::optional<QPoint> TInduPIDWindow::KnobCentre(int k) const {
  const std::optional<QPoint> knob = KnobPos(k);
  if (!knob) return std::nullopt;
  return QPoint(kCentreX[k], knob->y() + 4);
}

void TInduPIDWindow::DrawValues(bool full) {
  // After the dialog the caption follows the block name. Qt repaints the whole window from its
  // back buffer, so a partial redraw would save nothing.
  if (full) setWindowTitle(QString::fromStdString(Block.BlockName));
  update();
}

void TInduPIDWindow::Paint(QPainter& p, bool full) {
  Block.CalculateParameters();
  p.drawImage(0, 0, Block.ShowParameters ? background1_ : background2_);
  for (int k = 1; k <= 4; ++k)
    if (const std::optional<QPoint> knob = KnobPos(k)) p.drawImage(*knob, knob_);
  QFont font(QStringLiteral("Arial"));
  auto text = [&](const TBox& box, QColor colour, int size, const QString& s, Qt::Alignment align) {
    p.fillRect(box.Rect(), Qt::black);
    font.setPixelSize(PointsToPixels(size));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box.Rect(), static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), s);
  };
  if (!Block.ShowParameters) {
    const long double y = Block.Manual ? Block.SliderW * Block.YManMax : Block.Outputs[1];
    text(kDisplayY, Qt::cyan, 14, Number(y, 10), Qt::AlignRight);
  } else if (full) {
    text(kKREff, Qt::yellow, 7, Number(Block.KREff, 10), Qt::AlignLeft);
    text(kTNEff, Qt::yellow, 7, Number(Block.TNEff, 7), Qt::AlignLeft);
    text(kTVEff, Qt::yellow, 7, Number(Block.TVEff, 10), Qt::AlignLeft);
  }
  text(kDisplayX, Qt::green, 14, Number(Block.XLatched, 10), Qt::AlignRight);
  const long double w = Block.WInternal ? Block.SliderW * Block.WMax : Block.WLatched;
  text(kDisplayW, Qt::red, 14, Number(w, 10), Qt::AlignRight);
  auto lamp = [&](const TBox& box, bool on, QColor colour) { p.fillRect(box.Rect(), on ? colour : kGrey); };
  lamp(kLampP, Block.POn, Qt::yellow);
  lamp(kLampI, Block.IOn, Qt::yellow);
  lamp(kLampD, Block.DOn, Qt::yellow);
  lamp(kLampWInt, Block.WInternal, Qt::red);
  lamp(kLampPar, Block.ShowParameters, Qt::yellow);
  lamp(kLampY, !Block.ShowParameters, Qt::cyan);
  lamp(kLampManual, Block.Manual, Qt::cyan);
}

QImage TInduPIDWindow::Render() {
  QImage img(120, 240, QImage::Format_RGB32);
  QPainter p(&img);
  Paint(p, true);
  return img;
}

void TInduPIDWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p, true);
}

void TInduPIDWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  bool repaint = true;
  // A P or D part switched on during a run where the integral controller breaks an algebraic
  // loop is refused with a beep; its lamp stays grey.
  const auto switchParts = [this](bool p, bool i, bool d) {
    blocks::SwitchPidParts(Block, Block.POn, Block.IOn, Block.DOn, p, i, d);
  };
  if (kLampP.Holds(at)) {
    switchParts(!Block.POn, Block.IOn, Block.DOn);
  } else if (kLampI.Holds(at)) {
    switchParts(Block.POn, !Block.IOn, Block.DOn);
  } else if (kLampD.Holds(at)) {
    switchParts(Block.POn, Block.IOn, !Block.DOn);
  } else if (kLampWInt.Holds(at)) {
    Block.WInternal = !Block.WInternal;
  } else if ((Block.ShowParameters && kLampY.Holds(at)) || (!Block.ShowParameters && kLampPar.Holds(at))) {
    Block.ShowParameters = !Block.ShowParameters;
  } else if (kLampManual.Holds(at)) {
    Block.Manual = !Block.Manual;
  } else {
    repaint = false;
  }
  if (repaint) update();
  DragSlider = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::optional<QPoint> knob = KnobPos(k);
    if (!knob) continue;
    const int top = knob->y();
    if (at.x() > kHitLeft[k] && at.x() < kHitRight[k] && at.y() > top && at.y() < top + 10) DragSlider = k;
  }
  if (DragSlider == 0) return;
  // The press already routes every move to this window until the button is released.
  QCursor::setPos(mapToGlobal(*KnobCentre(DragSlider)));
  if (DragSlider <= 3) {
    Block.SavedShowParameters = Block.ShowParameters;
    Block.ShowParameters = true;
  }
  update();
}

void TInduPIDWindow::mouseMoveEvent(QMouseEvent* event) {
  if (DragSlider == 0) return;
  const int p = std::min(std::max(static_cast<int>(event->position().y()) - 81, 0), 100);
  Slider(DragSlider) = 1 - p * 0.01L;
  update();
}

void TInduPIDWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || DragSlider == 0) return;
  if (DragSlider <= 3 && Block.ShowParameters != Block.SavedShowParameters) {
    Block.ShowParameters = Block.SavedShowParameters;
    update();
  }
  DragSlider = 0;
}

void TInduPIDWindow::mouseDoubleClickEvent(QMouseEvent*) {}

void TInduPIDWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  showMinimized();
}

void TInduPIDWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  KeepPlace();
}

void TInduPIDWindow::KeepPlace() {
  // The outer corner, as move() takes it, so a stored place puts the window back there.
  Block.WindowLeft = x();
  Block.WindowTop = y();
}

void TInduPIDWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) Block.WindowMinimised = isMinimized();
}

namespace {

std::map<const blocks::TInduPID*, TInduPIDWindow*>& Faceplates() {
  static std::map<const blocks::TInduPID*, TInduPIDWindow*> windows;
  return windows;
}

TInduPIDWindow& Faceplate(blocks::TInduPID& block) {
  TInduPIDWindow*& window = Faceplates()[&block];
  if (!window) window = new TInduPIDWindow(block, QString::fromStdString(block.TypeName));
  return *window;
}

void OnBlockWindowEvent(model::TBlock& block, blocks::TBlockWindowEvent event) {
  auto* pid = dynamic_cast<blocks::TInduPID*>(&block);
  if (!pid) return;
  using E = blocks::TBlockWindowEvent;
  if (event == E::Destroyed) {
    const auto it = Faceplates().find(pid);
    if (it == Faceplates().end()) return;
    delete it->second;
    Faceplates().erase(it);
    return;
  }
  TInduPIDWindow& window = Faceplate(*pid);
  switch (event) {
    case E::Placed:
      window.setWindowTitle(QString::fromStdString(pid->BlockName));
      break;
    case E::Loaded: {
      const bool minimised = pid->WindowMinimised;
      const QScreen* screen = QGuiApplication::primaryScreen();
      const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
      window.move(KeepOnScreen({pid->WindowLeft, pid->WindowTop}, size));
      if (minimised) {
        window.showMinimized();
      } else {
        window.showNormal();
      }
      // The frame is known only once the window is shown.
      window.KeepPlace();
      break;
    }
    case E::Show:
      window.showNormal();
      break;
    case E::Hide:
      window.showMinimized();
      break;
    case E::Destroyed:
      break;
  }
}

}  // namespace

void RegisterInduPIDFaceplates() {
  blocks::RegisterBlockWindow(blocks::TInduPID::kTypeId, OnBlockWindowEvent);
}

TInduPIDWindow* FaceplateOf(const blocks::TInduPID& block) {
  const auto it = Faceplates().find(&block);
  return it == Faceplates().end() ? nullptr : it->second;
}

QPoint KeepOnScreen(QPoint topLeft, QSize screen) {
  // The steps of ten counted at once, in 64 bits: an edge near the integer limit would
  // overflow "edge + 100" and take millions of steps.
  auto back = [](int edge, int extent) {
    const int64_t over = int64_t{edge} + 100 - extent;
    return over > 0 ? static_cast<int>(edge - (over + 9) / 10 * 10) : edge;
  };
  return {back(topLeft.x(), screen.width()), back(topLeft.y(), screen.height())};
}

}  // namespace velix::ui
