#pragma once
// A canvas that writes one readable line per drawing call, with the tools the call uses, so a
// test can pin what a painting routine draws without a screen. Optionally it forwards every
// call to another canvas (for example a TRasterCanvas), which then also answers GetPixel.
//
// Line forms (colours as #RRGGBB):
//   LineTo(10,20) pen=#000000/1/solid/copy
//   Rectangle(0,0,10,10) pen=... brush=#FFFFFF/solid
//   TextOut(5,5,"Hallo") font=Arial/8/#000000/-/0 brush=... align=left/top
// pen = colour/width/style/mode; brush = colour/style, or pattern<w>x<h> for a pattern bitmap;
// font = name/size/colour/styles (b i u s, or -)/orientation in tenths of degrees.
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace velix {

// The fixed text metrics of the headless canvases: every character (UTF-8 code point) is
// Round(Size * 6 / 8) pixels wide (at least 1) and a line is Round(Size * 3 / 2) pixels high
// (at least 1), halves rounded up; Size 8 gives 6 x 12, Size 10 gives 8 x 15. A measure beyond
// the largest int is held there.
int FixedCharWidth(const TFont& font);
int FixedTextWidth(const TFont& font, std::string_view text);
int FixedTextHeight(const TFont& font);

std::string DescribePen(const TPen& pen);
std::string DescribeBrush(const TBrush& brush);
std::string DescribeFont(const TFont& font);
std::string DescribeColor(TColor c);

class TRecordingCanvas : public TCanvas {
 public:
  // target may be null; when set it receives every call with the current tools.
  explicit TRecordingCanvas(TCanvas* target = nullptr, TRect bounds = {0, 0, 10000, 10000});

  // What the canvas reports as its device; set them to stand in for a printer.
  bool Printer = false;
  TPoint Resolution{96, 96};

  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Text() const;  // the lines joined by "\n"
  void Clear() { lines_.clear(); }

  using TCanvas::Ellipse;  // keep the TRect forms visible beside the overrides
  using TCanvas::Rectangle;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& r) override;
  void FrameRect(const TRect& r) override;
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(std::span<const TPoint> points) override;
  void Polyline(std::span<const TPoint> points) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void TextOut(int x, int y, std::string_view text) override;
  void TextRect(const TRect& r, int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor c) override;
  void FloodFill(int x, int y, TColor c, TFillStyle style) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override;
  void DrawFocusRect(const TRect& r) override;
  void InvertRect(const TRect& r) override;
  void PatInvert(const TRect& r) override;
  TRect ClipRect() const override;
  bool IsPrinter() const override { return Printer; }
  TPoint PixelsPerInch() const override { return Resolution; }

 private:
  void Log(std::string line);
  TCanvas* Forward();  // the target with this canvas's tools copied in, or null
  // " pen=" and the present pen's description, kept while the pen stays as it is.
  const std::string& PenText() const;
  std::string BrushText() const { return " brush=" + DescribeBrush(Brush); }
  std::string FillText() const { return PenText() + BrushText(); }

  TCanvas* target_;
  TRect bounds_;
  std::vector<std::string> lines_;
  mutable std::optional<std::string> penText_;
  mutable TPen penTextOf_;
};

}  // namespace velix
