// The PLC machine running hand-built compiled programs: brackets, jumps, calls, system
// variables, host transfer, breakpoints and the watchdog.
#include <gtest/gtest.h>

#include "PlcTestSupport.h"
#include "plc/engine/RelvoClass.h"
#include "plc/engine/SectionStream.h"

#include <cmath>
#include <functional>
#include <limits>

namespace velix::plc {
namespace {

using test::MakeValue;

// Appends instructions as the compiler will: one per source line, in source order.
struct Program {
  TRelvo_Class& Plc;
  // Each instruction takes the next source line, so line N holds command N−1.
  int Line = 1;
  // An unknown name records a test failure but still returns null.
  const TAluMethod* M(const char* name) {
    const TAluMethod* m = TSPS_ALU::FindMethod(name);
    EXPECT_NE(m, nullptr) << name;
    return m;
  }
  // With an operand this adds a one-operand command, otherwise a zero-operand one; label names
  // this command as a jump target.
  void Op(const char* method, TSPSVarPtr operand = nullptr, const std::string& label = "") {
    auto pos = MakeSourceRef(1, Line++, 2);
    if (operand)
      Plc.ProgramCode().AddCommand(label, std::make_unique<TSPS_AWLCmd_1>(M(method), pos, operand));
    else
      Plc.ProgramCode().AddCommand(label, std::make_unique<TSPS_AWLCmd_0>(M(method), pos));
  }
  void Jump(const char* method, const std::string& target = "", const std::string& label = "") {
    Plc.ProgramCode().AddCommand(label, std::make_unique<TSPS_AWLCmd_J>(M(method), MakeSourceRef(1, Line++, 2), target));
  }
  // instance is the index of the function block in the machine's block list.
  void Call(const char* method, int instance) {
    auto cmd = std::make_unique<TSPS_AWLCmd_G>(M(method), MakeSourceRef(1, Line++, 2), nullptr);
    cmd->SetInstanceIndex(instance);
    Plc.ProgramCode().AddCommand("", std::move(cmd));
  }
  // Resolution errors become test failures. Jump targets are resolved into distances before the
  // system variables are bound, and binding must succeed.
  void Finish() {
    Plc.ProgramCode().OnError = [](TSPS_ComputedAWL&, const std::string& text, TSourceRefPtr) {
      ADD_FAILURE() << text;
    };
    Plc.ProgramCode().ResolveJumps();
    ASSERT_TRUE(Plc.BindSystemVariables());
  }
};

struct Fixture : ::testing::Test {
  TRelvo_Class Plc{20, 20, 20, test::StandingWatchdog()};
  Program P{Plc};
  // BeginCompile runs before any test adds symbols or commands.
  void SetUp() override { Plc.BeginCompile(); }
  TSPSVarPtr Sym(const std::string& name, uint8_t type) { return Plc.AllSymbols().AddSymbol(name, type, false)->ValuePtr(); }
  void Cycle(long double t = 0, double step = 0.01) {
    Plc.StartCycle();
    // RunToProgramEnd returns true only when the cycle reached the program's end without stopping.
    ASSERT_TRUE(Plc.RunToProgramEnd(t, step));
    Plc.EndCycle();
  }
};

using PlcMachine = Fixture;

TEST_F(PlcMachine, DeferredBracketOperator) {
  auto r = Sym("r", spsBool);
  // The program computes 1 AND (0 OR 1) = 1.
  P.Op("LD_", MakeValue(spsBool, 1));   // a
  P.Op("BAND_", MakeValue(spsBool, 0)); // AND( b
  P.Op("OR_", MakeValue(spsBool, 1));   //   OR c
  P.Op("ENDOF_B");                      // )
  P.Op("ST_", r);
  P.Finish();
  Plc.InitSimulation(0.01);
  Plc.StartCycle();
  EXPECT_EQ(Plc.Alu().Stack().Depth(), 1);
  for (int pc = 0; pc < 3; ++pc) Plc.ExecuteInstruction(0, 0.01);
  // After three instructions, BAND_ has opened level 2 and the counter sits at the closing
  // bracket.
  EXPECT_EQ(Plc.Alu().Stack().Depth(), 2);
  EXPECT_EQ(Plc.Alu().ProgramCounter(), 3);
  // Closing the bracket applies the pending AND to level 1 and returns to depth 1.
  Plc.ExecuteInstruction(0, 0.01);
  EXPECT_EQ(Plc.Alu().ProgramCounter(), 4) << "the closing bracket advances once";
  EXPECT_EQ(Plc.Alu().Stack().Depth(), 1);
  Plc.ExecuteInstruction(0, 0.01);
  EXPECT_TRUE(Plc.CycleEnded());
  EXPECT_TRUE(r->GetBool());
}

TEST_F(PlcMachine, RunOutOfBracketLevelStopsAtTheClosingBracket) {
  P.Op("LD_", MakeValue(spsInt, 2));
  P.Op("badd_", MakeValue(spsInt, 3));
  P.Op("mul_", MakeValue(spsInt, 4));
  P.Op("ENDOF_B");
  // The program computes (2 + 3 × 4) × 10 = 140.
  P.Op("mul_", MakeValue(spsInt, 10));
  P.Finish();
  Plc.InitSimulation(0.01);
  Plc.StartCycle();
  Plc.ExecuteInstruction(0, 0.01);
  Plc.ExecuteInstruction(0, 0.01);
  // Running at level 2 executes mul_ and the closing bracket, then returns false once that level
  // is left. The counter is at the last mul_ (4).
  EXPECT_FALSE(Plc.RunToBracketLevel(2, 0, 0.01));
  EXPECT_EQ(Plc.Alu().ProgramCounter(), 4);
  EXPECT_EQ(Plc.Alu().Accu().GetDInt(), 2 + 12) << "INT*INT widened to DINT, then added";
  ASSERT_TRUE(Plc.RunToProgramEnd(0, 0.01));
  EXPECT_EQ(Plc.Alu().Accu().GetDInt(), 140);
}

TEST_F(PlcMachine, JumpTableChoosesByAccumulator) {
  auto out = Sym("out", spsInt);
  P.Op("LD_", Sym("sel", spsDInt));
  P.Jump("JMPL_");
  P.Jump("JMP_", "A");
  P.Jump("JMP_", "B");
  P.Jump("JMP_", "C");
  P.Op("LD_", MakeValue(spsInt, 1), "A");
  P.Jump("JMP_", "E");
  P.Op("LD_", MakeValue(spsInt, 2), "B");
  P.Jump("JMP_", "E");
  P.Op("LD_", MakeValue(spsInt, 3), "C");
  P.Op("ST_", out, "E");
  P.Finish();
  EXPECT_EQ(Plc.ProgramCode().GetCommand(1).JumpDistance(), 3);
  Plc.InitSimulation(0.01);
  // The selector picks the table entry with that index. The out-of-range 7 lands on the last entry
  // and gives 3, the same as 2.
  for (auto [sel, expected] : {std::pair{0, 1}, {1, 2}, {2, 3}, {7, 3}}) {
    Plc.AllSymbols().FindVar("sel")->SetDInt(sel);
    Cycle();
    EXPECT_EQ(out->GetInt(), expected) << sel;
  }
}

TEST_F(PlcMachine, ResolutionDistancesAndErrors) {
  P.Op("LD_", MakeValue(spsInt, 1), "start");
  P.Jump("JMP_", "later");
  P.Jump("RET_");
  P.Jump("JMPC_", "start", "Later");
  P.Jump("JMPL_");
  P.Op("LD_", MakeValue(spsInt, 1));
  P.Jump("JMP_", "nowhere");
  P.Jump("JMP_", "nowhere2");
  P.Jump("JMPL_");
  std::vector<std::string> errors;
  // Catches each resolution error together with its line, instead of failing the test.
  Plc.ProgramCode().OnError = [&](TSPS_ComputedAWL&, const std::string& text, TSourceRefPtr pos) {
    errors.push_back(text + " @" + std::to_string(pos->Line));
  };
  Plc.ProgramCode().ResolveJumps();
  auto& code = Plc.ProgramCode();
  // Label lookup ignores case, so "later" reaches "Later" at index 3: distance 2.
  EXPECT_EQ(code.GetCommand(1).JumpDistance(), 2);
  EXPECT_EQ(code.GetCommand(2).JumpDistance(), 7) << "RET reaches the end of the program";
  // The backward jump from index 3 to "start" at 0 is −3.
  EXPECT_EQ(code.GetCommand(3).JumpDistance(), -3);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "[Fehler: 1020] Der Instruktion \"JMPL\" muss mindestens eine \"JMP\" Instruktion folgen! @5",
                        "[Fehler: 1005] Sprungziel \"NOWHERE\" nicht gefunden! @7",
                        "[Fehler: 1005] Sprungziel \"NOWHERE2\" nicht gefunden! @8",
                        "[Fehler: 1020] Der Instruktion \"JMPL\" muss mindestens eine \"JMP\" Instruktion folgen! @9"}));
  // Any resolution error leaves the code not compiled.
  EXPECT_FALSE(code.IsCompiled());
  EXPECT_EQ(code.IndexOfLine(1), 0);
  EXPECT_EQ(code.IndexOfLine(9), 8);
  EXPECT_EQ(code.IndexOfLine(4), 3);
  EXPECT_EQ(code.IndexOfLine(10), -1);
}

