#include "blocks/display/OutputBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "blocks/display/SinkEnvironment.h"
#include "platform/rtl/TextFile.h"

namespace velix::display {

TOutputBlock::TOutputBlock(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs,
                           int numOutputs, int x, int y, int width, int height, bool passive,
                           int32_t parentIndex)
    : TBlock(owner, std::move(typeName), typeId, numInputs, numOutputs, x, y, width, height,
             passive, parentIndex) {}

void TOutputBlock::SetView(std::unique_ptr<TOutputView> view) {
  view_ = std::move(view);
  NotifyWindow();
}

void TOutputBlock::CreateWindow(const std::string& caption, int left, int top, int width,
                                int height, bool fixedSize) {
  Window.Caption = caption;
  Window.Left = left;
  Window.Top = top;
  Window.Width = width;
  Window.Height = height;
  Window.Minimized = true;
  Window.FixedSize = fixedSize;
  const TSinkEnvironment& env = SinkEnvironment(Owner());
  if (env.CreateView) env.CreateView(*this);
}

void TOutputBlock::PlaceOnDiagram(bool findFreePlace) {
  TBlock::PlaceOnDiagram(findFreePlace);
  Window.Caption = BlockName;
  WindowReady = true;
  NotifyWindow();
}

void PullBackOntoScreen(TWindowData& w, int screenWidth, int screenHeight) {
  // The steps of ten counted at once, in 64 bits: a stored edge near the integer limit would
  // overflow "edge + 100" and take millions of steps.
  auto back = [](int32_t edge, int extent) {
    const int64_t over = int64_t{edge} + 100 - extent;
    return over > 0 ? static_cast<int32_t>(edge - (over + 9) / 10 * 10) : edge;
  };
  w.Left = back(w.Left, screenWidth);
  w.Top = back(w.Top, screenHeight);
}

void TOutputBlock::AfterLoad() {
  TBlock::AfterLoad();
  const TSinkEnvironment& env = SinkEnvironment(Owner());
  PullBackOntoScreen(Window, env.ScreenWidth, env.ScreenHeight);
  Window.Minimized = WindowMinimized != 0;
  NotifyWindow();
  // Showing the window paints it: windows that keep a picture of their content draw it again
  // from the values just read.
  InvalidateView();
}

void TOutputBlock::ShowDisplayWindow() {
  if (!WindowReady) return;
  Window.Minimized = false;
  NotifyWindow();
}

void TOutputBlock::HideDisplayWindow() {
  if (!WindowReady) return;
  Window.Minimized = true;
  NotifyWindow();
}

void TOutputBlock::WriteWindowGroup(rtl::TTextWriter& file, bool withSize) const {
  file.Write(Window.Minimized ? 1 : 0).Write(' ').Write(Window.Left).Write(' ').Write(Window.Top);
  if (withSize) file.Write(' ').Write(Window.Width).Write(' ').Write(Window.Height);
}

void TOutputBlock::ReadWindowGroup(rtl::TTextReader& file, bool withSize) {
  const int32_t minimized = ReadRecordInt(file, *this, "Fensterzustand");
  // Placement and size are taken as stored: the pull-back counts in 64 bits, and the window
  // brings what it hands the window system into the range that can hold it.
  Window.Left = ReadRecordInt(file, *this, "Fensterposition");
  Window.Top = ReadRecordInt(file, *this, "Fensterposition");
  if (withSize) {
    Window.Width = ReadRecordInt(file, *this, "Fenstergröße");
    Window.Height = ReadRecordInt(file, *this, "Fenstergröße");
  }
  WindowMinimized = static_cast<uint8_t>(minimized);
  NotifyWindow();
}

void TOutputBlock::NotifyWindow() {
  if (view_) view_->WindowDataChanged();
}
void TOutputBlock::InvalidateView() {
  if (view_) view_->Invalidate();
}
void TOutputBlock::RepaintView() {
  if (view_) view_->RepaintNow();
}

int32_t ReadRecordInt(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  int v = 0;
  if (!file.Read(v))
    throw model::ERecordError("Block \"" + block.BlockName + "\": " + what + " fehlt oder ist keine Zahl");
  return v;
}

long double ReadRecordReal(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  long double v = 0;
  if (!file.Read(v))
    throw model::ERecordError("Block \"" + block.BlockName + "\": " + what + " fehlt oder ist keine Zahl");
  return v;
}

float ReadRecordSingle(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  // Rounded to the nearest single first: the real text of the largest single (15 digits) lies
  // a little above it and still rounds to it.
  const float v = static_cast<float>(ReadRecordReal(file, block, what));
  if (!std::isfinite(v))
    throw model::ERecordError("Block \"" + block.BlockName + "\": " + what + " außerhalb der Grenzen");
  return v;
}

float StoredSample(long double v) {
  constexpr long double kMax = std::numeric_limits<float>::max();
  if (std::isnan(v)) return 0;
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}

uint8_t ReadRecordByte(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  const int32_t v = ReadRecordInt(file, block, what);
  if (v < 0 || v > 255)
    throw model::ERecordError("Block \"" + block.BlockName + "\": " + what + " außerhalb von 0..255");
  return static_cast<uint8_t>(v);
}

uint8_t ReadRecordLowByte(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  return static_cast<uint8_t>(ReadRecordInt(file, block, what));
}

}  // namespace velix::display
