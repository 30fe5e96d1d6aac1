#pragma once
// What the core picture asks of its window on the screen; the Qt window implements it, tests
// record the calls. Without a window (headless) nothing happens.
namespace velix::anx {

class TWindowEffects {
 public:
  virtual ~TWindowEffects() = default;
  virtual void Repaint() = 0;  // render the buffer now and show it
  virtual bool IsVisible() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void RestoreWindow() = 0;
  virtual void BringToTopWithoutActivating() = 0;
};

}  // namespace velix::anx