TEST_F(PlcMachine, JumpTableEndingTheProgram) {
  P.Op("LD_", MakeValue(spsInt, 1), "X");
  P.Op("LD_", MakeValue(spsInt, 1));
  P.Op("LD_", MakeValue(spsInt, 1));
  P.Op("LD_", MakeValue(spsInt, 1));
  P.Jump("JMPL_");
  for (int i = 0; i < 3; ++i) P.Jump("JMP_", "X");
  P.Finish();
  // A jump table made of the last instructions still resolves.
  EXPECT_EQ(Plc.ProgramCode().GetCommand(4).JumpDistance(), 4);
}

TEST_F(PlcMachine, SystemVariablesAndCycles) {
  auto seen = Sym("seen", spsDWord);
  P.Op("LD_", Plc.AllSymbols().FindVar("_CYCLE"));
  P.Op("ST_", seen);
  P.Finish();
  // _PI is a predefined REAL that the program cannot write.
  EXPECT_FLOAT_EQ(Plc.AllSymbols().FindVar("_PI")->GetReal(), 3.1415927f);
  EXPECT_TRUE(Plc.AllSymbols().FindSymbol("_PI")->IsReadOnly());
  Plc.InitSimulation(0.01);
  Cycle(0.0107L);
  // 0.0107 s appears in _SIMTIME as 11 ms.
  EXPECT_EQ(Plc.AllSymbols().FindVar("_SIMTIME")->GetTime(), 11u);
  // The program reads _CYCLE before it counts up: 0 in the first cycle, 1 in the second, and 2
  // after both.
  EXPECT_EQ(seen->GetDWord(), 0u);
  Cycle(2.0L);
  EXPECT_EQ(Plc.AllSymbols().FindVar("_SIMTIME")->GetTime(), 2000u);
  EXPECT_EQ(seen->GetDWord(), 1u);
  Plc.ExecuteInstruction(5, 0.01);  // stray call between cycles: nothing happens
  EXPECT_EQ(Plc.AllSymbols().FindVar("_CYCLE")->GetDWord(), 2u);
  // Outside a cycle, setting the program counter has no effect; it stays 0.
  Plc.SetProgramCounter(2);
  EXPECT_EQ(Plc.Alu().ProgramCounter(), 0);
}

