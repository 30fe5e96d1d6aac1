// The fuzzy controller with a 7 x 7-rule two-input rule base (centroid, debugger off) for 10^5
// steps through the real run (RunToEnd), against a hand-written loop in this file doing the
// same inference over the 49 rules. Counts the heap allocations of the block's steps through a
// replaced operator new. Last line: "ratio: <block / hand loop>".
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

namespace {
// Counts each call to the replaced global operator new in the whole program; main reads it only as
// a difference around the block's own steps.
std::atomic<long> gAllocations{0};
}

// Each allocation is counted before it is made. A zero-byte request asks malloc for one byte,
// because malloc(0) may return null and would then be taken as failure and throw.
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release; GCC
// sees only the operator names and takes the pair for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized form also goes to free, so every release matches the malloc in operator new.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace velix;

namespace {

constexpr long double kH = 0.001L;
// With kH this gives an end time of 100 s.
constexpr int kSteps = 100000;
// Seven terms per input, so the rule base holds 7 x 7 = 49 rules.
constexpr int kTerms = 7;

// A block with no input and one output. The static Input lets the hand loop compute the very same
// signal without a block.
class TSource : public model::TBlock {
 public:
  TSource(TMainForm* f, long double speed) : TBlock(f, "SRC", 9001, 0, 1, 0, 0, 72, 52, false, -1), speed_(speed) {}
  void Simulate(long double t, long double) override { Outputs[1] = Input(t, speed_); }
  static long double Input(long double t, long double speed) { return 3 * std::sin(speed * t); }

 private:
  long double speed_;
};

// Records the link twice, as a connection in ConnList and as the source pair in the destination's
// input slot.
void Wire(TMainForm& form, model::TBlock* src, model::TBlock* dst, int input) {
  auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = input;
  dst->Inputs[input] = {src, 1};
  form.ConnList.Add(c);
}

// Seven triangles over [-3, 3] with peaks one apart.
long double Peak(int k) { return -3 + (k - 1); }

// The output term of rule (i, j) is i + j - 4, held to 1..7. For example, (4, 4) gives 4, the term
// peaking at 0, while (1, 2) gives -1, which is raised to 1.
int Conclusion(int i, int j) { return std::clamp(i + j - 4, 1, kTerms); }

// Lines end in CRLF. Each of the three variables gets the range -3 3 and seven terms, and each
// term's line carries its feet Peak - 1 and Peak + 1 and its peak. The 49 rules follow in row
// order.
std::string RuleBaseFile() {
  std::string text = "3\r\n";
  for (const char* var : {"e\r\nE", "de\r\nE", "u\r\nA"}) {
    text += std::string(var) + "\r\n-3 3\r\n7\r\n";
    for (int k = 1; k <= kTerms; ++k)
      text += "T" + std::to_string(k) + "\r\n\r\n1\r\n" + std::to_string(Peak(k) - 1) + " " +
              std::to_string(Peak(k) + 1) + " 1 " + std::to_string(Peak(k)) + " 0\r\n";
  }
  text += "49\r\n";
  for (int i = 1; i <= kTerms; ++i)
    for (int j = 1; j <= kTerms; ++j)
      text += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(Conclusion(i, j)) + "\r\n";
  text += "MAX_MIN\r\nSP\r\nHOLD\r\n0\r\n";
  return text;
}

// A triangle of height 1. For k = 4 and x = 0.25 the values are a = -1, b = 0, d = 1; x lies at or
// past the peak, so the result is 1 - 0.25 = 0.75.
long double Tri(int k, long double x) {
  const long double a = Peak(k) - 1, b = Peak(k), d = Peak(k) + 1;
  if (x < a || x > d) return 0;
  return x < b ? x - a : d - x;
}

// The same inference written out for this one rule base.
long double HandInference(long double e, long double de, long double previous) {
  // For each output term, the strongest of its rules, each rule firing at the smaller of its two
  // input degrees. Index 0 stays unused.
  std::array<long double, kTerms + 1> deg{};
  for (int i = 1; i <= kTerms; ++i)
    for (int j = 1; j <= kTerms; ++j) {
      const int k = Conclusion(i, j);
      deg[k] = std::max(deg[k], std::min(Tri(i, e), Tri(j, de)));
    }
  // The span from the leftmost to the rightmost foot of the fired terms. If only term 4 fires, it
  // runs from -1 to 1.
  long double lo = 0, hi = 0;
  bool any = false;
  for (int k = 1; k <= kTerms; ++k)
    if (deg[k] > 0) {
      lo = any ? std::min(lo, Peak(k) - 1) : Peak(k) - 1;
      hi = any ? std::max(hi, Peak(k) + 1) : Peak(k) + 1;
      any = true;
    }
  // When no rule fires, the last output is kept.
  if (!any) return previous;
  // The centroid is taken over 61 evenly spaced samples of the clipped aggregate; the -1..1 span
  // gives a spacing of 1/30.
  const long double step = (hi - lo) / 60;
  long double sxw = 0, sw = 0;
  for (int s = 0; s <= 60; ++s) {
    const long double x = lo + s * step;
    long double agg = 0;
    for (int k = 1; k <= kTerms; ++k)
      if (deg[k] > 0) agg = std::max(agg, std::min(Tri(k, x), deg[k]));
    sxw += x * agg;
    sw += agg;
  }
  return sw > 0 ? sxw / sw : previous;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  // The controller reads its rule base by file name, so the text is written to disk first.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "velix_bench_fuzzy.FUZ";
  std::ofstream(file, std::ios::binary) << RuleBaseFile();

  TMainForm form;
  form.StepSize = kH;
  form.EndTime = kH * kSteps;
  auto* e = new TSource(&form, 1.0L);
  auto* de = new TSource(&form, 0.7L);
  auto* fc = new fuzzy::TFC(&form);
  fc->FuzzyFileName = file.string();
  fc->NumInputs = 2;
  fc->DebuggerActive = 0;
  for (model::TBlock* b : {static_cast<model::TBlock*>(e), static_cast<model::TBlock*>(de),
                           static_cast<model::TBlock*>(fc)})
    form.BlockList.Add(b);
  Wire(form, e, fc, 1);
  Wire(form, de, fc, 2);
  TUnattendedUiServices ui(std::cerr);
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  auto t0 = std::chrono::steady_clock::now();
  if (!run.RunToEnd()) {
    std::cerr << "the run was refused\n";
    return 1;
  }
  // This time covers the whole RunToEnd call.
  const double block = Seconds(t0);
  const long double blockLast = fc->Outputs[1];

  // The block's steps alone, with the allocation counter watching.
  const long before = gAllocations.load();
  for (int n = 0; n < 1000; ++n) {
    e->Simulate(n * kH, kH);
    de->Simulate(n * kH, kH);
    fc->Simulate(n * kH, kH);
  }
  const long stepAllocations = gAllocations.load() - before;

  t0 = std::chrono::steady_clock::now();
  long double u = 0;
  for (int n = 0; n <= kSteps; ++n) {
    const long double t = n * kH;
    u = HandInference(TSource::Input(t, 1.0L), TSource::Input(t, 0.7L), u);
  }
  const double hand = Seconds(t0);
  std::filesystem::remove(file);

  std::printf("block: %.3f s, hand loop: %.3f s, last outputs %.12Lg / %.12Lg\n", block, hand, blockLast, u);
  std::printf("heap allocations in 1000 block steps: %ld\n", stepAllocations);
  std::printf("ratio: %.2f\n", block / hand);
  // Any allocation during the steps makes the exit code 1.
  return stepAllocations == 0 ? 0 : 1;
}
