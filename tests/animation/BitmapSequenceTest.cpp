// The bitmap sequence: frames chosen by a value in a range, frames animated on the button clock
// while a run goes on, the predefined animations, and its property rows and picture line.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/operator/AnimationPresets.h"
#include "animation/elements/operator/BitmapSequenceGraph.h"
#include "animation/elements/operator/ButtonServices.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

// Every library number 1..999 is a 4 x 4 bitmap whose colour tells the number.
class TNumberedLibrary : public TBitmapLibraries {
 public:
  bool HasBitmap(int library, int id) const override { return library == 0 && id > 0 && id < 1000; }
  bool LoadBitmap(int library, int id, TBitmap& out) const override {
    if (!HasBitmap(library, id)) return false;
    out = TBitmap(4, 4, RGB(id % 256, id / 256, 1));
    return true;
  }
};

// The library number of the bitmap a paint drew, 0 for none.
int DrawnNumber(TGraph& e) {
  TRecordingCanvas canvas;
  e.Paint(canvas);
  const std::string log = canvas.Text();
  const std::size_t at = log.find("transparent=#");
  if (at == std::string::npos) return 0;
  const int r = std::stoi(log.substr(at + 13, 2), nullptr, 16);
  const int g = std::stoi(log.substr(at + 15, 2), nullptr, 16);
  return r + 256 * g;
}

class SequenceFixture : public ::testing::Test {
 protected:
  SequenceFixture() {
    SetButtonClock(&Clock);
    P.Libraries = &Library;
  }
  ~SequenceFixture() override { SetButtonClock(nullptr); }
  TBMPSequenceGraph& AddSequence(std::vector<int> frames) {
    auto& s = static_cast<TBMPSequenceGraph&>(P.Add(CreateElement(P, "BMPSEQ")));
    s.BMPCount = static_cast<int32_t>(frames.size());
    for (std::size_t k = 0; k < frames.size() && k < 10; ++k) s.BMP[k] = std::to_string(frames[k]);
    return s;
  }

  TFakeClock Clock{1000};  // one tick per millisecond
  TNumberedLibrary Library;
  TPicture P;
};

TEST_F(SequenceFixture, RangeModeChoosesTheFrameByTheInputValue) {
  const struct {
    int32_t Input;
    int Variable;
    long double Value;
    int32_t Count;
    int Frame;
  } cases[] = {{3, 3, 0.25L, 4, 1},  {3, 3, 0.26L, 4, 2},  {3, 3, 0.75L, 4, 3},
               {3, 3, 0.76L, 4, 4},  {3, 3, -5, 4, 1},     {101, 57, 0.6L, 2, 2},
               {150, 106, 0.4L, 2, 1}, {56, 56, 0.9L, 1, 1}, {1, 1, 0.51L, 2, 2}};
  for (const auto& c : cases) {
    TPicture p;
    auto& s = static_cast<TBMPSequenceGraph&>(p.Add(CreateElement(p, "BMPSEQ")));
    s.Input = c.Input;
    s.BMPCount = c.Count;
    p.Values[c.Variable] = c.Value;
    p.Running = true;
    EXPECT_EQ(s.SelectFrame(), c.Frame) << c.Input << " " << c.Value;
    EXPECT_EQ(s.CurrentFrame, 1);  // range mode leaves the animation frame alone
  }
}