TEST_F(PlcMachine, HostTransfer) {
  TRelvo_Class fresh(20, 20, 20);
  // A machine without symbols has no ports, so any port type is −1.
  EXPECT_EQ(fresh.GetPortType(true, 0), -1);
  const char* names[] = {"b", "i", "t", "r"};
  const uint8_t types[] = {spsBool, spsInt, spsTime, spsReal};
  for (int k = 0; k < 4; ++k) Plc.AllSymbols().AddSymbol(names[k], types[k], false)->SetInput();
  auto ob = Plc.AllSymbols().AddSymbol("ob", spsBool, false);
  auto od = Plc.AllSymbols().AddSymbol("od", spsDWord, false);
  ob->SetOutput();
  od->SetOutput();
  P.Op("LD_", MakeValue(spsInt, 0));
  P.Finish();
  EXPECT_EQ(Plc.InputCount(), 4);
  // Ports are numbered in the order the symbols were added. There are only two outputs, so output
  // port 2 does not exist.
  EXPECT_EQ(Plc.GetPortType(true, 2), spsTime);
  EXPECT_EQ(Plc.GetPortType(false, 2), -1);
  EXPECT_EQ(Plc.GetInputName(3), "r");
  long double in[4] = {2.5L, 3.7L, 3.7L, 0.1L};
  // 2.5 reads as FALSE, and 3.7 rounds to 4 for both INT and TIME.
  Plc.ReadInputs(in);
  auto& syms = Plc.AllSymbols();
  EXPECT_FALSE(syms.FindVar("b")->GetBool());
  EXPECT_EQ(syms.FindVar("i")->GetInt(), 4);
  EXPECT_EQ(syms.FindVar("t")->GetTime(), 4u);
  EXPECT_EQ(syms.FindVar("r")->GetReal(), 0.1f);
  in[0] = 2.5001L;
  Plc.ReadInputs(in);
  // Any value above 2.5 reads as TRUE.
  EXPECT_TRUE(syms.FindVar("b")->GetBool());
  ob->Value().SetBool(true);
  od->Value().SetDWord(4294967295u);
  long double out[2] = {};
  Plc.WriteOutputs(out);
  // A TRUE output is written as 5.0.
  EXPECT_EQ(out[0], 5.0L);
  EXPECT_EQ(out[1], 4294967296.0L);
  // Out-of-range host values are refused explicitly, never undefined conversions.
  in[1] = 1e40L;
  // 1e40 is beyond single precision and throws instead of converting.
  EXPECT_THROW(Plc.ReadInputs(in), EFloatOverflow) << "beyond single precision";
  // A single of 2^63 or more wraps as every other value: its low bits are 0.
  for (const long double big : {1e19L, 1e30L, -1e30L}) {
    in[1] = big;
    in[2] = big;
    EXPECT_NO_THROW(Plc.ReadInputs(in)) << static_cast<double>(big);
    EXPECT_EQ(syms.FindVar("i")->GetInt(), 0) << static_cast<double>(big);
    EXPECT_EQ(syms.FindVar("t")->GetTime(), 0u) << static_cast<double>(big);
  }
  // A REAL input takes a NaN as it is: nothing converts it to an integer.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double withNaN[4] = {0, 7, 9, nan};
  EXPECT_NO_THROW(Plc.ReadInputs(withNaN));
  EXPECT_TRUE(std::isnan(syms.FindVar("r")->GetReal()));
  EXPECT_EQ(syms.FindVar("i")->GetInt(), 7);
  const long double nanOnInt[4] = {0, nan, 9, 1};
  // An INT input given a NaN throws EInvalidOp.
  EXPECT_THROW(Plc.ReadInputs(nanOnInt), EInvalidOp) << "no integer for a NaN";
}

