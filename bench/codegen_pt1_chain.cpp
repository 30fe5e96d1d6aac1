// 1,000 PT1 blocks in a chain fed by a constant, Runge-Kutta, double: the generated controller
// (gcc -O2) against a hand-written C loop of the same arithmetic, both timed inside one
// program, and the engine's RunToEnd on the same system. Prints
//   ratio generated/hand N=1000: ...   (goal <= 1.35)
//   ratio engine/generated N=1000: ...
//   ratio floor/hand N=1000: ...
// The driver runs the 2,000 steps several times and times them in chunks of 50 steps, the
// generated controller, the floor (below) and the hand loop in turn; each chunk counts with its
// fastest run, so a moment the machine was busy elsewhere drops out. The chain's far end passes
// through subnormal numbers, which cost every code the same; the last lines repeat the
// measurement with those flushed to zero (x86 only), which shows the code's own cost.
// The floor is the form every generated controller has, with the hand loop's arithmetic in it:
// the signals in pairs of X_VEC (present and previous step), one call per block with the
// block's structure and its input by address, and the copy of every signal to its previous-step
// slot at the end of the step. What the generated code costs beyond the floor is the library's
// step of a lag: the step-width check, the first-step check, the stages' own operations and the
// output's leading 0.
// The lag's step reads its ratio and output weight beside its state (one or two cache lines
// per block, not four) and, being strictly proper, not the present input: reading it made each
// block wait on its predecessor's output of the same step. Subnormals flushed, the bench pinned
// to one processor (taskset -c), three runs each: generated/hand 1.437, 1.459, 1.440 before,
// 1.279, 1.282, 1.278 after; floor/hand 1.165-1.191. Per block and step (callgrind) the
// generated code runs 65 instructions (72 before), the floor 54, the hand loop about 48. On a
// processor shared with another busy program the longer code loses more (generated/hand 1.47,
// floor/hand 1.21; 1.72 before), so an unpinned run on a loaded machine may show either figure.
// Inlining the block function into the step makes it slower (a thousand copies of its body
// outgrow the cache).
// Run from anywhere; the runtime library is found beside this source, in the working folder
// or via VELIX_RUNTIME_DIR.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
  namespace fs = std::filesystem;
  for (const fs::path& dir : {fs::path(__FILE__).parent_path() / ".." / "codegen" / "runtime",
                              fs::path("codegen") / "runtime", fs::path("..") / "codegen" / "runtime"})
    if (fs::exists(dir / "wo_was.ref")) return fs::absolute(dir).string();
  return "codegen/runtime";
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
#ifdef KX_FLUSH_SUBNORMALS
#include <xmmintrin.h>
#endif
#include "chain.c"
#include "floor.c"
#define NB 1000
#define CHUNK 50
#define MAX_CHUNKS 4000
static double x[NB], uPrev[NB], y[NB];
static double genBest[MAX_CHUNKS], floorBest[MAX_CHUNKS], handBest[MAX_CHUNKS];
static double Now(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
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
/* steps rounds: the sum over the chunks of their fastest time, generated, floor and hand. */
int main(int argc, char **argv)
{
  const int steps = argc > 1 ? atoi(argv[1]) : 2000, rounds = argc > 2 ? atoi(argv[2]) : 5;
  const int chunks = (steps + CHUNK - 1) / CHUNK;
  const double h = 0.001;
  double gen = 0, floorTime = 0, hand = 0;
  SVartyp out = 0;
  double floorOut = 0;
  int k, j, r, c;
#ifdef KX_FLUSH_SUBNORMALS
  _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
  if (chunks > MAX_CHUNKS) return 1;
  INVDELTAT = 1000;
  FloorH = h;
  for (c = 0; c < chunks; ++c) genBest[c] = floorBest[c] = handBest[c] = 1e30;
  for (r = 0; r < rounds; ++r)
  {
    chaininitcontrol(&out);
    floorinitcontrol(&floorOut);
    for (j = 0; j < NB; ++j) x[j] = 0, y[j] = 0, uPrev[j] = j == 0 ? 1 : 0;
    for (c = 0, k = 1; c < chunks; ++c)
    {
      const int end = k + CHUNK <= steps + 1 ? k + CHUNK : steps + 1;
      double t0, t1, t2, t3;
      int i;
      t0 = Now();
      for (i = k; i < end; ++i) chaincontrol(&out);
      t1 = Now();
      for (i = k; i < end; ++i) floorcontrol(&floorOut);
      t2 = Now();
      for (i = k; i < end; ++i) HandStep(h);
      t3 = Now();
      if (t1 - t0 < genBest[c]) genBest[c] = t1 - t0;
      if (t2 - t1 < floorBest[c]) floorBest[c] = t2 - t1;
      if (t3 - t2 < handBest[c]) handBest[c] = t3 - t2;
      k = end;
    }
    chainfreecontrol();
  }
  for (c = 0; c < chunks; ++c) gen += genBest[c], floorTime += floorBest[c], hand += handBest[c];
  printf("%.6f %.6f %.6f %.17g %.17g %.17g\n", gen, hand, floorTime, (double)X_VEC[50][0], y[49], FX_VEC[50][0]);
  return 0;
}
)";

