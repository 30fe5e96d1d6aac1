#pragma once
// Windows of the analog meter and the status lamp, drawn into backing images. The meter
// removes its needle by drawing it again in XOR, so a step touches only the needle and the
// digital box.
#include <QImage>
#include <QWidget>

#include "blocks/display/Meters.h"
#include "blocks/display/ui/OutputBlockWindow.h"

namespace velix::display::ui {

class TImageClient;

class TAnalogDisplayWindow : public TOutputBlockWindow {
 public:
  explicit TAnalogDisplayWindow(TAnalogDisplay& block);
  void Invalidate() override { Paint(); }
  void RepaintNow() override { Paint(); }
  void StepDone() override;
  // The whole face, bands, read-out and needle.
  void Paint();
  // Draws the needle of v in XOR (a second call removes it); returns the clamped value.
  long double DrawNeedle(long double v);
  const QImage& WindowBitmap() const { return image_; }

 private:
  void DrawLimitedNeedle(long double c);
  void DrawDigitalValue();
  void DrawFace(QPainter& p) const;
  TAnalogDisplay& meter_;
  QImage image_;
  TImageClient* client_;
  long double drawn_ = 0;  // the value the needle on the image stands for
};

class TStatusDisplayWindow : public TOutputBlockWindow {
 public:
  explicit TStatusDisplayWindow(TStatusDisplay& block);
  void Invalidate() override { Paint(); }
  void RepaintNow() override { Paint(); }
  void Paint();
  const QImage& WindowBitmap() const { return image_; }

 private:
  TStatusDisplay& lamp_;
  QImage image_;
  TImageClient* client_;
};

// The client area of a fixed-size display window: shows an image, forwards the mouse.
class TImageClient : public QWidget {
 public:
  TImageClient(QWidget* owner, const QImage& image);
  std::function<void(QMouseEvent*)> OnPress, OnMove, OnRelease;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  const QImage& image_;
};

// Lamp picture of an index, 100 x 50, drawn by the program itself.
QImage LampPicture(int index);

}  // namespace velix::display::ui
