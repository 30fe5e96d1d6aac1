// Element fields far outside any picture: every number after the shared fields (position, size,
// label sizes, tick and division counts, font sizes ...) of every element kind replaced in turn
// by a huge or a huge negative number, also right at the 32-bit limits where every sum of two
// coordinates leaves 32 bits. The line is refused or read; a read element paints without
// raising and in a bounded number of drawing calls, so no loop runs to a count read from the
// file. (Built with the undefined-behaviour sanitizer, the same run shows that no sum of
// coordinates overflows on its way to the canvas.)
#include "GeometryCases.h"
#include "animation/ElementFactory.h"
#include "animation/Graph.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// The fields after the keyword, as ReadLine takes them.
std::string JoinAfterKeyword(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 1; k < fields.size(); ++k) line += (k > 1 ? "\t" : "") + fields[k];
  return line;
}

// Stops a paint that draws on and on: thrown past the limit, and not a std::exception, so no
// element's paint guard swallows it unnoticed.
struct TRunsAway {};

// Records like its base and counts the drawing calls.
class TBoundedCanvas : public TRecordingCanvas {
 public:
  static constexpr std::size_t kCallLimit = 100000;
  bool RanAway = false;

  void MoveTo(int x, int y) override { Count(), TRecordingCanvas::MoveTo(x, y); }
  void LineTo(int x, int y) override { Count(), TRecordingCanvas::LineTo(x, y); }
  void Rectangle(int x1, int y1, int x2, int y2) override { Count(), TRecordingCanvas::Rectangle(x1, y1, x2, y2); }
  void FillRect(const TRect& r) override { Count(), TRecordingCanvas::FillRect(r); }
  void FrameRect(const TRect& r) override { Count(), TRecordingCanvas::FrameRect(r); }
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h) override {
    Count(), TRecordingCanvas::RoundRect(x1, y1, x2, y2, w, h);
  }
  void Ellipse(int x1, int y1, int x2, int y2) override { Count(), TRecordingCanvas::Ellipse(x1, y1, x2, y2); }
  void Polygon(std::span<const TPoint> points) override { Count(), TRecordingCanvas::Polygon(points); }
  void Polyline(std::span<const TPoint> points) override { Count(), TRecordingCanvas::Polyline(points); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    Count(), TRecordingCanvas::Arc(x1, y1, x2, y2, x3, y3, x4, y4);
  }
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    Count(), TRecordingCanvas::Chord(x1, y1, x2, y2, x3, y3, x4, y4);
  }
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override {
    Count(), TRecordingCanvas::Pie(x1, y1, x2, y2, x3, y3, x4, y4);
  }
  void TextOut(int x, int y, std::string_view text) override { Count(), TRecordingCanvas::TextOut(x, y, text); }
  void TextRect(const TRect& r, int x, int y, std::string_view text) override {
    Count(), TRecordingCanvas::TextRect(r, x, y, text);
  }
  int TextWidth(std::string_view text) override { return Count(), TRecordingCanvas::TextWidth(text); }
  int TextHeight(std::string_view text) override { return Count(), TRecordingCanvas::TextHeight(text); }
  TColor GetPixel(int x, int y) override { return Count(), TRecordingCanvas::GetPixel(x, y); }
  void SetPixel(int x, int y, TColor c) override { Count(), TRecordingCanvas::SetPixel(x, y, c); }
  void FloodFill(int x, int y, TColor c, TFillStyle style) override {
    Count(), TRecordingCanvas::FloodFill(x, y, c, style);
  }
  void Draw(int x, int y, const TBitmap& bitmap) override { Count(), TRecordingCanvas::Draw(x, y, bitmap); }
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override { Count(), TRecordingCanvas::StretchDraw(r, bitmap); }
  void DrawFocusRect(const TRect& r) override { Count(), TRecordingCanvas::DrawFocusRect(r); }
  void InvertRect(const TRect& r) override { Count(), TRecordingCanvas::InvertRect(r); }
  void PatInvert(const TRect& r) override { Count(), TRecordingCanvas::PatInvert(r); }

 private:
  void Count() {
    if (++calls_ <= kCallLimit) return;
    RanAway = true;
    throw TRunsAway{};
  }
  std::size_t calls_ = 0;
};

TEST(ElementBounds, NumbersNearThe32BitLimitsAreRefusedOrDrawnInBoundedTime) {
  PictureFormatNumber() = 439;
  const char* const kValues[] = {"2147483647", "-2147483648", "2147483000", "-2147483000",
                                 "1073741824", "-1073741824", "99999999", "-99999999"};
  for (std::string_view keyword : ElementKeywords()) {
    // The progress bar's painting passes a value it cannot convert on to the picture's repaint.
    const bool passesErrorsOn = keyword == "PROGRESSBAR";
    TPicture p;
    auto fresh = CreateElement(p, keyword);
    ASSERT_NE(fresh, nullptr) << keyword;
    std::string line;
    fresh->WriteLine(line);
    const std::vector<std::string> fields = SplitTabs(line);
    for (std::size_t k = 8; k < fields.size(); ++k) {
      // Only fields that hold a number: texts (captions, file names, formats) stay.
      char* end = nullptr;
      std::strtod(fields[k].c_str(), &end);
      if (fields[k].empty() || *end != '\0') continue;
      for (const char* value : kValues) {
        std::vector<std::string> changed = fields;
        changed[k] = value;
        std::string rest = JoinAfterKeyword(changed);
        auto element = CreateElement(p, keyword);
        try {
          element->ReadLine(rest);
        } catch (const std::exception&) {
          continue;  // refused on reading
        }
        TBoundedCanvas canvas;
        bool raised = false;
        try {
          element->Paint(canvas);
        } catch (const TRunsAway&) {
        } catch (const EElementError&) {
          raised = !passesErrorsOn;
        } catch (...) {
          raised = true;
        }
        const std::string where = std::string(keyword) + " field " + std::to_string(k) + " = " + value;
        EXPECT_FALSE(raised) << where;
        EXPECT_FALSE(canvas.RanAway) << where;
      }
    }
  }
}

}  // namespace
}  // namespace velix::anx
