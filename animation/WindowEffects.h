#pragma once
// What the core picture asks of its window on the screen; the Qt window implements it, tests
// record the calls. Without a window (headless) nothing happens.
#include <memory>
#include <string>

namespace velix {
class TBitmap;
class TCanvas;
class TDataFileDialogs;
}  // namespace velix

namespace velix::anx {

class TGraph;

// The picture window's printer: its printer setup dialog, then one document of one page.
class TPicturePrinter {
 public:
  virtual ~TPicturePrinter() = default;
  // Runs the printer setup dialog and begins a document; the page's canvas (IsPrinter true),
  // or null when the dialog was cancelled or the printer cannot be opened (the printer says so).
  virtual TCanvas* BeginDoc() = 0;
  // Ends the document begun last, which prints the page.
  virtual void EndDoc() = 0;
};

class TWindowEffects {
 public:
  virtual ~TWindowEffects() = default;
  virtual void Repaint() = 0;  // render the buffer now and show it
  virtual bool IsVisible() const = 0;
  virtual bool IsMinimized() const = 0;
  // Makes a hidden window visible, leaving a minimised one minimised.
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void RestoreWindow() = 0;
  virtual void BringToTopWithoutActivating() = 0;
  // Brings the window in front of the others and activates it (the run's activation control,
  // a held key of a key element).
  virtual void BringToFront() {}
  // A button's pause action: PauseAllowed goes false and comes back 500 ms later.
  virtual void StartPauseTimer() {}
  // A button's size toggle (code above 1000), carried out from the event loop; the sender
  // then gets WriteOutput(0).
  virtual void RequestSizeToggle(int /*code*/, TGraph* /*sender*/) {}
  // The save dialog of the data files the elements write; null: nothing can be saved.
  virtual TDataFileDialogs* DataFileDialogs() { return nullptr; }
  // The window's plain save dialog (no overwrite question, no default extension); true and the
  // chosen name on OK. Headless: nothing is chosen.
  virtual bool ExecutePlainSave(std::string& /*fileName*/, const std::string& /*filter*/) { return false; }
  // A canvas that measures texts with the fonts the window's painting uses (the text elements'
  // bounds and active areas); null: headless, texts are measured with fixed metrics.
  virtual std::unique_ptr<TCanvas> TextMeasureCanvas() { return nullptr; }
  // The window's printer; null: nothing can be printed.
  virtual TPicturePrinter* Printer() { return nullptr; }
  // Fills `image` (its size given: the client size) with the client area as the window shows
  // it: the screen's fonts, the picture's colour depth, the child controls; false: nothing drawn.
  virtual bool RenderClientImage(TBitmap& /*image*/) { return false; }
  // A failure outside an element's drawing guard (a visibility bound that is no number): shown
  // in the program's error box once the paint is over. Headless: not shown.
  virtual void ReportError(const std::string& /*text*/) {}
};

}  // namespace velix::anx