TEST_F(PlcMachine, StoreSetResetAndOverflowCheck) {
  auto b = Sym("b", spsByte);
  auto x = Sym("x", spsBool);
  P.Op("LD_", MakeValue(spsDInt, 300));
  P.Op("ST_", b);
  P.Op("STC_", x);
  P.Op("LD_", MakeValue(spsDInt, 0));
  P.Op("STCN_", x);
  P.Finish();
  Plc.InitSimulation(0.01);
  Plc.Alu().SetOverflowCheck(false);
  Cycle();
  // With the check off, 300 stored into a BYTE keeps its low byte: 300 − 256 = 44.
  EXPECT_EQ(b->GetByte(), 44);
  EXPECT_TRUE(x->GetBool()) << "S sets, R with a FALSE accumulator leaves it";
  Plc.Alu().SetOverflowCheck(true);
  Plc.StartCycle();
  Plc.ExecuteInstruction(0, 0.01);
  // With the check on, the same store throws ERangeError. The counter stays at 1, on the store
  // that failed.
  EXPECT_THROW(Plc.ExecuteInstruction(0, 0.01), ERangeError);
  EXPECT_EQ(Plc.Alu().ProgramCounter(), 1);
}

TEST_F(PlcMachine, FunctionBlockCallReportsWarningsAndErrors) {
  TFunction* t = Plc.CreateFunctionBlock("T1", "TON");
  ASSERT_NE(t, nullptr);
  // An unknown block kind gives null.
  EXPECT_EQ(Plc.CreateFunctionBlock("X", "PID"), nullptr);
  // Registering the parameters puts T1.PT among the symbols, so the program can store into it.
  t->RegisterParameters(Plc.AllSymbols());
  P.Op("LD_", MakeValue(spsTime, 15));
  P.Op("ST_", Plc.AllSymbols().FindVar("T1.PT"));
  P.Call("CALL_", 0);
  P.Finish();
  Plc.InitSimulation(0.01);
  Cycle();
  // PT 15 ms with a 10 ms step warns once. The warning is moved from the block into the machine's
  // log.
  ASSERT_EQ(Plc.Log().Count(), 1);
  EXPECT_EQ(Plc.Log().GetPosition(0)->Line, 3) << "the warning points at the CAL";
  EXPECT_FALSE(t->HasWarning());
  Cycle();
  EXPECT_EQ(Plc.Log().Count(), 1) << "once per change of PT";
  // PT comes from the program's literal: a preset below the step.
  auto& lit = *Plc.ProgramCode().GetCommand(0).Operand();
  // Changing the literal that the first instruction loads gives T1 a PT of 5 ms, below the step.
  lit.SetTime(5);
  Plc.StartCycle();
  try {
    Plc.RunToProgramEnd(0, 0.01);
    FAIL();
  } catch (const ESPSFBError& e) {
    EXPECT_EQ(std::string(e.what()), "Der Funktionsbaustein \"T1\" kann mit der eingestellten Abtastschrittweite nicht arbeiten!");
  }
  // The error stops the run at index 2, the CAL.
  EXPECT_EQ(Plc.Alu().ProgramCounter(), 2);
}

