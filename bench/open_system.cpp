// Opening a generated system of 10,000 blocks wired in a chain (9,999 connections), the way a
// large plant model is read: header, block records, connections, parameters, frames and rows.
// Three mixes: a chain of VCO blocks (a class that reads its fields), a chain of limiter
// records (kept as raw lines by the placeholder while the limiter has no class) and text
// annotations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "LargeSystem.h"

using namespace velix;
using velix::bench::kBlocks;
using velix::bench::MakeSystem;
using velix::bench::TMix;

namespace {

void Open(benchmark::State& state, TMix mix) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("velix_bench_" + std::to_string(::getpid()) + ".bsy"))
                               .string();
  std::ofstream(path, std::ios::binary) << MakeSystem(mix);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  TUnattendedUiServices ui(std::cerr);
  for (auto _ : state) {
    TMainForm form;
    form.Ui = &ui;
    if (!form.OpenSystemFile(path, false, true) || form.BlockList.Count() != kBlocks)
      state.SkipWithError("open failed");
  }
  std::filesystem::remove(path);
}

void BM_OpenSystem_VcoChain(benchmark::State& state) { Open(state, TMix::Vco); }
BENCHMARK(BM_OpenSystem_VcoChain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenSystem_PlaceholderChain(benchmark::State& state) { Open(state, TMix::Placeholder); }
BENCHMARK(BM_OpenSystem_PlaceholderChain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenSystem_TextBlocks(benchmark::State& state) { Open(state, TMix::Text); }
BENCHMARK(BM_OpenSystem_TextBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
