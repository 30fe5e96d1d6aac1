// The oscilloscope's traces for sensitivities a file may hold: a negative one scales the axis
// over its two ends like any other, so the trace is drawn (the picture of -A with the offset
// mirrored is that of A); only a sensitivity of 0 or one that is not a number draws none.
#include <cmath>
#include <limits>

#include "blocks/display/PlotPaint.h"
#include "blocks/display/Scope.h"
#include "platform/RecordingCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

constexpr TRect kScreen{0, 0, 400, 300};

struct ScopePictures {
  std::string Screen, Segment;
};

// Channel 1 fed by sin(t), 40 steps of 0.01 s on a 1 s/div screen; the full paint and the
// segment the last step adds.
ScopePictures Pictures(long double ampl, long double offset) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(3 * t); }));
  auto* scope = Add(f.Form, new TScope(&f.Form));
  Wire(f.Form, src, 1, scope, 1);
  scope->TimePerDiv = 1;
  scope->AmplPerDiv[1] = ampl;
  scope->OffsetDiv[1] = offset;
  blocks::test::SetRun(f.Form, 0.01L, 40, 0);
  blocks::test::InitAll(f.Form);
  for (int k = 1; k <= 40; ++k) blocks::test::StepAll(f.Form, k);
  TRecordingCanvas screen(nullptr, kScreen), segment(nullptr, kScreen);
  DrawScope(*scope, screen, kScreen, false);
  DrawScopeSegment(*scope, segment, kScreen);
  return {screen.Text(), segment.Text()};
}

int YellowLines(const std::string& picture) {
  int n = 0;
  for (size_t at = picture.find("pen=#FFFF00"); at != std::string::npos; at = picture.find("pen=#FFFF00", at + 1)) ++n;
  return n;
}

TEST(ScopeTraces, NegativeSensitivityDrawsTheMirroredAxis) {
  struct Case {
    long double Ampl, Offset;  // drawn as
    long double SameAmpl, SameOffset;
  } cases[] = {{-0.5L, 0, 0.5L, 0}, {-0.5L, 1, 0.5L, -1}, {-2, -0.5L, 2, 0.5L}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Ampl));
    const ScopePictures negative = Pictures(c.Ampl, c.Offset), positive = Pictures(c.SameAmpl, c.SameOffset);
    EXPECT_GT(YellowLines(positive.Screen), 0);
    EXPECT_GT(YellowLines(positive.Segment), 0);
    EXPECT_EQ(negative.Screen, positive.Screen);
    EXPECT_EQ(negative.Segment, positive.Segment);
  }
}

TEST(ScopeTraces, ZeroOrNonNumberSensitivityDrawsNoTrace) {
  for (long double a : {0.0L, std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::infinity()}) {
    SCOPED_TRACE(static_cast<double>(a));
    const ScopePictures p = Pictures(a, 0);
    EXPECT_EQ(YellowLines(p.Screen), 0);
    EXPECT_EQ(YellowLines(p.Segment), 0);
  }
}

}  // namespace
}  // namespace velix::display::test