TEST_F(PlcMachine, BreakpointsBindAndStop) {
  auto v = Sym("v", spsInt);
  P.Op("LD_", MakeValue(spsInt, 5));  // line 1
  P.Op("add_", MakeValue(spsInt, 1)); // line 2
  P.Op("ST_", v);                     // line 3
  P.Finish();
  Plc.AddBreakpoint(2);
  Plc.AddBreakpoint(40);
  Plc.AddBreakpoint(41);
  Plc.AddBreakpoint(42);
  uint32_t text = 0, back = 0;
  ASSERT_TRUE(Plc.Breakpoints().GetLineColors(2, text, back));
  EXPECT_EQ(back, 0x0000FFu);
  Plc.Breakpoints().GetItem(1).SetLine(3);
  Plc.Breakpoints().GetItem(1).SetValid(false);
  Plc.RebindBreakpoints(3);
  EXPECT_EQ(Plc.Breakpoints().Count(), 2) << "breakpoints beyond the last line are removed";
  EXPECT_TRUE(Plc.Breakpoints().GetItem(1).IsValid());
  Plc.Breakpoints().GetItem(0).SetConditional(true);
  Plc.Breakpoints().RemoveAtLine(3);
  Plc.InitSimulation(0.01);
  Plc.StartCycle();
  EXPECT_FALSE(Plc.RunToProgramEnd(0, 0.01));
  EXPECT_EQ(Plc.Alu().ProgramCounter(), 1);
  EXPECT_EQ(Plc.Alu().Accu().GetInt(), 5) << "the conditional breakpoint reads without changing";
  Plc.ExecuteInstruction(0, 0.01);
  EXPECT_TRUE(Plc.RunToProgramEnd(0, 0.01));
  EXPECT_EQ(v->GetInt(), 6);
  Plc.AddBreakpoint(7);
  ASSERT_TRUE(Plc.Breakpoints().GetLineColors(7, text, back));
  EXPECT_EQ(back, 0x008000u) << "no instruction on the line: shown green, never stops";
}