// Range mode with counts far beyond the ten bitmaps (a picture line may hold any count): each
// band is one unit wide, so v = k + 0.5 lies above the lower end of band k + 1 and below that of
// band k + 2. A falling range and an empty one never pass band 2. Answered at once, whatever the
// count: a paint must not walk every band.
TEST_F(SequenceFixture, RangeModeAnswersAtOnceForAnyCount) {
  const int32_t counts[] = {2147483647, 2000000001, 1000};
  for (const int32_t count : counts) {
    TPicture p;
    auto& s = static_cast<TBMPSequenceGraph&>(p.Add(CreateElement(p, "BMPSEQ")));
    s.Input = 3;
    s.BMPCount = count;
    s.RangeMin = 0;
    s.RangeMax = count;  // bands of width 1: band e starts at e - 1
    for (int32_t k = 0; k < 128; ++k) {
      p.Values[3] = k + 0.5L;
      EXPECT_EQ(s.SelectFrame(), std::min(k + 1, count)) << count << " " << k;
    }
    const struct {
      long double V;
      int32_t Frame;
    } ends[] = {{-5, 1}, {0, 1}, {count - 1.0L, count - 1}, {count - 0.5L, count}, {3e9L, count}};
    for (const auto& e : ends) {
      p.Values[3] = e.V;
      EXPECT_EQ(s.SelectFrame(), e.Frame) << count << " " << static_cast<double>(e.V);
    }
    s.RangeMin = 1;
    s.RangeMax = 0;  // falling: band e starts at 1 - (e - 1) / count
    p.Values[3] = 0.75L;
    EXPECT_EQ(s.SelectFrame(), count);  // above the start of the last band, so of every band
    p.Values[3] = 1;
    EXPECT_EQ(s.SelectFrame(), count);
    p.Values[3] = 0;
    EXPECT_EQ(s.SelectFrame(), 1);
    s.RangeMax = 1;  // empty range: every band starts at 1
    p.Values[3] = 1;
    EXPECT_EQ(s.SelectFrame(), 1);
    p.Values[3] = 1.5L;
    EXPECT_EQ(s.SelectFrame(), count);
  }
}

TEST_F(SequenceFixture, AnimationAdvancesOneFramePerPaintAfterTheDelay) {
  auto& s = AddSequence({11, 12, 13});
  s.Delay = "50";
  P.Running = true;
  std::vector<int> frames;
  for (int ms : {0, 50, 1, 10, 40, 500, 0, 51}) {  // time added before each paint
    Clock.Advance(ms);
    frames.push_back(DrawnNumber(s));
  }
  EXPECT_EQ(frames, (std::vector<int>{11, 11, 12, 12, 12, 13, 13, 11}));
  P.Running = false;  // outside a run it stands still
  Clock.Advance(1000);
  EXPECT_EQ(DrawnNumber(s), 11);
  Clock.Advance(1000);
  s.Reset();
  P.Running = true;
  EXPECT_EQ(DrawnNumber(s), 11);  // a reset starts the delay again
}

TEST_F(SequenceFixture, EnableSignalAndInputsThatNeverAdvance) {
  const struct {
    int32_t Input;
    int Variable;
    long double Value;
    bool Moves;
  } cases[] = {{-3, 3, 2.5L, false}, {-3, 3, 2.51L, true}, {-101, 57, 3, true},
               {60, 0, 0, false},    {-60, 0, 0, false},   {0, 0, 0, true}};
  for (const auto& c : cases) {
    TPicture p;
    auto& s = static_cast<TBMPSequenceGraph&>(p.Add(CreateElement(p, "BMPSEQ")));
    s.Input = c.Input;
    if (c.Variable != 0) p.Values[c.Variable] = c.Value;
    p.Running = true;
    Clock.Advance(10);
    EXPECT_EQ(s.SelectFrame(), c.Moves ? 2 : 1) << c.Input;
  }
}

