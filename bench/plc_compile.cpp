// Compiling and formatting an instruction-list program of about 1,000 statements: the cost of
// one "Kompilieren" or "Formatieren" command in the editor.
// Measured (RelWithDebInfo, Intel Xeon, 8 cores, shared): compile 0.56 ms, format 0.53 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "plc/compiler/Compile.h"
#include "plc/compiler/SourceText.h"
#include "plc/engine/RelvoClass.h"

namespace {

std::string Program() {
  std::string s = "PROGRAM Bench\nVAR_INPUT x : INT; END_VAR\nVAR_OUTPUT y : INT; END_VAR\n"
                  "VAR t : TON; c : CTU; r : REAL := 1.5; END_VAR\n";
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    s += "m" + n + ": LD x   (* step " + n + " *)\n"
         "    ADD( " + n + "\n    MUL 2\n    )\n    ST y\n    LD r\n    MUL 2.5\n"
         "    LD t.Q\n    JMPC m" + n + "\n    CAL c\n";
  }
  return s;
}

void BM_CompileProgram(benchmark::State& state) {
  const std::string source = Program();
  velix::plc::TRelvo_Class plc(20, 20, 20);
  for (auto _ : state) {
    auto result = velix::plc::CompileEditorText(plc, source);
    if (!result.compiled) state.SkipWithError("not compiled");
  }
}
BENCHMARK(BM_CompileProgram)->Unit(benchmark::kMicrosecond);

void BM_FormatProgram(benchmark::State& state) {
  const std::string source = Program();
  for (auto _ : state) benchmark::DoNotOptimize(velix::plc::FormatEditorText(source));
}
BENCHMARK(BM_FormatProgram)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
