// The display and file-output blocks' emitters and their C library against the engine: the
// display lines carry the values the blocks see, and the *.SIM and table files the compiled
// controller writes are byte for byte the engine's files of the same run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/LineFile.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "codegen/NumberFormat.h"
#include "tests/codegen/DisplayKinds.h"

namespace velix::codegen::test {
namespace {

namespace fs = std::filesystem;

long double Wave(int k) { return std::sin(0.7L * k) * 1234.5678L - 0.001L * k * k; }
long double Tiny(int k) { return (k % 3 == 0 ? -1 : 1) * 1e-7L * (k + 1) / 3; }
long double Ties(int k) { return k * 0.125L + 0.0625L - 1; }  // halves at three places: rounded up
long double Trigger(int k) { return (k / 3) % 2 == 0 ? 5 : 0; }  // high 3 samples, low 3

struct TOutputs {
  display::TZeitverlauf* Plot = nullptr;
  display::TDigitalDisplay* Digits = nullptr;
  display::TFileOutput *Online = nullptr, *Offline = nullptr;
  display::TTabFileOutput *Auto = nullptr, *Fixed = nullptr;
};

TOutputs Build(TEngineCompare& c) {
  TMainForm* f = &c.Form;
  TOutputs o;
  model::TBlock* a = c.Source(Wave);
  model::TBlock* b = c.Source(Tiny);
  model::TBlock* trig = c.Source(Trigger);
  model::TBlock* ties = c.Source(Ties);
  o.Plot = c.Marked(new display::TZeitverlauf(f), {a, b, trig, a});
  o.Plot->BlockName = "Verlauf";
  o.Digits = c.Marked(new display::TDigitalDisplay(f), {b});
  o.Digits->BlockName = "Anzeige";
  o.Online = c.Marked(new display::TFileOutput(f), {a});
  o.Online->FileName = "ONLINE.SIM";
  o.Online->OutputInterval = 0.25L;
  o.Offline = c.Marked(new display::TFileOutput(f), {b});
  o.Offline->FileName = "OFFLINE.SIM";
  o.Offline->Offline = 1;
  auto table = [&](const char* name, model::TBlock* second, bool edge, bool autoFormat) {
    auto* t = new display::TTabFileOutput(f);
    blocks::test::Add(*f, t);
    EXPECT_TRUE(t->SetDataInputCount(2));
    for (auto [src, in] : {std::pair{a, 1}, std::pair{second, 2}, std::pair{trig, 3}})
      blocks::test::Wire(*f, src, 1, t, in);
    t->SetGenerateCode(1);
    t->FileName = name;
    t->WriteNames = false;
    t->EdgeTrigger = edge;
    t->AutoFormat = autoFormat;
    t->FixedWidth = 9;
    t->FixedDecimals = 3;
    t->SemicolonSeparator = edge;
    t->FirstColumnComma = !edge;
    return t;
  };
  o.Auto = table("LEVEL.XLS", b, false, true);
  o.Fixed = table("EDGE.XLS", ties, true, false);
  return o;
}

TEST(OutputsAgainstEngine, DisplayLinesAndFilesFollowTheEngine) {
  TEngineCompare c(0.125L, 0, 2);
  TInFolder here(c.Dir.Path);
  Build(c);
  const std::vector<const char*> files = {"ONLINE.SIM", "OFFLINE.SIM", "LEVEL.XLS", "EDGE.XLS"};
  ASSERT_TRUE(blocks::test::RunSystem(c.Form));
  for (const char* name : files) fs::rename(name, std::string("engine_") + name);
  c.DriverHooks[0] = "freopen(\"display.txt\",\"w\",stderr);" + RemoveFiles(files);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  for (const char* name : files) {
    const std::string engine = ReadAll(c.Dir / (std::string("engine_") + name));
    EXPECT_GT(engine.size(), 40u) << name;
    EXPECT_EQ(ReadAll(c.Dir / name), engine) << name;
  }
  // One line per sample and display: name, time, then the values the block received.
  std::istringstream display(ReadAll(c.Dir / "display.txt"));
  std::map<std::string, int> samples;
  for (std::string line; std::getline(display, line);) {
    std::istringstream row(line);
    std::string name;
    std::getline(row, name, '\t');
    const int k = samples[name]++;
    long double t = 0, v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    row >> t >> v1;
    EXPECT_EQ(t, k * 0.125L) << line;
    if (name == "Verlauf") {
      row >> v2 >> v3 >> v4;
      EXPECT_EQ(v1, Wave(k)) << line;
      EXPECT_EQ(v2, Tiny(k)) << line;
      EXPECT_EQ(v3, Trigger(k)) << line;
      EXPECT_EQ(v4, Wave(k)) << line;
    } else {
      EXPECT_EQ(name, "Anzeige");
      EXPECT_EQ(v1, Tiny(k)) << line;
    }
    EXPECT_TRUE(row.eof() || (row >> std::ws).eof()) << "more values than inputs: " << line;
  }
  EXPECT_EQ(samples["Verlauf"], c.Steps + 1);
  EXPECT_EQ(samples["Anzeige"], c.Steps + 1);
}

// Every display kind with an emitter in one program: each block's line carries, sample for
// sample, the values its inputs had in the engine's run (recorded there by a probe on the same
// sources), as many as the block has inputs.
TEST(OutputsAgainstEngine, EveryDisplayKindCarriesTheEnginesInputValues) {
  TEngineCompare c(0.125L, 0, 2);
  // Input j of kind n: a value of its own, exact in binary and not, tiny and large.
  const auto seen = AddDisplays(c, [](size_t n, int j) {
    return [n, j](int k) { return std::sin(0.3L * k + n) * std::pow(10.0L, static_cast<int>(n % 5) * 3 - 6) + j; };
  });
  c.DriverHooks[0] = "freopen(\"" + c.Dir / "display.txt" + "\",\"w\",stderr);";
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ExpectDisplayLines(ReadAll(c.Dir / "display.txt"), seen, 0.125L, c.Steps);
}

// The generated calls: pass-7 continuation lines under the opening parenthesis, the list closed
// by NULL; the pass-6 call one place wider; the table output's count and the name it opens.
TEST(OutputsText, CallLayoutAndParameters) {
  TEngineCompare c(0.125L, 0, 2);
  TInFolder here(c.Dir.Path);
  TOutputs o = Build(c);
  o.Fixed->FileName = "C:\\DATEN\\EDGE.XLS";
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  const std::string v = c.StructOf(o.Plot);
  // The body indents every line by two places.
  EXPECT_NE(text.find("  TimeResponse_fct(&" + v + ",\n" + std::string(2 + 17, ' ') + "&I_VEC"), std::string::npos);
  EXPECT_NE(text.find("  TimeResponse_init(&" + v + ",\n" + std::string(2 + 18, ' ') + "&I_VEC"), std::string::npos);
  EXPECT_NE(text.find(",NULL);"), std::string::npos);
  EXPECT_NE(text.find(".n=2;"), std::string::npos);
  // The table output's name is the file the block itself opens on this disk, as a C string.
  EXPECT_NE(text.find(CPathText(display::HostFileName(o.Fixed->ResolveFileName()))), std::string::npos);
  EXPECT_NE(text.find(".colsep=';';"), std::string::npos);
  EXPECT_NE(text.find("TimeResponse_free(&" + v + ");"), std::string::npos);
}

}  // namespace
}  // namespace velix::codegen::test
