#pragma once
// The lamp control TLED (lit and unlit colour, optional blinking) and the colour list
// TColorListbox whose items show their caption in their own colour.
#include <QImage>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include "platform/Canvas.h"

namespace velix::ui {

enum TLEDColor { Red, Green, Blue, Yellow, LightRed, LightGreen, LightBlue, LightYellow, Gray };

// The lamp picture of a colour, 16 x 16 on silver (the transparent colour); the program's
// pictures "0" to "8" by ordinal.
QImage LedBitmap(TLEDColor color);

class TLED : public QWidget {
 public:
  explicit TLED(QWidget* parent = nullptr);

  TLEDColor OnColor() const { return onColor_; }
  TLEDColor OffColor() const { return offColor_; }
  bool Blink() const { return blink_; }
  int BlinkInterval() const { return timer_.interval(); }
  bool LEDOn() const { return ledOn_; }
  bool Lit() const { return lit_; }  // the current blink phase

  void SetOnColor(TLEDColor c);
  void SetOffColor(TLEDColor c);
  void SetBlink(bool blink);
  void SetBlinkInterval(int ms) { timer_.setInterval(ms); }
  void SetLEDOn(bool on);
  // One timer tick (also called by the timer).
  void Tick();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TLEDColor onColor_ = LightGreen;
  TLEDColor offColor_ = Green;
  bool blink_ = false;
  bool ledOn_ = false;
  bool lit_ = false;
  QTimer timer_;
};

class TColorListbox : public QListWidget {
 public:
  explicit TColorListbox(QWidget* parent = nullptr);
  // Appends an item; returns its index.
  int AddColor(const QString& caption, TColor colour);
  TColor ItemColor(int index) const;
};

}  // namespace velix::ui
