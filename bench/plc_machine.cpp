// Instructions per second of the PLC machine on a 1,000-instruction program, run cycle after
// cycle as the block runtime does (views suspended, supervision on).
#include <benchmark/benchmark.h>

#include "plc/engine/RelvoClass.h"

using namespace velix::plc;

namespace {

// Looks up the ALU method by name and appends one program command. A null operand selects the
// zero-operand command; any other operand is moved into a one-operand command.
void Add(TRelvo_Class& plc, const char* method, TSPSVarPtr operand, int line) {
  const TAluMethod* m = TSPS_ALU::FindMethod(method);
  if (operand)
    plc.ProgramCode().AddCommand("", std::make_unique<TSPS_AWLCmd_1>(m, MakeSourceRef(1, line, 2), std::move(operand)));
  else
    plc.ProgramCode().AddCommand("", std::make_unique<TSPS_AWLCmd_0>(m, MakeSourceRef(1, line, 2)));
}

// Makes an owned variable of the given type holding `raw` as its DWord bits.
TSPSVarPtr Literal(uint8_t type, uint32_t raw) {
  auto v = TSPSVar::CreateOwned(type);
  v->SetDWord(raw);
  v->SetType(type);
  return v;
}

// 250 groups of four: arithmetic, logic, comparison and bracket work on DINT, INT and BOOL.
void BuildProgram(TRelvo_Class& plc, bool mixed) {
  // The steps run in a fixed order: begin the compile, declare the three symbols, add the
  // commands, then resolve jumps and bind system variables.
  plc.BeginCompile();
  auto d = plc.AllSymbols().AddSymbol("d", spsDInt, false)->ValuePtr();
  auto i = plc.AllSymbols().AddSymbol("i", spsInt, false)->ValuePtr();
  auto b = plc.AllSymbols().AddSymbol("b", spsBool, false)->ValuePtr();
  int line = 1;
  // 250 groups of four commands make 1,000 commands. When not mixed, every group adds g + 1 to d
  // and XORs it. When mixed, only even groups do that. Odd groups compare i against 100, OR the
  // result with b, and end with ENDOF_B.
  for (int g = 0; g < 250; ++g) {
    if (!mixed || g % 2 == 0) {
      Add(plc, "LD_", d, line++);
      Add(plc, "add_", Literal(spsDInt, static_cast<uint32_t>(g + 1)), line++);
      Add(plc, "XOR_", Literal(spsDInt, 0x5A5A), line++);
      Add(plc, "ST_", d, line++);
    } else {
      Add(plc, "LD_", i, line++);
      Add(plc, "GREATT_", Literal(spsInt, 100), line++);
      Add(plc, "BOR_", b, line++);
      Add(plc, "ENDOF_B", nullptr, line++);
    }
  }
  plc.ProgramCode().ResolveJumps();
  plc.BindSystemVariables();
  plc.Alu().SetOverflowCheck(false);
}

void RunCycles(benchmark::State& state, bool mixed) {
  TRelvo_Class plc(20, 20, 20);
  BuildProgram(plc, mixed);
  plc.InitSimulation(0.01);
  // Taken after the build, so count is 1,000. Multiplying it by the iterations below turns items
  // per second into instructions per second.
  const int count = plc.ProgramCode().Count();
  long double t = 0;
  for (auto _ : state) {
    plc.StartCycle();
    plc.RunToProgramEnd(t, 0.01);
    plc.EndCycle();
    // Time advances by the same 0.01 passed to InitSimulation and RunToProgramEnd.
    t += 0.01L;
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["instructions"] = count;
}

void BM_PlcArithmeticProgram(benchmark::State& state) { RunCycles(state, false); }
void BM_PlcMixedProgram(benchmark::State& state) { RunCycles(state, true); }

}  // namespace

BENCHMARK(BM_PlcArithmeticProgram);
BENCHMARK(BM_PlcMixedProgram);
BENCHMARK_MAIN();
