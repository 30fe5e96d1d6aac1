#pragma once
// A canvas that records what is drawn on it as a Windows metafile (placeable WMF): the
// picture export of the plot windows. Consecutive line segments of one pen become one
// polyline record; pens, brushes and fonts become metafile objects created when they change.
// Text is measured with fixed metrics (0.55 em per character), as no font is at hand here.
// Pixels cannot be read back, flood fills and XOR feedback draw nothing; bitmaps are stored as
// stretched device-independent bitmaps.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace velix {

class TUiServices;

class TWmfCanvas : public TCanvas {
 public:
  // A picture of width x height logical units (one unit = one pixel at 96 dpi).
  TWmfCanvas(int width, int height);

  using TCanvas::Ellipse;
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
  TColor GetPixel(int, int) override { return CLR_INVALID; }
  void SetPixel(int x, int y, TColor c) override;
  void FloodFill(int, int, TColor, TFillStyle) override {}
  // Bitmaps become device-independent bitmap records (24 bit, copied as they are; the
  // bitmap's transparency is not kept).
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override;
  void DrawFocusRect(const TRect&) override {}
  void InvertRect(const TRect&) override {}
  void PatInvert(const TRect&) override {}
  TRect ClipRect() const override { return {0, 0, width_, height_}; }

  // The whole file: placeable header, metafile header, records, end record.
  std::string Bytes();
  // Writes Bytes() to a file under a temporary name and renames it over the old one, so a
  // failure leaves an existing file as it was; false (and the file writer's reason, in German,
  // in `reason`) when that fails. A saved picture tells through `messages` the letters of its
  // texts it holds as "?" (Windows-1252 lacks them), as every save of the system's code page does.
  bool SaveToFile(const std::string& fileName, TUiServices* messages, std::string* reason = nullptr);
  // The letters of texts and font names drawn that Windows-1252 lacks (each once, UTF-8).
  const std::string& Lacking() const { return lacking_; }

 private:
  void Record(uint16_t function, const std::vector<int16_t>& params);
  void FlushPath();
  void UsePen();
  void UseBrush();
  void UseFont();
  int CreateObject(uint16_t function, const std::vector<int16_t>& params);
  void Select(int& current, int created);
  void PointRecord(uint16_t function, std::span<const TPoint> points);
  void EightPoint(uint16_t function, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  int width_, height_;
  std::vector<uint16_t> words_;  // the records so far
  uint32_t maxRecord_ = 0;
  std::vector<bool> slots_;      // object table: slot in use
  int pen_ = -1, brush_ = -1, font_ = -1;
  TPen lastPen_;
  TBrush lastBrush_;
  TFont lastFont_;
  bool havePen_ = false, haveBrush_ = false, haveFont_ = false;
  TColor textColour_ = CLR_INVALID;
  std::vector<TPoint> path_;     // pending polyline
  std::string lacking_;
};

}  // namespace velix