// The floor: the generated controller's form (pairs of X_VEC, one call per block by address,
// the copy to the previous-step slots) with the hand loop's arithmetic as the blocks' bodies.
// The bodies stay out of line, as the library's functions do.
std::string FloorSource() {
  std::string c =
      "static double FloorH;\n"
      "static double FX_VEC[" + std::to_string(kBlocks + 1) + "][2];\n"
      "typedef struct { double r, c, x, uPrev; } FLOORStruct;\n"
      "typedef struct { double c; } FLOORCONSTStruct;\n"
      "static FLOORCONSTStruct FloorConst_V0;\n"
      "static FLOORStruct FloorLag_V[" + std::to_string(kBlocks + 1) + "];\n"
      "static __attribute__((noinline)) double FloorConst_fct(FLOORCONSTStruct *p) { return p->c; }\n"
      "static __attribute__((noinline)) double FloorLag_fct(FLOORStruct *p, double *u)\n"
      "{\n"
      "  const double h = FloorH, r = p->r, sixth = 1.0 / 6, x = p->x, u0 = *u;\n"
      "  const double u2 = u0 + (u0 - p->uPrev) * 0.5, u4 = u0 + (u0 - p->uPrev);\n"
      "  const double k1 = u0 - r * x;\n"
      "  const double k2 = u2 - r * (x + h * 0.5 * k1);\n"
      "  const double k3 = u2 - r * (x + h * 0.5 * k2);\n"
      "  const double k4 = u4 - r * (x + h * k3);\n"
      "  p->x = x + h * (k2 * 2 + k1 + k3 * 2 + k4) * sixth;\n"
      "  p->uPrev = u0;\n"
      "  return p->c * p->x;\n"
      "}\n"
      "static void floorinitcontrol(double *out)\n"
      "{\n"
      "  unsigned int i;\n"
      "  for (i = 0; i <= " + std::to_string(kBlocks) + "; i++) { FX_VEC[i][0] = 0; FX_VEC[i][1] = 0; }\n"
      "  FloorConst_V0.c = 1;\n"
      "  FX_VEC[0][0] = FX_VEC[0][1] = 1;\n"
      "  for (i = 1; i <= " + std::to_string(kBlocks) + "; i++) {\n"
      "    FloorLag_V[i].r = 1 / 0.05; FloorLag_V[i].c = 1 / 0.05; FloorLag_V[i].x = 0; FloorLag_V[i].uPrev = i == 1 ? 1 : 0;\n"
      "  }\n"
      "  *out = 0;\n"
      "}\n"
      "static void floorcontrol(double *out)\n"
      "{\n"
      "  FX_VEC[0][0]=FloorConst_fct(&FloorConst_V0);\n";
  for (int k = 1; k <= kBlocks; ++k)
    c += "  FX_VEC[" + std::to_string(k) + "][0]=FloorLag_fct(&FloorLag_V[" + std::to_string(k) + "],&FX_VEC[" +
         std::to_string(k - 1) + "][1]);\n";
  c += "  {\n"
       "    unsigned int i;\n"
       "    for(i=0; i<" + std::to_string(kBlocks + 1) + "; i++) FX_VEC[i][1]=FX_VEC[i][0];\n"
       "    *out=FX_VEC[" + std::to_string(kBlocks) + "][0];\n"
       "  }\n"
       "}\n";
  return c;
}

struct TDriverTimes {
  double Generated = 0, Hand = 0, Floor = 0, YGenerated = 0, YHand = 0, YFloor = 0;
};

// Compiles the driver (with `defines`) and runs it; false when either fails.
bool RunDriver(const std::filesystem::path& dir, const std::string& defines, TDriverTimes& t) {
  const std::string exe = (dir / "driver").string();
  const std::string build = "gcc -std=c99 -O2 -D_POSIX_C_SOURCE=199309L " + defines + " -I '" + RuntimeDir() +
                            "' -I '" + dir.string() + "' '" + (dir / "driver.c").string() + "' -o '" + exe + "' -lm";
  if (std::system(build.c_str()) != 0) return false;
  const std::string run = "'" + exe + "' " + std::to_string(kSteps) + " 5 > '" + (dir / "times.txt").string() + "'";
  if (std::system(run.c_str()) != 0) return false;
  std::ifstream(dir / "times.txt") >> t.Generated >> t.Hand >> t.Floor >> t.YGenerated >> t.YHand >> t.YFloor;
  return t.Hand > 0;
}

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
  std::ofstream(dir / "floor.c") << FloorSource();
  TDriverTimes t;
  if (!RunDriver(dir, "", t)) return 1;

  // The engine: the fastest of three whole runs.
  double engine = 1e30;
  for (int run = 0; run < 3; ++run) {
    TFakeClock clock;
    shell::TSimulationRun engineRun(form, ui, clock, env);
    const auto t0 = std::chrono::steady_clock::now();
    engineRun.RunToEnd();
    engine = std::min(engine, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }

  std::printf(
      "generated %.4f s, floor %.4f s, hand %.4f s, engine %.4f s (%d blocks, %d steps); output of block 50 %.17g / "
      "%.17g / %.17g\n",
      t.Generated, t.Floor, t.Hand, engine, kBlocks, kSteps, t.YGenerated, t.YFloor, t.YHand);
  std::printf("ratio generated/hand N=1000: %.3f\n", t.Generated / t.Hand);
  std::printf("ratio engine/generated N=1000: %.3f\n", engine / t.Generated);
  std::printf("ratio floor/hand N=1000: %.3f\n", t.Floor / t.Hand);
#if defined(__x86_64__) || defined(__i386__)
  TDriverTimes flushed;
  if (RunDriver(dir, "-DKX_FLUSH_SUBNORMALS", flushed)) {
    std::printf("ratio floor/hand N=1000, subnormals flushed: %.3f (floor %.4f s, hand %.4f s)\n",
                flushed.Floor / flushed.Hand, flushed.Floor, flushed.Hand);
    std::printf("ratio generated/hand N=1000, subnormals flushed: %.3f (generated %.4f s, hand %.4f s)\n",
                flushed.Generated / flushed.Hand, flushed.Generated, flushed.Hand);
  }
#endif
  if (std::getenv("VELIX_KEEP_CODEGEN") == nullptr) std::filesystem::remove_all(dir);  // kept for perf
  return 0;
}
