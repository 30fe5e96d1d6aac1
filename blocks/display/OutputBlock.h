#pragma once
// The base of every block that owns a window: the window's placement, state and caption as
// core data, the window group of the records, the pull-back onto the screen after loading and
// the show/hide commands of the main menu. The window itself is a view the user interface
// attaches (TOutputView); the core draws nothing on a screen and only tells the view what
// changed. Without a view (unattended runs, tests) the block keeps its window data alone.
#include <cstdint>
#include <memory>
#include <string>

#include "model/Block.h"

namespace velix::display {

// Placement and state of a display window, in screen pixels.
struct TWindowData {
  std::string Caption;
  int32_t Left = 624, Top = 398, Width = 311, Height = 111;
  bool Minimized = true;   // the window state at this moment
  bool FixedSize = false;  // single border, no minimise/maximise button, at least 100 wide
};

// The window of an output block, as the core sees it. Every call comes on the main thread.
class TOutputView {
 public:
  virtual ~TOutputView() = default;
  // Placement, state or caption in the block's TWindowData changed: the window follows.
  virtual void WindowDataChanged() = 0;
  // The content is to be drawn again at the window's next chance.
  virtual void Invalidate() = 0;
  // The content is to be drawn again now (the classic immediate repaint).
  virtual void RepaintNow() = 0;
  // A step of a run changed the block's data (new samples, a new value).
  virtual void StepDone() {}
};

class TOutputBlock : public model::TBlock {
 public:
  TOutputBlock(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs,
               int numOutputs, int x, int y, int width, int height, bool passive,
               int32_t parentIndex);

  TWindowData Window;
  uint8_t WindowMinimized = 1;  // the state to restore after loading

  TOutputView* View() const { return view_.get(); }
  // Attaches the window (the user interface does this through the environment's factory).
  void SetView(std::unique_ptr<TOutputView> view);

  void PlaceOnDiagram(bool findFreePlace) override;
  void AfterLoad() override;
  void ShowDisplayWindow() override;
  void HideDisplayWindow() override;

  // The user moved, resized, minimised or restored the window.
  void WindowChangedByUser(const TWindowData& data) { Window = data; }

 protected:
  // Sets the window's initial data and asks the environment for a view; every subclass
  // constructor calls it once, last.
  void CreateWindow(const std::string& caption, int left, int top, int width, int height,
                    bool fixedSize);
  // "m L T[ W H]" with one blank between items.
  void WriteWindowGroup(rtl::TTextWriter& file, bool withSize) const;
  // Assigns the placement at once and keeps the state flag for AfterLoad.
  void ReadWindowGroup(rtl::TTextReader& file, bool withSize);
  void NotifyWindow();
  void InvalidateView();
  void RepaintView();

 private:
  std::unique_ptr<TOutputView> view_;
};

// Moves a window left and up in steps of 10 until at least 100 pixels of its left and top
// edge lie on a screen of that size; negative positions stay.
void PullBackOntoScreen(TWindowData& w, int screenWidth, int screenHeight);

// Reads one integer item of a record; a missing or malformed one is a record error.
int32_t ReadRecordInt(rtl::TTextReader& file, const model::TBlock& block, const char* what);
long double ReadRecordReal(rtl::TTextReader& file, const model::TBlock& block, const char* what);
// A real item kept in a single-precision field: a number that does not round to a finite
// single cannot be stored there and is a record error like a malformed one (saved, it would
// come back as an infinity written "INF", which peers cannot read).
float ReadRecordSingle(rtl::TTextReader& file, const model::TBlock& block, const char* what);
// A signal value as the plot windows store it, in single precision: a value beyond the single
// range is held at the largest single of its sign, and a value that is no number at all is
// stored as 0. So every stored sample is finite: the curves, the scaling, the metafiles and the
// saved data files never meet an infinity.
float StoredSample(long double v);
// A byte item (flags, widths): an integer 0..255, else a record error.
uint8_t ReadRecordByte(rtl::TTextReader& file, const model::TBlock& block, const char* what);
// A byte item as a byte field takes it: any integer, of which the low byte is kept; only a
// missing or malformed number is a record error.
uint8_t ReadRecordLowByte(rtl::TTextReader& file, const model::TBlock& block, const char* what);
// The total width of a fixed number format of a display that shortens its text to a field
// character by character at every step: taken as stored, also beyond a dialog's choices; only a
// width above 255 is a record error, as every step would shorten a huge text one character at
// a time.
inline constexpr int32_t kMaxRecordNumberWidth = 255;
inline int32_t ReadRecordWidth(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  const int32_t width = ReadRecordInt(file, block, what);
  if (width > kMaxRecordNumberWidth)
    throw model::ERecordError("Block \"" + block.BlockName + "\": " + what + " außerhalb der Grenzen");
  return width;
}

}  // namespace velix::display
