#pragma once
// Every display block with a C-code emitter, named, for diagrams that hold one of each; the
// wiring that feeds each from sources of its own and records what the engine gave it; and the
// folder and file helpers of the file-output comparisons.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "blocks/display/Bargraph.h"
#include "blocks/display/BodePlot.h"
#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/Meters.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/XYPlot.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {

// Relative file names land in the test's folder for the engine and the compiled program alike.
class TInFolder {
 public:
  explicit TInFolder(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir); }
  ~TInFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// C text that removes the files before the controller starts, so that what is compared is
// what it wrote (the engine's run before it writes the same names).
inline std::string RemoveFiles(const std::vector<const char*>& names) {
  std::string text;
  for (const char* name : names) text += "remove(\"" + std::string(name) + "\");";
  return text;
}

using TMakeBlock = std::function<model::TBlock*(TMainForm*)>;

inline std::vector<std::pair<const char*, TMakeBlock>> DisplayKinds() {
  return {
      {"Verlauf", [](TMainForm* m) { return new display::TZeitverlauf(m); }},
      {"Schreiber", [](TMainForm* m) { return new display::TRecorder(m); }},
      {"Oszi", [](TMainForm* m) { return new display::TScope(m); }},
      {"Zeiger", [](TMainForm* m) { return new display::TAnalogDisplay(m); }},
      {"Ziffern", [](TMainForm* m) { return new display::TDigitalDisplay(m); }},
      {"Balken", [](TMainForm* m) { return new display::TBargraph(m); }},
      {"Bahn", [](TMainForm* m) { return new display::TXYPlot(m); }},
      {"Lampe", [](TMainForm* m) { return new display::TStatusDisplay(m); }},
      {"Spektrum", [](TMainForm* m) { return new display::TFFT(m); }},
      {"Mehrfach", [](TMainForm* m) { return new display::TMultiPlot(m); }},
      {"Bode", [](TMainForm* m) { return new display::TBodePlot(m); }},
  };
}

// One marked block of every kind; input j of kind n is fed by value(n, j) and, beside it, by a
// probe that records the engine's input values. Returns the probes by block name.
inline std::map<std::string, blocks::test::TProbe*> AddDisplays(
    TEngineCompare& c, const std::function<std::function<long double(int)>(size_t, int)>& value) {
  std::map<std::string, blocks::test::TProbe*> seen;
  const auto kinds = DisplayKinds();
  for (size_t n = 0; n < kinds.size(); ++n) {
    model::TBlock* b = blocks::test::Add(c.Form, kinds[n].second(&c.Form));
    b->BlockName = kinds[n].first;
    auto* probe = blocks::test::Add(c.Form, new blocks::test::TProbe(&c.Form, b->NumInputs));
    for (int j = 1; j <= b->NumInputs; ++j) {
      model::TBlock* s = c.Source(value(n, j));
      blocks::test::Wire(c.Form, s, 1, b, j);
      blocks::test::Wire(c.Form, s, 1, probe, j);
    }
    b->SetGenerateCode(1);
    seen[b->BlockName] = probe;
  }
  return seen;
}

// Checks the display lines of `text` (name, time, values; tab-separated) against the probes:
// every block once per sample, its values those the engine gave it.
inline void ExpectDisplayLines(const std::string& text, const std::map<std::string, blocks::test::TProbe*>& seen,
                               long double h, int steps) {
  std::istringstream display(text);
  std::map<std::string, int> samples;
  for (std::string line; std::getline(display, line);) {
    std::istringstream row(line);
    std::string name;
    std::getline(row, name, '\t');
    const auto it = seen.find(name);
    if (it == seen.end()) continue;  // the file outputs' own blocks are not displays
    const int k = samples[name]++;
    long double t = -1;
    row >> t;
    EXPECT_EQ(t, k * h) << line;
    std::vector<long double> values;
    for (long double v; row >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), it->second->Values.size()) << line;
    for (size_t j = 0; j < values.size(); ++j) EXPECT_EQ(values[j], it->second->Values[j].at(k)) << line;
  }
  for (const auto& [name, probe] : seen) EXPECT_EQ(samples[name], steps + 1) << name;
}

}  // namespace velix::codegen::test
