/*
 * Checks the instruction table built from description lines, each naming a mnemonic, an access
 * letter and an operation with optional operand types. The table resolves each operation through
 * the lookup it is given. It reports each faulty line through the log sink with its line number
 * and leaves that line out. The tests check the entry count, name order, operand-kind bits, lookup
 * without case, finding a mnemonic from an operation, and prefix listing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plc/compiler/CommandTable.h"

namespace velix::plc {
namespace {

// A stand-in for the accumulator machine's named operations: every operation name the
// description text uses, plus CALLFCT which no line names.
OperationLookup FakeMachine(std::vector<std::string> extra = {}) {
  // Built once and shared by every call. Each call copies it and appends extra, so an operation's
  // index is its place in this list.
  static const std::vector<std::string> base = [] {
    std::vector<std::string> ops = {"ENDOF_B", "_NOT", "LD_", "LDN_", "ST_", "STN_", "STC_", "STCN_",
                                    "JMP_", "JMPC_", "JMPCN_", "JMPL_", "RET_", "RETC_", "RETCN_",
                                    "CALL_", "CALLC_", "CALLCN_", "SHL_", "SHR_", "ROL_", "ROR_", "CALLFCT"};
    for (const char* n : {"AND_", "OR_", "XOR_", "ANDN_", "ORN_", "XORN_"}) {
      ops.push_back(n);
      ops.push_back(std::string("B") + n);
    }
    for (const char* n : {"LOWT_", "LOWEQ_", "EQUAL_", "NEQUAL_", "GREATEQ_", "GREATT_", "add_", "sub_",
                          "mul_", "div_", "mod_"}) {
      ops.push_back(n);
      ops.push_back(std::string("b") + n);
    }
    for (const char* n : {"_neg", "_abs", "_sqrt", "_ln", "_log", "_exp", "_sin", "_cos", "_tan", "_asin",
                          "_acos", "_atan"})
      ops.push_back(n);
    // Every ordered pair of different types: 8 × 7 = 56 conversion names.
    const char* types[] = {"BOOL", "BYTE", "WORD", "DWORD", "INT", "DINT", "REAL", "TIME"};
    for (const char* s : types)
      for (const char* t : types)
        if (std::string(s) != t) ops.push_back(std::string(s) + "_TO_" + t);
    return ops;
  }();
  std::vector<std::string> ops = base;
  ops.insert(ops.end(), extra.begin(), extra.end());
  // Compares letters without case and returns the first match's index, or -1. ops is captured by
  // value, so the lookup outlives this call.
  return [ops](std::string_view name) {
    for (size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].size() == name.size() &&
          std::equal(ops[i].begin(), ops[i].end(), name.begin(),
                     [](char a, char b) { return std::toupper(a) == std::toupper(b); }))
        return static_cast<int>(i);
    }
    return -1;
  };
}

struct Logged {
  std::vector<std::string> texts;
  std::vector<int> lines;
  // Keeps each reported text and line; table messages carry source id -1.
  TableLog sink() {
    return [this](const std::string& t, SourcePos p) {
      texts.push_back(t);
      lines.push_back(p.line);
      EXPECT_EQ(p.sourceId, -1);
    };
  }
};

TEST(CommandTable, TheDescriptionTextBuildsAllEntriesWithoutMessages) {
  Logged log;
  TSPS_Command_List table(FakeMachine(), log.sink());
  EXPECT_TRUE(log.texts.empty());
  // 161 lines give 125 entries and no message, so the other lines add nothing and report nothing.
  EXPECT_EQ(CommandDescriptionText().size(), 161u);
  EXPECT_EQ(table.Count(), 125u);
  const auto names = table.Names();
  EXPECT_EQ(names.front(), ")");
  EXPECT_EQ(names[1], "ABS");
  EXPECT_LT(std::find(names.begin(), names.end(), "AND") - names.begin(),
            std::find(names.begin(), names.end(), "AND(") - names.begin());
  // The machine has BOOL_TO_TIME, but only operations the description names become entries.
  EXPECT_EQ(table.Find("BOOL_TO_TIME"), nullptr);
  EXPECT_NE(table.Find("TIME_TO_BOOL"), nullptr);
}

// The set holds one bit per operand kind, as AcceptsKind(0) shows: AND('s 0x01FF has bit 0 set and
// LT('s 0x01FC does not. Kind 16 lies past every 16-bit set.
TEST(CommandTable, AcceptedOperandKindsPerFamily) {
  TSPS_Command_List table(FakeMachine(), nullptr);
  const std::vector<std::tuple<const char*, Access, std::uint16_t>> cases = {
      {")", Access::General, 0x0001},  {"OR", Access::Read, 0x007E},     {"NOT", Access::None, 0x0001},
      {"XORN(", Access::General, 0x01FF}, {"GE", Access::Read, 0x01FC},  {"GT(", Access::General, 0x01FC},
      {"MOD", Access::Read, 0x01FC},   {"DIV(", Access::General, 0x01FC}, {"ATAN", Access::None, 0x0001},
      {"LD", Access::Read, 0x01FE},    {"LDN", Access::Read, 0x007E},    {"ST", Access::Write, 0x01FE},
      {"STN", Access::Write, 0x007E},  {"S", Access::Write, 0x0002},     {"STCN", Access::Write, 0x0002},
      {"JMPCN", Access::Jump, 0x0200}, {"JMPL", Access::Jump, 0x0001},   {"RETC", Access::Jump, 0x0001},
      {"REAL_TO_INT", Access::None, 0x0001}, {"ROR", Access::Read, 0x0004}, {"CALCN", Access::General, 0x0400},
  };
  for (const auto& [name, access, set] : cases) {
    const TSPS_Command* c = table.Find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->AccessKind(), access) << name;
    EXPECT_EQ(c->GetOperandTypes(), set) << name;
    EXPECT_FALSE(c->AcceptsKind(16)) << name;
  }
  EXPECT_TRUE(table.Find("AND(")->AcceptsKind(0));
  EXPECT_FALSE(table.Find("LT(")->AcceptsKind(0));
  EXPECT_FALSE(table.Find("ADD(")->AcceptsKind(0));
}

TEST(CommandTable, LookupIgnoresCaseAndBlanks) {
  TSPS_Command_List table(FakeMachine(), nullptr);
  const TSPS_Command* c = table.Find("AND");
  EXPECT_EQ(table.Find("and"), c);
  EXPECT_EQ(table.Find("And"), c);
  EXPECT_EQ(table.Find(" AND "), c);
  // S and STC are two names for one operation.
  EXPECT_EQ(table.Find("S")->Operation(), table.Find("STC")->Operation());
  EXPECT_EQ(table.FindMnemonicOfMethod("STC_"), "STC");
  EXPECT_EQ(table.FindMnemonicOfMethod("stcn_"), "STCN");
  EXPECT_EQ(table.FindMnemonicOfMethod("JMPL_"), "JMPL");
  // CALLFCT is a known operation that no line names, so it has no mnemonic.
  EXPECT_EQ(table.FindMnemonicOfMethod("CALLFCT"), "");
  EXPECT_EQ(table.FindMnemonicOfMethod("NOSUCH"), "");
}

TEST(CommandTable, OperandTypesText) {
  TSPS_Command_List table(FakeMachine(), nullptr);
  // Each accepted type name is written after a blank.
  EXPECT_EQ(table.Find("AND")->OperandTypesText(), " BOOL BYTE WORD DWORD INT DINT");
  EXPECT_EQ(table.Find("CAL")->OperandTypesText(), " Funktionsbaustein (Timer, Zähler, ...)");
  EXPECT_EQ(table.Find("JMP")->OperandTypesText(), " Sprungziel (Label)");
  // NOT, ) and JMPL, whose set is 0x0001, list no type.
  for (const char* n : {"NOT", ")", "JMPL", "RET"}) EXPECT_EQ(table.Find(n)->OperandTypesText(), "") << n;
}

TEST(CommandTable, ListCommandsStartingWithIsExactAndInTableOrder) {
  TSPS_Command_List table(FakeMachine(), nullptr);
  std::vector<std::string> out;
  table.ListCommandsStartingWith("JMP", out);
  EXPECT_EQ(out, (std::vector<std::string>{"JMP", "JMPC", "JMPCN", "JMPL"}));
  out.clear();
  table.ListCommandsStartingWith("jmp", out);
  // The prefix is matched with case, so jmp finds nothing.
  EXPECT_TRUE(out.empty());
}

TEST(CommandTable, FaultyDescriptionLinesAreReportedAndLeftOut) {
  Logged log;
  TSPS_Command_List table(FakeMachine(), log.sink(),
                          {"# comment", "", "LD : r : LD_(BOOL)", "XX : q : LD_", "YY : r : NOPE_(INT)",
                           "ZZ : r", "ld : r : LDN_(INT)", "TT : r : ST_(bool|Int;any_time,foo)"});
  // The comment and blank lines pass without a message. XX has an unknown access letter, NOPE_
  // names no operation, ZZ has too few fields, and ld repeats LD without regard to case.
  EXPECT_EQ(log.texts, (std::vector<std::string>{"Kommandobeschreibung \"XX : q : LD_\" falsch!",
                                                 "Kommando \"NOPE_\" existiert nicht!",
                                                 "Kommandobeschreibung \"ZZ : r\" falsch!",
                                                 "Das Kommando \"ld\" wurde schon definiert!"}));
  // Lines count from 0: XX, the fourth line, is reported as 3.
  EXPECT_EQ(log.lines, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(table.Count(), 2u);
  // Type names ignore case and may be split by |, ; or a comma. foo adds no bit and no message,
  // and 0x0122 has bits 1, 5 and 8 set, one for each known name.
  EXPECT_EQ(table.Find("TT")->GetOperandTypes(), 0x0122);
}

}  // namespace
}  // namespace velix::plc