TEST_F(SequenceFixture, FramesBeyondTenAndMissingBitmaps) {
  auto& s = AddSequence({21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
  s.BMPCount = 12;
  s.CurrentFrame = 11;
  EXPECT_EQ(DrawnNumber(s), 21);  // frame 11 shows frame 1
  s.CurrentFrame = 2;
  s.BMP[1] = "missing.bmp";
  TRecordingCanvas canvas;
  s.Paint(canvas);
  EXPECT_NE(canvas.Text().find("Rectangle(40,25,120,50) pen=#000000/1/solid/copy brush=#000000/diagcross"),
            std::string::npos)
      << canvas.Text();
  s.CurrentFrame = 3;
  EXPECT_EQ(DrawnNumber(s), 23);  // the other frames are unaffected
}

TEST_F(SequenceFixture, PresetsAreSequencesOfLibraryFrames) {
  ASSERT_EQ(AnimationPresets().size(), 21U);
  std::set<int> tags;
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 439;
  for (const TAnimationPreset& preset : AnimationPresets()) {
    tags.insert(preset.Tag);
    auto e = CreateAnimation(P, preset.ClassName);
    ASSERT_NE(e, nullptr) << preset.ClassName;
    auto& s = static_cast<TBMPSequenceGraph&>(*e);
    EXPECT_EQ(s.Keyword, "BMPSEQ");
    EXPECT_EQ(s.Y, std::to_string(preset.H + 10));
    EXPECT_EQ(s.BMPCount, static_cast<int32_t>(preset.Frames.size()));
    EXPECT_EQ(s.Input, 0);
    EXPECT_EQ(s.Transparent, 1);
    // saved and read back as a plain bitmap sequence with the same values
    std::string line;
    s.WriteLine(line);
    auto plain = CreateElement(P, "BMPSEQ");
    std::string fields = line.substr(line.find('\t') + 1);
    plain->ReadLine(fields);
    std::string again;
    plain->WriteLine(again);
    EXPECT_EQ(again, line);
  }
  PictureFormatNumber() = saved;
  EXPECT_EQ(*tags.begin(), 100);
  EXPECT_EQ(*tags.rbegin(), 120);
  EXPECT_EQ(tags.size(), 21U);

  // The falling drops show their last bitmap for two frame periods.
  auto drops = CreateAnimation(P, "TDropAnimation");
  TGraph& d = P.Add(std::move(drops));
  P.Running = true;
  d.Reset();
  std::vector<int> shown;
  for (int k = 0; k < 5; ++k) {
    shown.push_back(DrawnNumber(d));
    Clock.Advance(201);
  }
  EXPECT_EQ(shown, (std::vector<int>{390, 391, 392, 392, 390}));
}

TEST(SequenceLines, RoundTripAndGrid) {
  const int saved = PictureFormatNumber();
  PictureFormatNumber() = 200;  // every field is read whatever the format
  TPicture p;
  auto e = CreateElement(p, "BMPSEQ");
  std::string fields = "255\t0\t-3\t-1\t0\t0\tFlamme\tI1+5\t60\t90\t30\t-3\t3\t140\t141\tf.bmp";
  for (int i = 0; i < 7; ++i) fields += "\t*.BMP";
  fields += "\t0\t-2.5\t4.25\tC1*10";
  std::string in = fields;
  e->ReadLine(in);
  std::string out;
  e->WriteLine(out);
  EXPECT_EQ(out, "BMPSEQ\t" + fields);
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 26);
  EXPECT_EQ(props.Cell(0, 3), "Input");
  EXPECT_EQ(props.Cell(1, 3), "0");
  EXPECT_EQ(props.Cell(0, 25), "Delay");
  e->ShowProperties(elements, props, 1);
  EXPECT_EQ(props.Cell(1, 3), "-3");
  props.SetCell(1, 3, "7");
  e->TakeProperties(elements, props, 1);
  EXPECT_EQ(static_cast<TBMPSequenceGraph&>(*e).Input, 7);
  props.SetCell(1, 23, "I1");  // the range takes a plain number only
  EXPECT_THROW(e->TakeProperties(elements, props, 1), EConvertError);
  PictureFormatNumber() = saved;
}

TEST_F(SequenceFixture, InputRowKeepsTheFull32BitNumber) {
  P.Values[1] = 5;  // i1: a signal number 65537 would wrap to in 16 bits
  const struct {
    const char* Cell;
    int32_t Input;
    int32_t Frame;  // of two frames, after one delay while running
  } cases[] = {{"3", 3, 1},         {"-3", -3, 1},          {"1", 1, 2},
               {"65537", 65537, 1}, {"-65436", -65436, 1}, {"70000", 70000, 1},
               {"-2147483648", INT32_MIN, 1}};
  for (const auto& c : cases) {
    auto& s = AddSequence({1, 2});
    TStringGrid elements, props;
    s.InitPropertyGrid(elements, props, 1, true);
    props.SetCell(1, 3, c.Cell);
    s.TakeProperties(elements, props, 1);
    EXPECT_EQ(s.Input, c.Input) << c.Cell;
    std::string line;
    s.WriteLine(line);
    EXPECT_NE(line.find("\t25\t" + std::to_string(c.Input) + "\t2\t*.BMP\t"), std::string::npos) << line;
    P.Running = true;
    Clock.Advance(10);
    EXPECT_EQ(s.SelectFrame(), c.Frame) << c.Cell;
  }
}

}  // namespace
}  // namespace velix::anx
