// What a successful compile leaves in the PLC: symbols with their values, instances, the
// compiled instructions with their operands, labels and resolved jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plc/compiler/Compile.h"
#include "plc/compiler/DeclParser.h"
#include "plc/engine/RelvoClass.h"

namespace velix::plc {
namespace {

struct Compiled {
  TRelvo_Class plc{20, 20, 20};
  CompileResult result;
  explicit Compiled(const std::string& source) { result = CompileEditorText(plc, source); }
  std::string Value(const std::string& name) {
    auto v = plc.AllSymbols().FindVar(name);
    return v ? v->TypeAndValueText(10) : "<none>";
  }
  std::string Operand(int index) {
    const TSPSVar* v = plc.ProgramCode().GetCommand(index).GetOperand();
    return v ? v->TypeAndValueText(10) : "<none>";
  }
};

// A literal below the smallest single reads as zero with its sign kept, and one in subnormal range
// survives. Only a literal above the largest single fails, with 1007.
TEST(Compiler, RealLiteralsBelowTheSmallestRealBecomeZeroAndOnlyOverflowIsOutOfRange) {
  const struct {
    const char* Literal;
    bool Compiled;
    float Value;
  } cases[] = {
      {"1.0E-50", true, 0.0f},          // below every single: read as 0
      {"-1.0E-50", true, -0.0f},
      {"1.0E-5000", true, 0.0f},        // below even the widest real
      {"1.0E-40", true, 1.0E-40f},      // a subnormal single
      {"1.0E38", true, 1.0E38f},
      {"1.0E39", false, 0.0f},          // overflow: 1007
      {"1.0E5000", false, 0.0f},
  };
  for (const auto& c : cases) {
    Compiled k(std::string("VAR x : REAL := ") + c.Literal + "; END_VAR\nLD x\n");
    EXPECT_EQ(k.result.compiled, c.Compiled) << c.Literal;
    if (!c.Compiled) {
      ASSERT_FALSE(k.result.messages.empty()) << c.Literal;
      EXPECT_NE(k.result.messages[0].text.find("1007"), std::string::npos) << c.Literal;
      continue;
    }
    EXPECT_TRUE(k.result.messages.empty()) << c.Literal;
    auto x = k.plc.AllSymbols().FindVar("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetReal(), c.Value) << c.Literal;
    // -0.0f equals 0.0f, so the sign is checked on its own.
    EXPECT_EQ(std::signbit(x->GetReal()), std::signbit(c.Value)) << c.Literal;
  }
  // The same reading in the body's literals.
  Compiled body("VAR x : REAL; END_VAR\nLD 1.0E-50\nST x\n");
  EXPECT_TRUE(body.result.compiled);
}

TEST(Compiler, InitialValuesTakeTheDeclaredType) {
  // Each initial value takes its variable's type: 5 for BOOL is true, 16#FFFF for INT is the
  // 16-bit pattern read as -1, and 2 for REAL is 2.
  Compiled c(
      "VAR\n"
      "  b : BOOL := 5;\n"
      "  w : INT := 16#FFFF;\n"
      "  y : BYTE := 16#FF;\n"
      "  r : REAL := 2;\n"
      "  t : TIME := 1m_30s;\n"
      "  d : DINT := -2147483647;\n"
      "  u : DWORD := DWORD#16#FFFFFFFF;\n"
      "  n : INT;\n"
      "END_VAR\n"
      "LD b\n");
  ASSERT_TRUE(c.result.compiled) << c.result.messages.at(0).text;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"b", "BOOL := true"}, {"w", "INT := -1"},          {"y", "BYTE := 255"},
      {"r", "REAL := 2"},    {"t", "TIME := 1m_30s"},      {"d", "DINT := -2147483647"},
      {"u", "DWORD := 4294967295"}, {"n", "INT := 0"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(c.Value(name), text) << name;
}

// Based digits go to the number readers as written (only the binary one passes over "_"), a
// duration is read with its sign, and decimal digits are a signed 32-bit number before the sign
// is applied (a DWORD takes every decimal it holds): what those readers refuse is no constant,
// in declarations and in the body alike.
TEST(Compiler, LiteralsTheNumberReadersRefuse) {
  struct Case {
    const char* source;
    const char* message;  // first message; null: compiled
    const char* value;    // x's value when compiled
  };
  const char* const unreadable = "[Fehler: 1001] Lexikalische Konstante kann nicht interpretiert werden!";
  // -2147483648 fails because 2147483648 already exceeds 2147483647 before the sign is applied,
  // while -2147483647 fits. 2147483648ms fails on the same bound in milliseconds. A DWORD takes
  // 3000000000 but not 4294967296 or a negative value. In the body no declared DWORD widens the
  // reading, so 4294967295 is refused there.
  const Case cases[] = {
      {"VAR x : BYTE := 16#F_F; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : WORD := 8#7_7; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : BYTE := 2#1111_0000; END_VAR\nLD x\n", nullptr, "BYTE := 240"},
      {"VAR x : TIME := -5s; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : TIME := +5s; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : TIME := 5s; END_VAR\nLD x\n", nullptr, "TIME := 5s"},
      {"VAR x : TIME := 2147483648ms; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : DINT := -2147483648; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : DINT := 2147483648; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : DWORD := 3000000000; END_VAR\nLD x\n", nullptr, "DWORD := 3000000000"},
      {"VAR x : DWORD := 4294967296; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : DWORD := -3000000000; END_VAR\nLD x\n", unreadable, nullptr},
      {"VAR x : DINT := -2147483647; END_VAR\nLD x\n", nullptr, "DINT := -2147483647"},
      {"VAR x : DINT := 2147483647; END_VAR\nLD x\n", nullptr, "DINT := 2147483647"},
      {"VAR x : INT; END_VAR\nLD 16#F_F\nST x\n", unreadable, nullptr},
      {"VAR x : TIME; END_VAR\nLD -5s\nST x\n", unreadable, nullptr},
      {"VAR x : DWORD; END_VAR\nLD 4294967295\nST x\n", unreadable, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Compiled compiled(c.source);
    // A null message means the case must compile and x must hold value.
    if (c.message == nullptr) {
      ASSERT_TRUE(compiled.result.compiled) << compiled.result.messages.at(0).text;
      EXPECT_EQ(compiled.Value("x"), c.value);
      continue;
    }
    EXPECT_FALSE(compiled.result.compiled);
    EXPECT_EQ(compiled.result.messages.empty() ? std::string("<none>") : compiled.result.messages[0].text, c.message);
  }
}

// Lines count from 1 here. The inputs keep their declared order, so index 1 is i2, and the symbol
// lookup ignores case.
TEST(Compiler, SymbolsCarryStorageKindConstantFlagAndDeclarationPosition) {
  Compiled c(
      "PROGRAM p\n"
      "VAR_INPUT i1, i2 : BOOL; END_VAR\n"
      "VAR_OUTPUT o : INT; END_VAR\n"
      "VAR CONSTANT k : INT := 7; END_VAR\n"
      "LD k\nST o\n");
  ASSERT_TRUE(c.result.compiled);
  EXPECT_EQ(c.plc.InputCount(), 2);
  EXPECT_EQ(c.plc.GetInputName(1), "i2");
  EXPECT_EQ(c.plc.GetOutputName(0), "o");
  EXPECT_TRUE(c.plc.AllSymbols().FindSymbol("K")->IsConstant());
  const TSourceRefPtr& pos = c.plc.AllSymbols().FindSymbol("i2")->SourceRef();
  ASSERT_TRUE(pos);
  EXPECT_EQ(pos->Line, 2);
  EXPECT_EQ(pos->Column, 16);
}

TEST(Compiler, InstancesPublishTheirParametersAndCalCarriesTheInstanceIndex) {
  // a is the first instance and T1 the second, so CAL T1 carries index 1 and no operand; t1.in is
  // found without regard to case.
  Compiled c(
      "VAR a : CTU; T1 : TON; END_VAR\n"
      "LD TRUE\nST t1.in\nCAL T1\nLD T1.Q\n");
  ASSERT_TRUE(c.result.compiled);
  for (const char* p : {"T1.IN", "T1.PT", "T1.ET", "T1.Q", "a.CU", "a.QU"})
    EXPECT_GE(c.plc.AllSymbols().IndexOf(p), 0) << p;
  const auto* cal = dynamic_cast<const TSPS_AWLCmd_G*>(&c.plc.ProgramCode().GetCommand(2));
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->InstanceIndex(), 1);
  EXPECT_EQ(cal->GetOperand(), nullptr);
  // ST t1.in writes the instance's own parameter
  EXPECT_EQ(c.plc.ProgramCode().GetCommand(1).GetOperand(), c.plc.AllSymbols().FindVar("T1.IN").get());
}

TEST(Compiler, LiteralsAndMarkerAddressesBecomeOperandViews) {
  // Commands 0 to 7 are LD, ADD, ST %MW2, LD 2.5, ST %MX3.1, LD TIME#1s, LD TRUE and ST %MX3.1.
  Compiled c("LD 16#FFFF\nADD BYTE#7\nST %MW2\nLD 2.5\nST %MX3.1\nLD TIME#1s\nLD TRUE\nST %MX3.1\n");
  ASSERT_TRUE(c.result.compiled) << c.result.messages.at(0).text;
  EXPECT_EQ(c.Operand(0), "INT := -1");
  EXPECT_EQ(c.Operand(1), "BYTE := 7");
  EXPECT_EQ(c.Operand(3), "REAL := 2.5");
  EXPECT_EQ(c.Operand(5), "TIME := 1s");
  // literals are packed one after the other in the literal area
  EXPECT_EQ(c.plc.ProgramCode().GetCommand(1).GetOperand()->ByteOffset(), 2);
  EXPECT_EQ(c.plc.ProgramCode().GetCommand(3).GetOperand()->ByteOffset(), 3);
  // a marker address is entered in the symbol table once; every use has its own view
  EXPECT_GE(c.plc.AllSymbols().IndexOf("%MX3.1"), 0);
  const TSPSVar* first = c.plc.ProgramCode().GetCommand(4).GetOperand();
  const TSPSVar* second = c.plc.ProgramCode().GetCommand(7).GetOperand();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Addr(), second->Addr());
  EXPECT_EQ(first->GetBitIndex(), 1);
}

TEST(Compiler, LabelsAndJumpsResolveWithoutRegardToCase) {
  // Commands are LD TRUE (0), JMPC (1), JMP (2), RET (3) and NOT (4).
  Compiled c(
      "Start:\n"
      "    LD TRUE\n"
      "    JMPC Ende\n"
      "    JMP start\n"
      "ENDE: RET\n"
      "    NOT\n");
  ASSERT_TRUE(c.result.compiled);
  const TSPS_ComputedAWL& p = c.plc.ProgramCode();
  EXPECT_EQ(p.LabelTable().GetLineOf("START"), 0);
  // sorted without regard to case, each name kept as written
  EXPECT_EQ(p.LabelTable().Names(), (std::vector<std::string>{"ENDE", "Start"}));
  // JMPC to ENDE goes from 1 to 3, which is +2, and JMP start goes from 2 to 0, which is -2.
  EXPECT_EQ(p.GetCommand(1).JumpDistance(), 2);
  EXPECT_EQ(p.GetCommand(2).JumpDistance(), -2);
  EXPECT_EQ(p.GetCommand(3).JumpDistance(), 2);  // RET: to the end of the program
  EXPECT_EQ(p.IndexOfLine(5), 3);
  EXPECT_EQ(p.IndexOfLine(1), -1);
}

TEST(Compiler, ErrorsDoNotStopTheParseAndEveryFaultyStatementIsLeftOut) {
  // LD x, FOO and ST 1 each give a message and are dropped, while parsing goes on to the end.
  Compiled c("LD x\nLD 1\nFOO\nST 1\nNOT\n");
  EXPECT_FALSE(c.result.compiled);
  EXPECT_EQ(c.result.messages.size(), 3u);
  EXPECT_EQ(c.plc.ProgramCode().Count(), 2);  // LD 1 and NOT
}

TEST(Compiler, MissingEndVarLeavesTheBodyUnparsed) {
  // Without END_VAR the second block never ends, so the parse never reaches the body and no
  // instruction is kept.
  Compiled c("VAR a : BOOL; END_VAR\nVAR b : INT;\nLD a\n");
  EXPECT_FALSE(c.result.compiled);
  EXPECT_EQ(c.plc.ProgramCode().Count(), 0);
}

TEST(Compiler, TheLiteralAreaIsNeverOverrun) {
  std::string source;
  // 2560 INT literals fill the 5120 bytes exactly, so the 2561st, which needs 2 more, is refused
  // on its own line with one message.
  for (int i = 0; i < 2561; ++i) source += "LD 1\n";  // 2 bytes each; the area holds 5120
  Compiled c(source);
  EXPECT_FALSE(c.result.compiled);
  ASSERT_EQ(c.result.messages.size(), 1u);
  EXPECT_EQ(c.result.messages[0].line, 2561);
  EXPECT_EQ(c.result.messages[0].text, "[Fehler: 1030] Der Speicher für Konstanten reicht nicht aus (hier: 1)!");
}

TEST(Compiler, RecompilingReplacesEverything) {
  TRelvo_Class plc(20, 20, 20);
  // The second compile fails on the undeclared x, its only message, yet it still drops the TON
  // instance left by the first compile.
  ASSERT_TRUE(CompileEditorText(plc, "VAR a : TON; x : INT; END_VAR\nLD x\n").compiled);
  const CompileResult r = CompileEditorText(plc, "VAR y : INT; END_VAR\nLD y\nLD x\n");
  EXPECT_FALSE(r.compiled);
  EXPECT_EQ(plc.FunctionBlocks().Count(), 0);
  EXPECT_EQ(plc.Log().Count(), 1);
  // An empty text replaces it all by an empty program, which fails nothing and so is compiled.
  EXPECT_TRUE(CompileEditorText(plc, "").messages.empty());
  EXPECT_TRUE(plc.IsCompiled());
  EXPECT_EQ(plc.ProgramCode().Count(), 0);
  EXPECT_EQ(plc.AllSymbols().FindVar("y"), nullptr);
}

}  // namespace
}  // namespace velix::plc

