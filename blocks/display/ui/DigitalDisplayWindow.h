#pragma once
// The digital display's fixed-size window: coloured digits on a black field, the trend arrow
// and the factor/unit line, drawn into an off-screen image at every step.
#include <QImage>
#include <QWidget>

#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/ui/OutputBlockWindow.h"

namespace velix::display::ui {

class TDigitalDisplayWindow : public TOutputBlockWindow {
 public:
  explicit TDigitalDisplayWindow(TDigitalDisplay& block);

  void Invalidate() override;
  void RepaintNow() override { WindowPaint(); }
  void StepDone() override;

  // The whole picture into WindowBitmap, then shown.
  void WindowPaint();
  void DrawPicture();
  const QImage& WindowBitmap() const { return bitmap_; }
  static constexpr QRect DigitRect{22, 10, 118, 35};  // (22, 10) - (140, 45)

 private:
  class TClient;
  void PrepareFont(QPainter& p) const;
  void DrawDigits(QPainter& p);
  void DrawTrend(QPainter& p, int trend) const;
  TDigitalDisplay& display_;
  QImage bitmap_;
  TClient* client_;
};

}  // namespace velix::display::ui
