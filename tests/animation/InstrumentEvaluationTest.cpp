// The instrument elements and a property that cannot be evaluated (an unknown name, a division
// by zero during a run): nothing is drawn, the bounds are empty (the rolls raise to the caller),
// a control stays where it was and a roll does not turn on. Scales and bars far beyond their
// ranges: ticks stay in order, a value far beyond Max draws the full bar.
#include "GeometryCases.h"
#include "animation/ElementFactory.h"
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/instruments/InstrumentElements.h"
#include "platform/Clock.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// The element of `keyword` with its defaults, then field `index` of its picture line (0 is the
// keyword, 8 the first own field) replaced by `text`.
std::unique_ptr<TGraph> WithField(TPicture& p, const std::string& keyword, std::size_t index,
                                  const std::string& text) {
  auto element = CreateElement(p, keyword);
  std::string line;
  element->WriteLine(line);
  std::vector<std::string> fields = SplitTabs(line);
  fields.at(index) = text;
  std::string rest;
  for (std::size_t k = 1; k < fields.size(); ++k) rest += (k > 1 ? "\t" : "") + fields[k];
  auto back = CreateElement(p, keyword);
  back->ReadLine(rest);
  return back;
}

const char* const kInstruments[] = {"LED",  "RECTLED",   "PHOTOSENSOR", "PROGRESSBAR", "HBAR",
                                    "VBAR", "HBARGRAPH", "VBARGRAPH",   "VSCALE",      "HSCALE",
                                    "THMETER", "ROLL",   "HROLLBELT",   "VROLLBELT"};

TEST(InstrumentEvaluation, AValueThatCannotBeEvaluatedDrawsNothingAndEmptiesTheBounds) {
  PictureFormatNumber() = 439;
  InitElementUnit();
  for (const char* x : {"ZZ", "100/I1"}) {  // an unknown name; I1 = 0: a division by zero
    for (const char* keyword : kInstruments) {
      SCOPED_TRACE(std::string(keyword) + " x = " + x);
      TPicture p;
      p.Values[1] = 0;
      auto e = WithField(p, keyword, 8, x);
      const bool roll = std::string(keyword).find("ROLL") != std::string::npos;
      if (roll)
        EXPECT_THROW(e->GetBounds(), EElementError);  // no fallback: raised to the caller
      else
        EXPECT_EQ(e->GetBounds(), (TRect{-1, -1, 0, 0}));
      TRecordingCanvas canvas;
      try {
        e->Paint(canvas);
      } catch (const EElementError&) {
        // the progress bar's painting passes it on to the picture's repaint
      }
      EXPECT_EQ(canvas.Lines(), std::vector<std::string>{});
    }
  }
}

TEST(InstrumentEvaluation, AProgressBarKeepsItsPlaceAndARollItsPhase) {
  TPicture p;
  p.Values[1] = 5;
  TProgressBarGraph bar(p, p.Values);
  TRecordingCanvas canvas;
  bar.Paint(canvas);
  const TRect placed = bar.Bar->Bounds();
  const bool shown = bar.Bar->Visible();
  bar.x = "100/I1";
  p.Values[1] = 0;
  EXPECT_THROW(bar.Paint(canvas), EElementError);
  EXPECT_EQ(bar.Bar->Bounds(), placed);
  EXPECT_EQ(bar.Bar->Visible(), shown);

  TFakeClock clock{1000, 0};  // one tick a millisecond
  SetAnimationClock(&clock);
  TRollGraph roll(p, p.Values);
  roll.Input = "2*3";  // turning forwards
  roll.Delay = "0";
  p.Running = true;
  for (const char* x : {"40", "100/I1"}) {  // usable: it turns; unusable: it stands
    roll.x = x;
    const int32_t phase = roll.Phase;
    for (int k = 0; k < 3; ++k) {
      clock.Advance(50);
      roll.Paint(canvas);
    }
    EXPECT_EQ(roll.Phase, std::string(x) == "40" ? phase + 3 : phase) << x;
  }
  SetAnimationClock(nullptr);
}

