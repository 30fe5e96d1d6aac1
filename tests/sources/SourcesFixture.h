#pragma once
// Helpers of the source-block tests: a main form whose message texts name their number, a
// recorded user interface, a small step loop standing in for the run engine, and a reader of
// the reference tables under tests/data/sources.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/StringLibrary.h"
#include "model/Block.h"
#include "platform/UiServices.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::blocks::test {

// The system's message text with that number, from the table in the source tree.
inline std::string Txt(int id) {
  static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
  EXPECT_TRUE(loaded);
  const std::string text = LoadResString(id);
  EXPECT_FALSE(text.empty()) << id;
  return text;
}

// A main form whose boxes go to a scripted interface.
class TSourceForm {
 public:
  TSourceForm() {
    Txt(1001);  // loads the message texts
    Form.Ui = &Ui;
  }
  ~TSourceForm() { Form.Ui = nullptr; }
  TSourceForm(const TSourceForm&) = delete;
  TSourceForm& operator=(const TSourceForm&) = delete;

  template <class B>
  B* Add(int32_t parent = -1) {
    auto* b = new B(&Form, 0, 0, false, parent);
    Form.BlockList.Add(b);
    return b;
  }

  TMainForm Form;
  TScriptedUiServices Ui;
};

inline void Wire(model::TBlock* src, int k, model::TBlock* dst, int i) { dst->Inputs[i] = {src, k}; }

// Stand-in for the run engine: InitSimulation of every block in the given order, then the
// steps t = n h, n = 1 .. steps, each running Simulate in that order; `after` sees each step.
template <class F>
void RunSteps(TMainForm& form, const std::vector<model::TBlock*>& order, int steps, F&& after) {
  for (auto* b : order) b->InitSimulation();
  for (int n = 1; n <= steps && !form.AbortRequested; ++n) {
    const long double t = n * form.StepSize;
    form.CurrentTime = t;
    for (auto* b : order) b->Simulate(t, form.StepSize);
    after(n, t);
  }
}

// The rows of a CSV table (lines starting with "#" skipped), each split at commas.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
  std::ifstream f(std::string(VELIX_TEST_DATA) + "/sources/" + name);
  EXPECT_TRUE(f.good()) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// A table number: the tables hold float64 values in their shortest text, so the text is read
// and rounded to the double it stands for.
inline long double Num(const std::string& text) {
  long double v = 0;
  EXPECT_TRUE(rtl::ParseReal(text, v)) << text;
  return static_cast<double>(v);
}

// The Windows-1252 bytes a write produces.
template <class F>
std::string Written(F&& write) {
  rtl::TTextWriter w;
  write(w);
  return w.Bytes();
}

// Writes the block, reads the record back into a fresh block of the same class (after the two
// header lines, as the system-file reader does) and writes that again: the bytes must agree.
template <class B>
void ExpectRoundTrip(TSourceForm& f, B& original) {
  const std::string first = Written([&](rtl::TTextWriter& w) { original.WriteToFile(w); });
  rtl::TTextReader r;
  r.SetBytes(first);
  r.ReadLn();
  r.ReadLn();
  auto* copy = new B(&f.Form, 0, 0, false, -1);
  f.Form.BlockList.Insert(original.GetIndex(), copy);
  copy->ReadFromFile(r);
  EXPECT_FALSE(r.Failed()) << original.TypeName;
  EXPECT_TRUE(r.Eof()) << original.TypeName;
  // The copy stands at the original's number so that the headers agree.
  const std::string second = Written([&](rtl::TTextWriter& w) { copy->WriteToFile(w); });
  EXPECT_EQ(second, first);
  f.Form.BlockList.Remove(copy);
  delete copy;
}

}  // namespace velix::blocks::test
