#include "blocks/display/ui/OperatorWindows.h"
#include "blocks/display/ui/DisplayPictures.h"

#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>

#include "foundation/NumberEditRules.h"
#include "foundation/ui/NumberEdits.h"
#include "platform/rtl/Format.h"

namespace velix::display::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string Short(long double v, const char* format) { return Trimmed(rtl::Format(format, {v})); }

}  // namespace

// ---- slider -------------------------------------------------------------------------------------

TSliderWindow::TSliderWindow(TSlider& block)
    : TOutputBlockWindow(block), slider_(block), image_(120, 48, QImage::Format_RGB32) {
  client_ = new TImageClient(this, image_);
  setCentralWidget(client_);
  client_->OnPress = [this](QMouseEvent*) {
    Dragging = true;
    client_->grabMouse();
    // Onto the knob; a position without a percent (from a file) leaves the pointer where it is.
    int64_t p = 0;
    if (slider_.Percent(p))
      QCursor::setPos(client_->mapToGlobal(QPoint(static_cast<int>(std::clamp<int64_t>(p + 10, -100000, 100000)), 30)));
  };
  client_->OnMove = [this](QMouseEvent* e) {
    if (Dragging) slider_.DragTo(e->position().toPoint().x());
  };
  client_->OnRelease = [this](QMouseEvent*) {
    Dragging = false;
    client_->releaseMouse();
  };
  setWindowIcon(DisplayIcon("Z_POTI"));
  Paint();
}

void TSliderWindow::Paint() {
  QPainter p(&image_);
  const QImage scale = DisplayPicture("SLIDERWINDOW_BITMAP"), knob = DisplayPicture("SLIDERBUTTON_BITMAP");
  const bool pictures = !scale.isNull() && !knob.isNull();
  if (pictures) {
    p.drawImage(0, 0, scale);
  } else {
    // Without the picture library: a groove from 10 to 110 with ticks every 10 %, a plain knob.
    p.fillRect(image_.rect(), QColor(192, 192, 192));
    p.fillRect(QRect(QPoint(10, 31), QPoint(110, 34)), QColor(64, 64, 64));
    p.setPen(Qt::black);
    for (int i = 0; i <= 10; ++i) p.drawLine(10 + 10 * i, 38, 10 + 10 * i, i % 5 == 0 ? 45 : 42);
  }
  // A position without a percent ends the picture after the scale: no knob and no value text.
  int64_t knobLeft = 0;
  if (!slider_.KnobLeft(knobLeft)) {
    p.end();
    client_->update();
    return;
  }
  // A knob wholly outside the window is not drawn (its edge need not fit a pixel coordinate).
  if (knobLeft > -TSlider::kKnobWidth && knobLeft < image_.width()) {
    const int left = static_cast<int>(knobLeft);
    if (pictures) {
      p.drawImage(left, 23, knob);
    } else {
      p.fillRect(QRect(left, 23, TSlider::kKnobWidth, 20), QColor(0, 0, 128));
      p.setPen(Qt::white);
      p.drawLine(left + TSlider::kKnobWidth / 2, 24, left + TSlider::kKnobWidth / 2, 41);
    }
  }
  QFont f("Arial");
  f.setPointSize(7);
  p.setFont(f);
  p.setPen(Qt::blue);
  p.drawText(QRect(QPoint(4, 2), QPoint(116, 15)), Qt::AlignHCenter | Qt::TextSingleLine, Q(slider_.ValueText()));
  p.end();
  client_->update();
}

// ---- push button --------------------------------------------------------------------------------

TVeButtonWindow::TVeButtonWindow(TVeButton& block)
    : TOutputBlockWindow(block), button_(block), image_(100, 30, QImage::Format_RGB32) {
  client_ = new TImageClient(this, image_);
  setCentralWidget(client_);
  client_->OnPress = [this](QMouseEvent* e) { button_.ClickAt(e->position().toPoint().x()); };
  setWindowIcon(DisplayIcon("Z_BUTTON"));
  Paint();
}

void TVeButtonWindow::Paint() {
  QPainter p(&image_);
  const bool on = button_.SwitchedOn;
  const QImage face = DisplayPicture(on ? "BUTTON_ON" : "BUTTON_OFF");
  if (!face.isNull()) {
    p.drawImage(0, 0, face);
  } else {
    // Without the picture library: two halves, the active one lit (green ON, red OFF).
    p.fillRect(QRect(0, 0, 50, 30), on ? QColor(0, 160, 0) : QColor(0, 60, 0));
    p.fillRect(QRect(50, 0, 50, 30), on ? QColor(90, 0, 0) : QColor(200, 0, 0));
    p.setPen(QColor(40, 40, 40));
    p.drawRect(0, 0, 99, 29);
    p.drawLine(50, 0, 50, 29);
  }
  QFont f("Arial");
  f.setPointSize(9);
  p.setFont(f);
  p.setPen(Qt::white);
  if (on)
    p.drawText(QRect(0, 0, 50, 30), Qt::AlignCenter | Qt::TextSingleLine, Q(button_.OnCaption));
  else
    p.drawText(QRect(50, 0, 50, 30), Qt::AlignCenter | Qt::TextSingleLine, Q(button_.OffCaption));
  p.end();
  client_->update();
}