TEST(InstrumentEvaluation, AnUnusableZoneColourEndsTheBarGraphBeforeThatZone) {
  PictureFormatNumber() = 439;
  TPicture p;
  TVExtBarGraphGraph g(p, p.Values);
  g.Input = "0.6";
  for (const char* fill2 : {"255", "gelb"}) {
    SCOPED_TRACE(fill2);
    g.RGBFill2 = fill2;
    TRecordingCanvas canvas;
    g.Paint(canvas);
    const std::string calls = canvas.Text();
    const bool valid = std::string(fill2) == "255";
    EXPECT_EQ(calls.find("Rectangle(42,91,55,80)") != std::string::npos, valid) << calls;
    EXPECT_EQ(calls.find("TextOut") != std::string::npos, valid) << calls;  // caption and labels
  }
}

// The columns (or rows) at which the ticks start, in drawing order.
std::vector<long> MoveToCoordinates(const TRecordingCanvas& canvas, bool column) {
  std::vector<long> at;
  for (const std::string& l : canvas.Lines()) {
    if (l.rfind("MoveTo(", 0) != 0) continue;
    const char* p = l.c_str() + 7;
    char* after = nullptr;
    const long x = std::strtol(p, &after, 10);
    at.push_back(column ? x : std::strtol(after + 1, nullptr, 10));
  }
  return at;
}

TEST(InstrumentEvaluation, ScaleTicksStayInOrderAtTheLargestSizes) {
  const struct {
    const char* Keyword;
    const char* W;
    const char* H;
    bool Column;
    int Direction;  // +1: columns grow, -1: rows shrink
  } cases[] = {{"HSCALE", "1000000", "6", true, 1}, {"VSCALE", "6", "1000000", false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keyword);
    TPicture p;
    auto g = CreateElement(p, c.Keyword);
    auto& s = dynamic_cast<TScaleGraph&>(*g);
    s.x = "0";
    s.y = "1000000";
    s.w = c.W;
    s.h = c.H;
    s.Ticks = 5000;
    s.SmallTicks = 0;
    s.ScaleAlign = 2;  // ticks without labels
    TRecordingCanvas canvas;
    s.Paint(canvas);
    const std::vector<long> at = MoveToCoordinates(canvas, c.Column);
    ASSERT_EQ(at.size(), 5001u);  // the spine, then one line per tick
    for (std::size_t k = 2; k < at.size(); ++k)
      ASSERT_GE((at[k] - at[k - 1]) * c.Direction, 199) << k;  // 1,000,000 / 4999 apart
  }
}

TEST(InstrumentEvaluation, AValueFarBeyondTheRangeDrawsTheFullOrTheEmptyBar) {
  PictureFormatNumber() = 439;
  const struct {
    const char* Keyword;
    const char* Min;
    int32_t SymmMode;
    long double Beyond;  // drawn as `Near`, which lies just beyond the range
    long double Near;
  } cases[] = {{"HBAR", "0", 0, 1e8L, 2},        {"VBAR", "0", 0, 1e12L, 2},
               {"HBAR", "0", 0, -1e12L, -2},     {"VBARGRAPH", "0", 0, 1e8L, 2},
               {"HBARGRAPH", "0", 0, 1e15L, 2},  {"VBARGRAPH", "-1", 1, -1e8L, -2},
               {"HBARGRAPH", "-1", 1, -1e8L, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Keyword) + " " + std::to_string(static_cast<double>(c.Beyond)));
    std::vector<std::string> drawn[2];
    for (int k = 0; k < 2; ++k) {
      TPicture p;
      p.Values[1] = k == 0 ? c.Beyond : c.Near;
      auto g = CreateElement(p, c.Keyword);
      if (auto* bar = dynamic_cast<THBarGraph*>(g.get())) {
        bar->Input = "1";
        bar->Min = c.Min;
      } else {
        auto& graph = dynamic_cast<TExtBarGraphGraph&>(*g);
        graph.Input = "1";
        graph.Min = c.Min;
        graph.SymmMode = c.SymmMode;
        graph.Caption = "Druck";  // the same caption for both values
      }
      TRecordingCanvas canvas;
      g->Paint(canvas);
      drawn[k] = canvas.Lines();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
  }
}

}  // namespace
}  // namespace velix::anx
