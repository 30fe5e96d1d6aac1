#pragma once
// Shared set-up of the static block tests: a main form with scripted boxes, a signal source
// per input, a probe on the output, and reference tables made by
// tools/make_characteristic_tables.py.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/RealText.h"
#include "tests/static_logic/ParsedReal.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace velix::blocks::test {

class StaticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Text n reads "#n", so tests see which texts a box was built from.
    TStringTable table;
    for (int id = 1000; id < 1700; ++id) table.Add(id, "#" + std::to_string(id));
    SetStringLibrary(table);
    form_.Ui = &ui_;
  }
  void TearDown() override {
    form_.Ui = nullptr;
    SetStringLibrary(TStringTable());
  }

  // Feeds `values` (one per step, the first at time 0) into input `pin` of the block.
  TSignal* Feed(model::TBlock* block, int pin, std::vector<long double> values) {
    const long double h = form_.StepSize;
    auto* s = Add(form_, new TSignal(&form_, [values, h](long double t) {
      const size_t k = static_cast<size_t>(std::llround(static_cast<double>(t / h)));
      return values[k < values.size() ? k : values.size() - 1];
    }));
    Wire(form_, s, 1, block, pin);
    return s;
  }
  // The run's outputs at time 0 and after each step, by the hand loop.
  std::vector<long double> Outputs(model::TBlock* block, int steps, int output = 1) {
    std::vector<long double> out;
    InitAll(form_);
    out.push_back(block->Outputs[output]);
    for (int k = 1; k <= steps; ++k) {
      StepAll(form_, k);
      out.push_back(block->Outputs[output]);
    }
    for (int i = 0; i < form_.BlockList.Count(); ++i) form_.BlockList.Get(i)->AfterSimulation();
    form_.Running = false;
    return out;
  }

  TScriptedUiServices ui_;
  TMainForm form_;
};

// Lines of a reference table.
inline std::vector<std::string> TableLines(const std::string& name) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/static_logic/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace velix::blocks::test
