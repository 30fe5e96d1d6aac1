// Generating C for chains of 1,000 and 10,000 proportional blocks (a test emitter per block,
// library text from the runtime). Prints the time of each and the ratio 10,000/1,000, which
// stays below 15 when the run is linear in the number of blocks.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "blocks/sources_dynamic/Elementary.h"
#include "codegen/CodeGenerator.h"
#include "model/Connection.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"

using namespace velix;

namespace {

// The runtime library beside this source (run from the build folder), or VELIX_RUNTIME_DIR.
std::string RuntimeDir() {
  if (const char* d = std::getenv("VELIX_RUNTIME_DIR")) return d;
  return (std::filesystem::path(__FILE__).parent_path() / ".." / "codegen" / "runtime").string();
}

int32_t EmitGain(codegen::TCodeGenerator& g, model::TBlock& b, int32_t i, int pass) {
  std::vector<std::string> in, out;
  if (pass == 7) {
    g.GetInputExpressions(b, i, in, 1, false);
    g.GetOutputExpressions(b, i, out, 1, false);
    if (!out.empty()) g.CBody().AddLine(out[0] + "=MUL(2," + (in.empty() ? "0" : in[0]) + ");");
  }
  return 0;
}

double Seconds(int n, const std::string& dir) {
  TMainForm form;
  form.SearchPaths = {RuntimeDir()};
  model::TBlock* prev = nullptr;
  for (int k = 0; k < n; ++k) {
    auto* p = new blocks::TP(&form);
    p->BlockName = "P" + std::to_string(k);
    form.BlockList.Add(p);
    p->SetGenerateCode(1);
    if (prev) {
      auto* c = new model::TConnection(&form, prev, 1, RGB(0, 0, 255));
      c->DestBlock = p, c->DestInput = 1;
      p->Inputs[1] = {prev, 1};
      form.ConnList.Add(c);
    }
    prev = p;
  }
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  shell::ComputeEvalOrder(form, ui, env);
  codegen::TCCodeConfigObject config;
  config.SetDefaults(dir);
  config.Params.SignalBitSize = 33;
  config.Params.CFileName = dir + "/chain.c", config.Params.ConstFileName = dir + "/chain.h";
  config.Params.ParameterFileName = dir + "/chain.par";
  codegen::TEmitterTable table;
  table.Register(blocks::TP::kTypeId, EmitGain);
  const auto t0 = std::chrono::steady_clock::now();
  codegen::TCodeGenerator g(form, config, form.EvalOrder, table, {});
  const int r = g.Generate();
  const auto t1 = std::chrono::steady_clock::now();
  if (r != 0) std::printf("error %d: %s\n", r, g.ErrorText().c_str());
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main() {
  const std::string dir = std::filesystem::temp_directory_path() / "velix_codegen_bench";
  std::filesystem::create_directories(dir);
  const double small = Seconds(1000, dir), large = Seconds(10000, dir);
  std::printf("1000 blocks: %.3f s\n10000 blocks: %.3f s\nratio: %.2f\n", small, large, large / small);
  std::filesystem::remove_all(dir);
  return large / small < 15 ? 0 : 1;
}
