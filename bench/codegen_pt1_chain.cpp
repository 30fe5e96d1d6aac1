// 1,000 PT1 blocks in a chain fed by a constant, Runge-Kutta, double: the generated controller
// (gcc -O2) against a hand-written C loop of the same arithmetic, both timed inside one
// program, and the engine's RunToEnd on the same system. Prints
//   ratio generated/hand N=1000: ...   (goal <= 1.2)
//   ratio engine/generated N=1000: ...
// Run from anywhere; the runtime library is found beside this source or via VELIX_RUNTIME_DIR.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "codegen/CodeGenerator.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;

namespace {

constexpr int kBlocks = 1000;
constexpr int kSteps = 2000;
constexpr long double kH = 0.001L;

std::string RuntimeDir() {
  if (const char* d = std::getenv("VELIX_RUNTIME_DIR")) return d;
  return (std::filesystem::path(__FILE__).parent_path() / ".." / "codegen" / "runtime").string();
}

class TSink : public model::TBlock {
 public:
  explicit TSink(TMainForm* f) : TBlock(f, "SINK", 9002, 1, 0, 0, 0, 72, 52, false, -1) {}
  void Simulate(long double, long double) override {}
};

void Wire(TMainForm& form, model::TBlock* src, model::TBlock* dst) {
  auto* c = new model::TConnection(&form, src, 1, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = 1;
  dst->Inputs[1] = {src, 1};
  form.ConnList.Add(c);
}

void BuildChain(TMainForm& form) {
  form.StepSize = kH;
  form.EndTime = kH * kSteps;
  form.IntegrationMethod = 1;
  auto* c = new blocks::TConst(&form, 0, 0, false, -1);
  form.BlockList.Add(c);
  c->SetGenerateCode(1);
  model::TBlock* prev = c;
  for (int k = 0; k < kBlocks; ++k) {
    auto* p = new blocks::TPT1(&form);
    p->T = 0.05L;
    form.BlockList.Add(p);
    p->SetGenerateCode(1);
    Wire(form, prev, p);
    prev = p;
  }
  auto* sink = new TSink(&form);
  form.BlockList.Add(sink);
  Wire(form, prev, sink);
}

// The driver: the generated controller and the hand-written loop, each timed.
const char* kDriver = R"(#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include "chain.c"
#define NB 1000
static double x[NB], uPrev[NB], y[NB];
static double Seconds(struct timespec a, struct timespec b)
{
  return (double)(b.tv_sec - a.tv_sec) + 1e-9 * (double)(b.tv_nsec - a.tv_nsec);
}
/* PT1 with K = 1, T = 0.05 in canonical form: x' = u - x/T, y = x/T; Runge-Kutta with the input
   extrapolated from the previous step's, each block reading its predecessor's previous output. */
static void HandStep(double h)
{
  const double r = 1 / 0.05, c = 1 / 0.05, sixth = 1.0 / 6;
  double prev = 1; /* the constant */
  int j;
  for (j = 0; j < NB; ++j)
  {
    const double u = prev, u2 = u + (u - uPrev[j]) * 0.5, u4 = u + (u - uPrev[j]);
    const double k1 = u - r * x[j];
    const double k2 = u2 - r * (x[j] + h * 0.5 * k1);
    const double k3 = u2 - r * (x[j] + h * 0.5 * k2);
    const double k4 = u4 - r * (x[j] + h * k3);
    prev = y[j];
    x[j] = x[j] + h * (k2 * 2 + k1 + k3 * 2 + k4) * sixth;
    uPrev[j] = u;
    y[j] = c * x[j];
  }
}
int main(int argc, char **argv)
{
  const int steps = argc > 1 ? atoi(argv[1]) : 1000;
  const double h = 0.001;
  struct timespec t0, t1, t2;
  SVartyp out = 0;
  int k, j;
  INVDELTAT = 1000;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  chaininitcontrol(&out);
  for (k = 1; k <= steps; ++k) chaincontrol(&out);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  for (j = 0; j < NB; ++j) uPrev[j] = j == 0 ? 1 : 0;
  for (k = 1; k <= steps; ++k) HandStep(h);
  clock_gettime(CLOCK_MONOTONIC, &t2);
  printf("%.6f %.6f %.17g %.17g\n", Seconds(t0, t1), Seconds(t1, t2), (double)out, y[NB - 1]);
  chainfreecontrol();
  return 0;
}
)";

}  // namespace

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "velix_codegen_pt1_bench";
  std::filesystem::create_directories(dir);
  TMainForm form;
  form.SearchPaths = {RuntimeDir()};
  BuildChain(form);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  shell::ComputeEvalOrder(form, ui, env);
  codegen::TCCodeConfigObject config;
  config.SetDefaults(dir.string());
  config.Params.SignalBitSize = 33;
  config.Params.FloatType = 1;
  config.Params.AsExample = 0;
  config.Params.MainFctName = config.NoneText();
  config.Params.Modus = 0;
  config.Params.CFileName = (dir / "chain.c").string();
  config.Params.ConstFileName = (dir / "chain.h").string();
  config.Params.ParameterFileName = (dir / "chain.par").string();
  codegen::TCodeGenerator g(form, config, form.EvalOrder, codegen::ProgramEmitters(), {});
  if (g.Generate() != 0) {
    std::printf("generation failed: %s\n", g.ErrorText().c_str());
    return 1;
  }
  std::ofstream(dir / "driver.c") << kDriver;
  const std::string build = "gcc -std=c99 -O2 -D_POSIX_C_SOURCE=199309L -I '" + RuntimeDir() + "' -I '" +
                            dir.string() + "' '" + (dir / "driver.c").string() + "' -o '" + (dir / "driver").string() +
                            "' -lm";
  if (std::system(build.c_str()) != 0) return 1;
  const std::string run = "'" + (dir / "driver").string() + "' " + std::to_string(kSteps) + " > '" +
                          (dir / "times.txt").string() + "'";
  if (std::system(run.c_str()) != 0) return 1;
  double generated = 0, hand = 0, yGen = 0, yHand = 0;
  std::ifstream(dir / "times.txt") >> generated >> hand >> yGen >> yHand;

  TFakeClock clock;
  shell::TSimulationRun engineRun(form, ui, clock, env);
  const auto t0 = std::chrono::steady_clock::now();
  engineRun.RunToEnd();
  const double engine = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  std::printf("generated %.4f s, hand %.4f s, engine %.4f s (%d blocks, %d steps); last output %.12g / %.12g\n",
              generated, hand, engine, kBlocks, kSteps, yGen, yHand);
  std::printf("ratio generated/hand N=1000: %.3f\n", generated / hand);
  std::printf("ratio engine/generated N=1000: %.3f\n", engine / generated);
  if (std::getenv("VELIX_KEEP_CODEGEN") == nullptr) std::filesystem::remove_all(dir);  // kept for perf
  return 0;
}
