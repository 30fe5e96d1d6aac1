#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "platform/RasterCanvas.h"

// Every allocation of this test program is counted, so a test can tell how many a call made.
namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velix {
namespace {

// A curve far taller than the image under a pen far wider than it (a damaged picture's analog
// display) has an outline point on nearly every row the pen can reach the image from: hundreds
// of thousands of them. Covering them with the pen must not cost an allocation each; the count
// stays that of a few growing lists. So for the pieces of a long polyline (a spring of many
// sections) under such a pen.
TEST(RasterCanvasAllocationTest, WidePenOverLongCurvesAllocatesPerListNotPerPoint) {
  constexpr int kPen = 200000, kTall = 200000;
  const struct {
    const char* Name;
    std::function<void(TRasterCanvas&)> Draw;
  } cases[] = {
      {"ellipse", [](TRasterCanvas& c) { c.Ellipse(20, -kTall, 160, 300); }},
      {"ellipse without brush", [](TRasterCanvas& c) {
         c.Brush.Style = bsClear;
         c.Ellipse(20, -kTall, 160, 300);
       }},
      {"round rectangle", [](TRasterCanvas& c) { c.RoundRect(-30, -kTall, 70, 300, 90, kTall); }},
      {"arc", [](TRasterCanvas& c) { c.Arc(20, -kTall, 160, 300, 160, 0, 20, 0); }},
      {"chord", [](TRasterCanvas& c) { c.Chord(20, -kTall, 160, 300, 20, 0, 160, 1); }},
      {"pie", [](TRasterCanvas& c) { c.Pie(20, -kTall, 160, 300, 160, 0, 20, 0); }},
      {"zigzag polyline", [](TRasterCanvas& c) {
         std::vector<TPoint> spring;
         for (int k = 0; k < 100000; ++k) spring.push_back({k / 400, k % 2 == 0 ? 580 : 530});
         c.Polyline(spring);
       }},
  };
  for (const auto& k : cases) {
    TBitmap bmp(96, 72, clWhite);
    TRasterCanvas c(bmp);
    c.Pen.Width = kPen;
    c.Pen.Mode = pmXor;
    c.Pen.Color = clBlue;
    c.Brush.Color = clRed;
    const long long before = g_allocations.load();
    k.Draw(c);
    const long long made = g_allocations.load() - before;
    EXPECT_LT(made, 500) << k.Name;
    EXPECT_NE(bmp.Pixel(48, 36), clWhite) << k.Name;  // the pen reached the image
  }
}

}  // namespace
}  // namespace velix