TEST_F(PlcMachine, BreakpointListSection) {
  Plc.Breakpoints().Add(4).SetConditional(true);
  Plc.Breakpoints().Add(9);
  TExtStringStream s;
  Plc.Breakpoints().WriteToStream(s);
  // The section is a header, the count, then each breakpoint's line and conditional flag: 4 with
  // 1, and 9 with 0.
  EXPECT_EQ(s.DataString(), "[BRK-LIST]\r\n2\r\n4\r\n1\r\n9\r\n0\r\n");
  TBreakPointList back;
  std::vector<std::pair<int, int>> events;
  back.SetOnChange([&](TBReakPoint& b, int kind) { events.emplace_back(b.GetLine(), kind); });
  back.ReadFromStream(s);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_TRUE(back.GetItem(0).IsConditional());
  EXPECT_FALSE(back.IsModified());
  // Each breakpoint that is read reports bpPlaced, and reading leaves the list unmodified.
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{4, bpPlaced}, {9, bpPlaced}}));
  TExtStringStream empty;
  empty.SetDataString("[BRK-LIST]\r\n0\r\n");
  back.ReadFromStream(empty);
  // A count of 0 clears the list.
  EXPECT_EQ(back.Count(), 0);
  EXPECT_FALSE(back.IsModified());
  TExtStringStream missing;
  // A stream without the section throws ESPSReadSessionInfo.
  EXPECT_THROW(back.ReadFromStream(missing), ESPSReadSessionInfo);
}

// A breakpoint that is freed tells its handler so (kind 0) once it has left the list: the handler
// may look the list over (the gutter asks which lines still hold one) and sees only the others.
TEST(PlcBreakpoints, RemovedBreakpointHasLeftTheListWhenItsHandlerRuns) {
  struct Case {
    const char* name;
    std::function<void(TBreakPointList&)> remove;
    int remaining;
  };
  // Each row is one way of freeing entries from a three-entry list, paired with how many entries
  // remain.
  const std::vector<Case> cases = {
      {"RemoveAtLine, first", [](TBreakPointList& l) { l.RemoveAtLine(3); }, 2},
      {"RemoveAtLine, middle", [](TBreakPointList& l) { l.RemoveAtLine(5); }, 2},
      {"DeleteAll", [](TBreakPointList& l) { l.DeleteAll(); }, 0},
      {"ReadFromStream", [](TBreakPointList& l) {
         TExtStringStream s;
         s.SetDataString("[BRK-LIST]\r\n0\r\n");
         l.ReadFromStream(s);
       }, 0},
  };
  for (const Case& c : cases) {
    TBreakPointList list;
    for (int line : {3, 5, 8}) list.Add(line);
    std::vector<int> removed;
    // On every removal, the handler checks that the freed breakpoint is no longer reachable from
    // the list.
    list.SetOnChange([&](TBReakPoint& sender, int kind) {
      if (kind != bpRemoved) return;
      removed.push_back(sender.GetLine());
      EXPECT_FALSE(list.HasBreakpointAt(99)) << c.name;  // walks every entry of the list
      for (int i = 0; i < list.Count(); ++i) EXPECT_NE(&list.GetItem(i), &sender) << c.name;
    });
    c.remove(list);
    EXPECT_EQ(list.Count(), c.remaining) << c.name;
    // Each freed entry reports exactly once.
    EXPECT_EQ(static_cast<int>(removed.size()), 3 - c.remaining) << c.name;
    list.SetOnChange(nullptr);
  }
}

TEST(PlcErrorLabel, MissingLabelFailsTheCompile) {
  TRelvo_Class plc(20, 20, 20);
  // This runtime error mode with a jump label requires that label to exist in the program.
  plc.SetRuntimeErrorMode(2);
  plc.SetErrorJumpLabel("Fehler");
  plc.BeginCompile();
  std::string message;
  plc.ProgramCode().OnError = [&](TSPS_ComputedAWL&, const std::string& text, TSourceRefPtr) { message = text; };
  plc.ProgramCode().ResolveJumps();
  // The empty program defines no "Fehler" label, so binding fails with the message below.
  EXPECT_FALSE(plc.BindSystemVariables());
  EXPECT_EQ(message, "Das Sprungziel für Laufzeitfehler \"Fehler\" ist nicht definiert!");
  EXPECT_FALSE(plc.IsCompiled());
}

}  // namespace
}  // namespace velix::plc