namespace velix::plc {
namespace {

// "Wert ändern" offers the value as the watch window shows it, in the entry's base: OK without a
// change must take that text back and leave the value as it was. The dialog reads the text as
// a whole (nothing may follow the literal), and so does this test.
TEST(Compiler, ValueDialogTakesBackTheTextItOffers) {
  std::vector<std::unique_ptr<TSPSVar>> values;
  auto add = [&](uint8_t type, auto set) {
    values.push_back(std::make_unique<TSPSVar>(type));
    set(*values.back());
  };
  add(spsByte, [](TSPSVar& v) { v.SetByte(200); });
  add(spsWord, [](TSPSVar& v) { v.SetWord(65535); });
  add(spsInt, [](TSPSVar& v) { v.SetInt(-5); });
  add(spsDInt, [](TSPSVar& v) { v.SetDInt(-100000); });
  // Edge values: the largest DINT, DWORDs on both sides of 2147483648 and the largest DWORD.
  add(spsDInt, [](TSPSVar& v) { v.SetDInt(2147483647); });
  for (uint32_t d : {0u, 2147483647u, 2147483648u, 4000000000u, 4294967295u})
    add(spsDWord, [d](TSPSVar& v) { v.SetDWord(d); });
  add(spsReal, [](TSPSVar& v) { v.SetReal(-1.0E20f); });
  add(spsTime, [](TSPSVar& v) { v.SetTime(93784005); });
  for (auto& held : values) {
    TSPSVar& value = *held;
    for (int radix : {2, 8, 10, 16}) {
      const std::string shown = value.ValueToText(radix);
      SCOPED_TRACE(value.GetTypeName() + " " + shown);
      const std::string before = value.TypeAndValueText(10);
      TParser parser;
      std::vector<std::string> messages;
      parser.SetOnError([&](const void*, const std::string& t, SourcePos) { messages.push_back(t); });
      // Each radix text the watch window shows must read back without a message and leave the
      // base-10 text unchanged.
      EXPECT_TRUE(parser.ParseValueInto(shown, value, true));
      EXPECT_TRUE(messages.empty()) << messages.front();
      EXPECT_EQ(value.TypeAndValueText(10), before);
    }
  }
}

TEST(Compiler, ValueDialogReadsOneLiteralOfTheValuesType) {
  struct Case {
    uint8_t type;
    const char* text;
    bool ok;
    const char* value;
  };
  // Without the whole-text flag, the trailing word after TRUE does not fail the read. A failed
  // read reports a message.
  const std::vector<Case> cases = {
      {spsInt, "16#FFFF", true, "INT := -1"},   {spsReal, "5", true, "REAL := 5"},
      {spsTime, "2s", true, "TIME := 2s"},      {spsBool, "TRUE rest", true, "BOOL := true"},
      {spsInt, "1.5", false, "INT := 0"},       {spsByte, "x", false, "BYTE := 0"},
  };
  for (const Case& c : cases) {
    // A fresh value starts at 0, and a failed read leaves it there.
    TSPSVar value(c.type);
    TParser parser;
    std::vector<std::string> messages;
    parser.SetOnError([&](const void*, const std::string& t, SourcePos) { messages.push_back(t); });
    EXPECT_EQ(parser.ParseValueInto(c.text, value), c.ok) << c.text;
    EXPECT_EQ(messages.empty(), c.ok) << c.text;
    EXPECT_EQ(value.TypeAndValueText(10), c.value) << c.text;
  }
}

TEST(Compiler, BreakpointsAreRevalidatedAfterACompile) {
  TRelvo_Class plc(20, 20, 20);
  plc.AddBreakpoint(2);
  plc.AddBreakpoint(9);
  ASSERT_TRUE(CompileEditorText(plc, "LD 1\n\nST %MW0\n").compiled);
  EXPECT_EQ(plc.Breakpoints().Count(), 1);
  EXPECT_FALSE(plc.Breakpoints().GetItem(0).IsValid());
}

}  // namespace
}  // namespace velix::plc

