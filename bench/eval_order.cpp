// Evaluation order of a long chain listed against its signal flow: block i reads block i + 1,
// so whole passes over the list would place one block per pass. Compares the order as
// computed (readers are checked again only when a source gets placed) with whole passes.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/Block.h"
#include "shell/EvalOrder.h"
#include "shell/MainForm.h"
#include "tests/shell/ReferenceOrder.h"

using namespace velix;

namespace {

void BuildReverseChain(TMainForm& form, int count) {
  std::vector<model::TBlock*> blocks;
  for (int i = 0; i < count; ++i) {
    auto* b = new model::TBlock(&form, "P", 500, 1, 1, 0, 0, 72, 52, false, -1);
    form.BlockList.Add(b);
    blocks.push_back(b);
  }
  for (int i = 0; i + 1 < count; ++i) blocks[static_cast<size_t>(i)]->Inputs[1] = {blocks[static_cast<size_t>(i + 1)], 1};
}

template <bool (*Order)(model::TBlockList&, std::vector<int32_t>&)>
void OrderChain(benchmark::State& state) {
  TMainForm form;
  BuildReverseChain(form, static_cast<int>(state.range(0)));
  std::vector<int32_t> order;
  for (auto _ : state) {
    if (!Order(form.BlockList, order)) state.SkipWithError("loop reported");
    benchmark::DoNotOptimize(order.data());
  }
  if (order.front() != state.range(0)) state.SkipWithError("wrong order");
}

void BM_OrderBlocks(benchmark::State& state) { OrderChain<shell::OrderBlocks>(state); }
void BM_WholePasses(benchmark::State& state) { OrderChain<shell::test::ReferenceOrder>(state); }

BENCHMARK(BM_OrderBlocks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePasses)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
