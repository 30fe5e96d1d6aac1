#pragma once
// Windows of the operator elements: the slider and the rotary knob follow the dragged
// pointer, the push button switches by the half clicked, the spin edit's control mirrors the
// block's value. Every change goes to the block at once and acts from the next step.
#include <QImage>

#include "blocks/display/OperatorElements.h"
#include "blocks/display/ui/MeterWindows.h"
#include "blocks/display/ui/OutputBlockWindow.h"

namespace velix::ui {
class TRealSpinEdit;
}

namespace velix::display::ui {

class TSliderWindow : public TOutputBlockWindow {
 public:
  explicit TSliderWindow(TSlider& block);
  void Invalidate() override { Paint(); }
  void RepaintNow() override { Paint(); }
  void Paint();
  bool Dragging = false;
  const QImage& WindowBitmap() const { return image_; }

 private:
  TSlider& slider_;
  QImage image_;
  TImageClient* client_;
};

class TVeButtonWindow : public TOutputBlockWindow {
 public:
  explicit TVeButtonWindow(TVeButton& block);
  void Invalidate() override { Paint(); }
  void RepaintNow() override { Paint(); }
  void Paint();
  const QImage& WindowBitmap() const { return image_; }

 private:
  TVeButton& button_;
  QImage image_;
  TImageClient* client_;
};

class TRotKnobWindow : public TOutputBlockWindow {
 public:
  explicit TRotKnobWindow(TRotKnob& block);
  void Invalidate() override { Paint(); }
  void RepaintNow() override { Paint(); }
  void Paint();
  bool Turning = false;
  const QImage& WindowBitmap() const { return image_; }

 private:
  TRotKnob& knob_;
  QImage image_;
  TImageClient* client_;
};

class TSpinEditWindow : public TOutputBlockWindow {
 public:
  explicit TSpinEditWindow(TSpinEdit& block);
  void Invalidate() override;
  void RepaintNow() override { Invalidate(); }
  velix::ui::TRealSpinEdit* Edit() const { return edit_; }

 private:
  TSpinEdit& spin_;
  velix::ui::TRealSpinEdit* edit_;
  bool mirroring_ = false;
};

}  // namespace velix::display::ui