// ---- rotary knob --------------------------------------------------------------------------------

TRotKnobWindow::TRotKnobWindow(TRotKnob& block)
    : TOutputBlockWindow(block), knob_(block), image_(110, 100, QImage::Format_RGB32) {
  client_ = new TImageClient(this, image_);
  setCentralWidget(client_);
  client_->OnPress = [this](QMouseEvent*) {
    Turning = true;
    client_->grabMouse();
    if (const auto tip = knob_.PointerTip()) QCursor::setPos(client_->mapToGlobal(QPoint(tip->X, tip->Y)));
  };
  client_->OnMove = [this](QMouseEvent* e) {
    if (Turning) knob_.TurnTowards(e->position().toPoint().x(), e->position().toPoint().y());
  };
  client_->OnRelease = [this](QMouseEvent*) {
    Turning = false;
    client_->releaseMouse();
  };
  setWindowIcon(DisplayIcon("Z_DREHREGLER"));
  Paint();
}

void TRotKnobWindow::Paint() {
  QImage off(image_.size(), QImage::Format_RGB32);
  QPainter p(&off);
  const QImage dial = DisplayPicture("ROTKNOB_BITMAP");
  if (!dial.isNull()) {
    p.drawImage(0, 0, dial);
  } else {
    // Without the picture library: a plain knob on a light ground (the scale numbers are black).
    p.fillRect(off.rect(), QColor(192, 192, 192));
    p.fillRect(QRect(QPoint(5, 4), QPoint(104, 18)), QColor(0, 0, 0));
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPoint(TRotKnob::kCentreX, TRotKnob::kCentreY), 20, 20);
  }
  p.setPen(QPen(QColor(0, 0, 128), 2));
  if (const auto tip = knob_.PointerTip()) p.drawLine(TRotKnob::kCentreX, TRotKnob::kCentreY, tip->X, tip->Y);
  QFont f("Arial");
  f.setPointSize(8);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(QPoint(5, 4), QPoint(104, 18)), Qt::AlignCenter | Qt::TextSingleLine,
             Q(Short(knob_.KnobValue(), "%12.4g")));
  const long double lo = knob_.ScaleMin, span = knob_.ScaleMax - knob_.ScaleMin;
  p.setPen(Qt::black);
  auto text = [&](QRect r, int align, long double v) {
    p.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine, Q(Short(v, "%4.2g")));
  };
  text(QRect(QPoint(38, 22), QPoint(72, 33)), Qt::AlignHCenter, lo + 0.5L * span);
  text(QRect(QPoint(1, 39), QPoint(30, 50)), Qt::AlignRight, lo + 0.25L * span);
  text(QRect(QPoint(15, 86), QPoint(49, 97)), Qt::AlignHCenter, lo);
  text(QRect(QPoint(79, 39), QPoint(108, 50)), Qt::AlignLeft, lo + 0.75L * span);
  text(QRect(QPoint(60, 86), QPoint(94, 97)), Qt::AlignHCenter, knob_.ScaleMax);
  p.end();
  image_ = off;
  client_->update();
}

// ---- spin edit ----------------------------------------------------------------------------------

TSpinEditWindow::TSpinEditWindow(TSpinEdit& block) : TOutputBlockWindow(block), spin_(block) {
  edit_ = new velix::ui::TRealSpinEdit(this);
  edit_->SetFormat(TSpinEdit::kSpinFormat);
  edit_->SetIsZeroAllowed(true);
  edit_->setFixedSize(118, 28);
  setCentralWidget(edit_);
  // Every valid value typed or stepped goes to the block at once, as the control's text gives it:
  // a typed number with all its digits (the block runs and saves what the field shows).
  auto take = [this] {
    if (mirroring_ || edit_->CheckValueText() != NE_VALID) return;
    mirroring_ = true;
    spin_.TakeValue(edit_->Value());
    mirroring_ = false;
  };
  QObject::connect(edit_->findChild<QLineEdit*>(), &QLineEdit::textChanged, edit_, [take](const QString&) { take(); });
  edit_->OnSpinClick = [take](QObject*) { take(); };
  Invalidate();
}

void TSpinEditWindow::Invalidate() {
  if (mirroring_) return;
  mirroring_ = true;
  // The value before the bounds: a stored value outside them (bounds narrowed later in the
  // dialog) is shown as the block outputs it.
  edit_->SetMinValue(0);
  edit_->SetMaxValue(0);
  edit_->SetValue(spin_.Value);
  edit_->SetMinValue(spin_.SpinMin);
  edit_->SetMaxValue(spin_.SpinMax);
  edit_->SetIncrement(spin_.SpinIncrement);
  mirroring_ = false;
}

}  // namespace velix::display::ui
