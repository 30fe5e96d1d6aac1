// Display and file-output blocks in fixed point: the library writes a signal as its real value
// (the integer over 2^FracPart) and does no arithmetic on it, so with inputs the format holds
// exactly the compiled controller's display lines and files equal the engine's of the same run
// (integer for integer); against unrounded inputs they differ by the rounding of the input
// only, at most half a unit of the format.
#include <filesystem>

#include "blocks/display/FileOutput.h"
#include "blocks/display/TabFileOutput.h"
#include "tests/codegen/DisplayKinds.h"

namespace velix::codegen::test {
namespace {

namespace fs = std::filesystem;

struct TFormat {
  int IntPart, FracPart;
};

// v rounded to the format as the driver rounds its inputs (to the nearest, halves to even).
long double InFormat(long double v, int fracPart) { return std::ldexp(std::nearbyintl(std::ldexp(v, fracPart)), -fracPart); }

long double Wave(int k) { return std::sin(0.7L * k) * 123.456L - 0.01L * k * k; }
long double Trigger(int k) { return (k / 3) % 2 == 0 ? 5 : 0; }

TEST(FixedPointOutputs, DisplayLinesAndFilesEqualTheEnginesOnTheSameInputs) {
  for (const TFormat f : {TFormat{10, 6}, TFormat{20, 12}}) {
    SCOPED_TRACE(f.FracPart);
    TEngineCompare c(0.125L, 0, 2);
    TInFolder here(c.Dir.Path);
    c.SetFixedPoint(f.IntPart, f.FracPart);
    const int frac = f.FracPart;
    auto exact = [frac](std::function<long double(int)> v) { return [v, frac](int k) { return InFormat(v(k), frac); }; };
    // Input j of display n: waves of a few hundred down to below one unit of the format.
    const auto raw = [](size_t n, int j) {
      return [n, j](int k) { return std::sin(0.3L * k + n) * std::pow(10.0L, 2 - static_cast<int>(n % 4)) + j; };
    };
    const auto seen = AddDisplays(c, [&](size_t n, int j) { return exact(raw(n, j)); });
    model::TBlock* a = c.Source(exact(Wave));
    model::TBlock* tiny = c.Source(exact([](int k) { return (k % 3 - 1) * 0.001L * k; }));
    model::TBlock* trig = c.Source(Trigger);
    auto* online = c.Marked(new display::TFileOutput(&c.Form), {a});
    online->FileName = "ONLINE.SIM", online->OutputInterval = 0.25L;
    auto* offline = c.Marked(new display::TFileOutput(&c.Form), {tiny});
    offline->FileName = "OFFLINE.SIM", offline->Offline = 1;
    for (const bool edge : {false, true}) {
      auto* t = blocks::test::Add(c.Form, new display::TTabFileOutput(&c.Form));
      ASSERT_TRUE(t->SetDataInputCount(2));
      for (auto [src, in] : {std::pair{a, 1}, std::pair{tiny, 2}, std::pair{trig, 3}}) blocks::test::Wire(c.Form, src, 1, t, in);
      t->SetGenerateCode(1);
      t->FileName = edge ? "EDGE.XLS" : "LEVEL.XLS";
      t->WriteNames = false, t->EdgeTrigger = edge, t->AutoFormat = !edge;
      t->FixedWidth = 9, t->FixedDecimals = 4;
    }
    // The engine's files of a run of its own, then the compiled controller's.
    const std::vector<const char*> files = {"ONLINE.SIM", "OFFLINE.SIM", "LEVEL.XLS", "EDGE.XLS"};
    ASSERT_TRUE(blocks::test::RunSystem(c.Form));
    for (const char* name : files) fs::rename(c.Dir / name, c.Dir / (std::string("engine_") + name));
    c.DriverHooks[0] = "freopen(\"display.txt\",\"w\",stderr);" + RemoveFiles(files);
    const std::string error = c.Run({"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
    ASSERT_EQ(error, "") << error;
    for (const char* name : files) {
      const std::string theirs = ReadAll(c.Dir / (std::string("engine_") + name));
      EXPECT_GT(theirs.size(), 40u) << name;
      EXPECT_EQ(ReadAll(c.Dir / name), theirs) << name;
    }
    ExpectDisplayLines(ReadAll(c.Dir / "display.txt"), seen, 0.125L, c.Steps);
    // Against the inputs before rounding: half a unit of the format at most.
    const auto kinds = DisplayKinds();
    for (size_t n = 0; n < kinds.size(); ++n) {
      const blocks::test::TProbe* probe = seen.at(kinds[n].first);
      for (size_t j = 0; j < probe->Values.size(); ++j)
        for (size_t k = 0; k < probe->Values[j].size(); ++k)
          EXPECT_LE(std::fabs(probe->Values[j][k] - raw(n, static_cast<int>(j) + 1)(static_cast<int>(k))),
                    std::ldexp(1.0L, -frac - 1))
              << kinds[n].first;
    }
  }
}

// The real parameters in the signal format: the file output's interval and the FFT's sampling
// interval as the conversion gives them (to the nearest, halves to even), and out of the range
// of (10,6) error 3 naming "T".
TEST(FixedPointOutputs, RealParametersInTheFormatOrError3) {
  struct TCase {
    long double Interval, FftPeriod;
    int Error;
  };
  for (const TCase k : {TCase{0.25L, 2.55L, 0}, TCase{0.1L, 25.5L, 0}, TCase{600, 2.55L, 3}, TCase{0.25L, 255000, 3}}) {
    TEngineCompare c(0.125L, 0, 2);
    c.SetFixedPoint(10, 6);
    model::TBlock* a = c.Source(Wave);
    auto* file = c.Marked(new display::TFileOutput(&c.Form), {a});
    file->OutputInterval = k.Interval;
    auto* fft = c.Marked(new display::TFFT(&c.Form), {a});
    fft->Period = k.FftPeriod;
    fft->PointCount = 256;
    std::string text;
    ASSERT_EQ(c.Generate(text), k.Error) << text;
    if (k.Error != 0) {
      EXPECT_NE(text.find("\nT="), std::string::npos) << text;
      continue;
    }
    std::erase(text, '\r');
    const auto fixed = [](long double v) { return std::to_string(std::llrint(std::ldexp(v, 6))); };
    EXPECT_NE(text.find(c.StructOf(file) + ".interval=" + fixed(k.Interval) + ";"), std::string::npos) << text;
    // "T" is the block's field T, the length of its time window.
    EXPECT_NE(text.find(c.StructOf(fft) + ".T=" + fixed(k.FftPeriod) + ";"), std::string::npos) << text;
    EXPECT_NE(text.find(c.StructOf(fft) + ".LgDual=8;"), std::string::npos);
  }
}

}  // namespace
}  // namespace velix::codegen::test
