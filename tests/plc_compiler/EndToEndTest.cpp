// The test programs compiled and run on the PLC machine, cycle by cycle, against the traces of
// an independent model (tools/plc_program_traces.py).
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plc/compiler/Compile.h"
#include "plc/compiler/SourceText.h"
#include "plc/engine/RelvoClass.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_compiler/Programs.h"

namespace velix::plc {
namespace {

// One cycle of a trace: the input values loaded before the cycle, and the expected outputs as one
// space-separated text that is compared as a whole string.
struct Cycle {
  std::vector<long double> inputs;
  std::string outputs;
};

// Groups the trace lines by program name in file order, so each vector is the cycle sequence of
// one program. A line splits at its first and last " : ". The first word before them is the name,
// the numbers between them are the inputs, and the rest is kept as raw output text. For example,
// "zaehler : 1 0 : 0 0" gives the name zaehler, inputs {1, 0} and outputs "0 0". An unreadable
// file gives an empty map, which the first test's size check catches.
std::map<std::string, std::vector<Cycle>> ReadTraces() {
  std::ifstream file(std::string(VELIX_TEST_DATA) + "/plc_compiler/program_traces.txt");
  std::map<std::string, std::vector<Cycle>> traces;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find(" : "), b = line.rfind(" : ");
    std::istringstream head(line.substr(0, a)), in(line.substr(a + 3, b - a - 3));
    std::string name;
    head >> name;
    Cycle c;
    // Reading stops at the first token that is not a number.
    for (double v; in >> v;) c.inputs.push_back(v);
    c.outputs = line.substr(b + 3);
    traces[name].push_back(c);
  }
  return traces;
}

// Narrows to float and prints at most 9 significant digits in general format, which is enough to
// round-trip any float. So 2.5 prints as "2.5", and differences smaller than float precision do
// not show in the text.
std::string HostText(long double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::general, 9);
  return std::string(buf, r.ptr);
}

// Runs one cycle per host step of 10 ms and returns the host outputs of every cycle.
std::vector<std::string> RunCycles(TRelvo_Class& plc, const std::vector<Cycle>& cycles) {
  const double step = 0.01;
  // Set up once, with the same step that each RunToProgramEnd call below advances by.
  plc.InitSimulation(step);
  std::vector<std::string> got;
  for (size_t k = 0; k < cycles.size(); ++k) {
    plc.ReadInputs(cycles[k].inputs.data());
    plc.StartCycle();
    // Cycle k starts at simulated time k·step, for example 0.03 s for cycle 3.
    plc.RunToProgramEnd(static_cast<long double>(k) * step, step);
    std::vector<long double> out(static_cast<size_t>(plc.OutputCount()));
    plc.WriteOutputs(out.data());
    std::string s;
    for (long double v : out) s += (s.empty() ? "" : " ") + HostText(v);
    got.push_back(s);
  }
  return got;
}

TEST(EndToEnd, ProgramsRunAsTheReferenceModelSays) {
  const auto traces = ReadTraces();
  // Each program needs its trace entry, and the file may hold no other programs.
  ASSERT_EQ(traces.size(), TestPrograms().size());
  for (const TestProgram& p : TestPrograms()) {
    SCOPED_TRACE(p.name);
    TRelvo_Class plc(20, 20, 20, test::StandingWatchdog());
    const CompileResult result = CompileEditorText(plc, p.source);
    ASSERT_TRUE(result.compiled) << (result.messages.empty() ? "" : result.messages[0].text);
    // A clean compile has not even warnings.
    EXPECT_TRUE(result.messages.empty());
    const auto& cycles = traces.at(p.name);
    const auto got = RunCycles(plc, cycles);
    for (size_t k = 0; k < cycles.size(); ++k) EXPECT_EQ(got[k], cycles[k].outputs) << "cycle " << k;
  }
}

// Formatting must not change the compiled code. Both compiles are compared instruction by
// instruction, then run on the same traced inputs and compared with each other rather than with
// the trace.
TEST(EndToEnd, FormattedProgramsCompileToTheSameInstructionsAndRunTheSame) {
  const auto traces = ReadTraces();
  for (const TestProgram& p : TestPrograms()) {
    SCOPED_TRACE(p.name);
    const auto formatted = FormatEditorText(p.source);
    ASSERT_TRUE(formatted.has_value());
    TRelvo_Class before(20, 20, 20, test::StandingWatchdog()), after(20, 20, 20, test::StandingWatchdog());
    ASSERT_TRUE(CompileEditorText(before, p.source).compiled);
    ASSERT_TRUE(CompileEditorText(after, *formatted).compiled);
    const TSPS_ComputedAWL& a = before.ProgramCode();
    const TSPS_ComputedAWL& b = after.ProgramCode();
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
      const TSPS_AWLCmd& x = a.GetCommand(i);
      const TSPS_AWLCmd& y = b.GetCommand(i);
      EXPECT_EQ(x.Operation(), y.Operation()) << i;
      EXPECT_EQ(x.JumpDistance(), y.JumpDistance()) << i;
      EXPECT_EQ(x.GetOperand() == nullptr, y.GetOperand() == nullptr) << i;
      if (x.GetOperand() && y.GetOperand()) {
        EXPECT_EQ(x.GetOperand()->Type(), y.GetOperand()->Type()) << i;
        EXPECT_EQ(x.GetOperand()->TypeAndValueText(10), y.GetOperand()->TypeAndValueText(10)) << i;
      }
    }
    EXPECT_EQ(RunCycles(before, traces.at(p.name)), RunCycles(after, traces.at(p.name)));
  }
}

}  // namespace
}  // namespace velix::plc
