// Instruction behaviours whose texts and side effects the reference tables do not show.
#include <gtest/gtest.h>

#include "PlcTestSupport.h"

namespace velix::plc::test {
namespace {

// Builds a one-operand command for method, runs it on the machine's ALU, and returns the exception
// text, or an empty string when the command completes.
std::string Message(Machine& m, const char* method, TSPSVarPtr operand) {
  try {
    TSPS_AWLCmd_1 cmd(TSPS_ALU::FindMethod(method), MakeSourceRef(0, 1, 1), std::move(operand));
    cmd.Execute(m.Alu);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST(PlcInstructions, ErrorTexts) {
  Machine m;
  m.SetAccu(spsBool, 1);
  // EQUAL_ refuses a BOOL accumulator with the type-mismatch text.
  EXPECT_EQ(Message(m, "EQUAL_", MakeValue(spsBool, 1)), "Falscher Typ für diese Operation");
  m.SetAccu(spsInt, 1);
  // The conversion checks the accumulator's type first and names both the type found and the type
  // expected.
  EXPECT_EQ(Message(m, "BYTE_TO_INT", nullptr), "Der Akkumulator enthält den Typ INT statt BYTE!");
  m.Alu.SetOverflowCheck(true);
  m.SetAccu(spsByte, 200);
  // With the overflow check on, 200 + 100 = 300 does not fit a BYTE.
  EXPECT_EQ(Message(m, "add_", MakeValue(spsByte, 100)), "Es ist ein Überlauffehler aufgetreten!");
  // 300 − 256 = 44 is already in the accumulator when the overflow is reported.
  EXPECT_EQ(m.Alu.Accu().GetByte(), 44) << "the low bits are already written";
  m.SetAccu(spsWord, 1);
  // WORD 1 − 2 goes below zero and is reported as an underflow.
  EXPECT_EQ(Message(m, "sub_", MakeValue(spsWord, 2)), "Es ist ein Unterlauffehler aufgetreten!");
}

TEST(PlcInstructions, SetResetWithNonBoolAccumulator) {
  Machine m;
  auto x = MakeValue(spsBool, 0);
  m.SetAccu(spsDInt, 0);
  // STC_ sets only when the accumulator is non-zero, whatever its type: DINT 0 leaves x false, and
  // DINT 7 sets it.
  EXPECT_EQ(m.Run("STC_", x), "");
  EXPECT_FALSE(x->GetBool());
  m.SetAccu(spsDInt, 7);
  EXPECT_EQ(m.Run("STC_", x), "");
  EXPECT_TRUE(x->GetBool());
  EXPECT_EQ(m.Alu.Accu().Type(), spsDInt) << "the accumulator is only copied";
  m.SetAccu(spsReal, 0x3F000000);  // 0.5
  // REAL 0.5 counts as TRUE, so STCN_ resets the x that STC_ set above.
  EXPECT_EQ(m.Run("STCN_", x), "");
  EXPECT_FALSE(x->GetBool());
}

TEST(PlcInstructions, StoreNegatedAndLoadNegated) {
  Machine m;
  auto w = MakeValue(spsWord, 0);
  m.Alu.SetOverflowCheck(false);
  m.SetAccu(spsByte, 0x0F);
  // The BYTE 0x0F is negated into the WORD operand as 0xFFF0, while the accumulator keeps 0x0F.
  EXPECT_EQ(m.Run("STN_", w), "");
  EXPECT_EQ(w->GetWord(), 0xFFF0);
  EXPECT_EQ(m.Alu.Accu().GetByte(), 0x0F);
  EXPECT_EQ(m.Run("LDN_", MakeValue(spsInt, 0)), "");
  // LDN_ loads the negation of INT 0, which is −1.
  EXPECT_EQ(m.Alu.Accu().GetInt(), -1);
  // REAL and TIME values are refused for negation; Run reports the failure rather than a value.
  EXPECT_EQ(m.Run("LDN_", MakeValue(spsReal, 0)), "E:E1");
  m.SetAccu(spsTime, 5);
  EXPECT_EQ(m.Run("_NOT"), "E:E1");
}

TEST(PlcInstructions, ConditionalJumpsAndCalls) {
  Machine m;
  m.Blocks.Add(std::make_unique<TSPSTrigger>("R1", TSPSTrigger::kRising));
  m.Blocks.InitAll(0.01);
  m.Blocks.GetItem(0).Param("CLK").SetBool(true);
  auto call = [&](const char* method) {
    TSPS_AWLCmd_G cmd(TSPS_ALU::FindMethod(method), MakeSourceRef(0, 1, 1), nullptr);
    cmd.SetInstanceIndex(0);
    m.Alu.SetProgramCounter(5);
    cmd.Execute(m.Alu);
    return m.Alu.ProgramCounter();
  };
  m.SetAccu(spsReal, 0);  // REAL 0.0 is FALSE
  // REAL 0.0 is false, so CALLC_ skips the call and only advances the counter from 5 to 6.
  EXPECT_EQ(call("CALLC_"), 6);
  EXPECT_FALSE(m.Blocks.GetItem(0).Param("Q").GetBool()) << "not called";
  EXPECT_EQ(call("CALLCN_"), 6);
  // CALLCN_ calls on a false accumulator. The trigger sees CLK rise from its initial state and
  // sets Q.
  EXPECT_TRUE(m.Blocks.GetItem(0).Param("Q").GetBool());
  TSPS_AWLCmd_J jump(TSPS_ALU::FindMethod("JMPCN_"), MakeSourceRef(0, 1, 1), "X");
  jump.SetDistance(-4);
  m.Alu.SetProgramCounter(5);
  jump.Execute(m.Alu);
  // JMPCN_ jumps on the false accumulator: 5 + (−4) = 1.
  EXPECT_EQ(m.Alu.ProgramCounter(), 1);
}

TEST(PlcInstructions, BracketStackLevels) {
  Machine m;
  EXPECT_EQ(m.Alu.Stack().Depth(), 1);
  EXPECT_EQ(m.Alu.Accu().Type(), spsDInt) << "the base level starts as DINT 0";
  auto operand = MakeValue(spsInt, 3);
  // bmul_ opens a new bracket level. The level holds the operand's value and keeps mul_ pending
  // until the bracket closes.
  EXPECT_EQ(m.Run("bmul_", operand), "");
  EXPECT_EQ(m.Alu.Stack().Depth(), 2);
  EXPECT_EQ(m.Alu.Stack().Top().PendingName, "mul_");
  // The accumulator is now the variable of level 1, the level just opened.
  EXPECT_EQ(m.Alu.Stack().IndexOfVar(&m.Alu.Accu()), 1);
  EXPECT_EQ(m.Alu.Accu().GetInt(), 3);
  operand->SetInt(9);
  EXPECT_EQ(m.Alu.Accu().GetInt(), 3) << "the level holds a copy of the operand";
  m.Alu.Reset();
  // Reset drops every opened level and leaves only the base level.
  EXPECT_EQ(m.Alu.Stack().Depth(), 1);
}

TEST(PlcInstructions, MethodTable) {
  // The table holds 124 methods. Only one direction of the BOOL/TIME conversion exists.
  EXPECT_EQ(TSPS_ALU::Methods().size(), 69u + 55u);
  EXPECT_NE(TSPS_ALU::FindMethod("Badd_"), nullptr);
  EXPECT_EQ(TSPS_ALU::FindMethod("BOOL_TO_TIME"), nullptr);
  EXPECT_NE(TSPS_ALU::FindMethod("TIME_TO_BOOL"), nullptr);
}

}  // namespace
}  // namespace velix::plc::test