namespace velix::plc {
namespace {

TEST(Compiler, TheInstructionTableBindsEveryLineToAMachineOperation) {
  std::vector<std::string> log;
  TSPS_Command_List table(
      [](std::string_view name) {
        const TAluMethod* m = TSPS_ALU::FindMethod(name);
        return m == nullptr ? -1 : static_cast<int>(m - TSPS_ALU::Methods().data());
      },
      [&](const std::string& text, SourcePos) { log.push_back(text); });
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(table.Count(), 125u);
  EXPECT_EQ(PlcCommandList().Count(), 125u);
  // The bracketed form of ADD is bound to the b-prefixed operation.
  EXPECT_EQ(PlcCommandList().FindMnemonicOfMethod("badd_"), "ADD(");
  EXPECT_EQ(PlcCommandList().FindMnemonicOfMethod("CALLFCT"), "");
}

TEST(Compiler, CompletionWindowLimitsTheBodyButNotTheDeclarations) {
  std::string source = "VAR a : INT; a : INT; END_VAR\r\nBAR\r\n";  // lines 1 and 2
  for (int line = 3; line <= 301; ++line) source += "LD a\r\n";
  source += "  FOO\r\n";                                           // line 302
  TRelvo_Class plc(20, 20, 20);
  plc.BeginCompile();
  TParser parser;
  std::vector<std::string> got;
  parser.SetOnError([&](const void*, const std::string& t, SourcePos p) {
    got.push_back(std::to_string(p.line) + ":" + std::to_string(p.column) + " " + t);
  });
  parser.CompletionLine = 300;
  parser.Parse(0, source, plc, PlcCommandList());
  EXPECT_EQ(got, (std::vector<std::string>{"1:15 [Fehler: 1016] Der Bezeichner \"a\" ist bereits definiert!",
                                           "302:4 [Fehler: 1002] Unbekannter Operator \"FOO\"!"}));
}

TEST(Compiler, InstructionNamesIgnoreCaseAndOperandKindsAreChecked) {
  TRelvo_Class plc(20, 20, 20);
  // Lower- and mixed-case mnemonics compile, and JMP may name a label defined later; the text
  // yields five instructions.
  EXPECT_TRUE(CompileEditorText(plc, "VAR b : BYTE; END_VAR\nld b\nShL BYTE#2\nand 16#0F\nJmp anywhere\nanywhere: ret\n").compiled);
  EXPECT_EQ(plc.ProgramCode().Count(), 5);
}

}  // namespace
}  // namespace velix::plc
