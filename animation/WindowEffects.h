#pragma once
// What the core picture asks of its window on the screen; the Qt window implements it, tests
// record the calls. Without a window (headless) nothing happens.
namespace velix::anx {

class TGraph;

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
  // A button's pause action: PauseAllowed goes false and comes back 500 ms later.
  virtual void StartPauseTimer() {}
  // A button's size toggle (code above 1000), carried out from the event loop; the sender
  // then gets WriteOutput(0).
  virtual void RequestSizeToggle(int /*code*/, TGraph* /*sender*/) {}
};

}  // namespace velix::anx
