// The machine against the tables of tools/plc_reference.py, an independent model of the IEC
// operators with this PLC's deviations applied explicitly.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "PlcTestSupport.h"

namespace velix::plc::test {
namespace {

// Tables are looked up under the test data folder that the build passes in as VELIX_TEST_DATA.
std::string DataPath(const char* name) { return std::string(VELIX_TEST_DATA) + "/" + name; }

// Maps each table operator to the name the ALU registers its method under. Operators not listed,
// such as X_TO_Y conversions, are used as they are.
const std::map<std::string, std::string> kMethodOf = {
    {"ADD", "add_"},   {"SUB", "sub_"},     {"MUL", "mul_"},      {"DIV", "div_"},    {"MOD", "mod_"},
    {"AND", "AND_"},   {"OR", "OR_"},       {"XOR", "XOR_"},      {"ANDN", "ANDN_"},  {"ORN", "ORN_"},
    {"XORN", "XORN_"}, {"LT", "LOWT_"},     {"LE", "LOWEQ_"},     {"EQ", "EQUAL_"},   {"NE", "NEQUAL_"},
    {"GE", "GREATEQ_"}, {"GT", "GREATT_"},  {"NEG", "_neg"},      {"ABS", "_abs"},    {"SQRT", "_sqrt"},
    {"LN", "_ln"},     {"LOG", "_log"},     {"EXP", "_exp"},      {"SIN", "_sin"},    {"COS", "_cos"},
    {"TAN", "_tan"},   {"ASIN", "_asin"},   {"ACOS", "_acos"},    {"ATAN", "_atan"},  {"SHL", "SHL_"},
    {"SHR", "SHR_"},   {"ROL", "ROL_"},     {"ROR", "ROR_"}};

std::string MethodFor(const std::string& op) {
  auto it = kMethodOf.find(op);
  return it == kMethodOf.end() ? op : it->second;  // X_TO_Y keep their names
}

// A row holds the source type, the raw value in hex, the target type and a separator token, then "
// wrapped | checked". The leading blank of rest is why substr starts at 1. Each mode gets a fresh
// value, so the wrapping conversion cannot change the input of the checked one. The count check
// guards against a table that parses to only a few rows.
TEST(PlcReferenceTables, ConversionsWrappingAndChecked) {
  std::ifstream in(DataPath("plc_convert.txt"));
  ASSERT_TRUE(in) << "missing table";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string srcType, target, bar;
    uint32_t raw;
    ls >> srcType >> std::hex >> raw >> std::dec >> target >> bar;
    std::string rest;
    std::getline(ls, rest);
    const std::string wrapped = rest.substr(1, rest.find(" | ") - 1);
    const std::string checked = rest.substr(rest.find(" | ") + 3);
    for (int mode = 0; mode < 2; ++mode) {
      auto v = MakeValue(srcType, raw);
      const std::string err = ErrorKindOf([&] { v->ConvertTo(mode == 1, TypeCodeOf(target)); });
      const std::string got = err.empty() ? Describe(*v) : err;
      EXPECT_EQ(got, mode ? checked : wrapped) << line << (mode ? " (checked)" : " (wrapping)");
      if (!err.empty()) {
        EXPECT_EQ(v->Type(), TypeCodeOf(srcType)) << "a refused conversion keeps the type";
      }
    }
    ++rows;
  }
  EXPECT_GT(rows, 250);
}

// A row holds the operator, the overflow-check flag, the accumulator type and raw hex. Then comes
// either "->" directly, for no operand, or the operand type and raw hex followed by "->". The
// expected text is the rest. A fresh Machine per row keeps results and the program counter from
// leaking between rows.
TEST(PlcReferenceTables, AccumulatorInstructionsOverAllTypePairs) {
  std::ifstream in(DataPath("plc_alu.txt"));
  ASSERT_TRUE(in) << "missing table";
  std::string line;
  int rows = 0, failures = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string op, accType, tok;
    int check;
    uint32_t accRaw;
    ls >> op >> check >> accType >> std::hex >> accRaw >> std::dec >> tok;
    TSPSVarPtr operand;
    if (tok != "->") {
      uint32_t opRaw;
      ls >> std::hex >> opRaw >> std::dec;
      operand = MakeValue(tok, opRaw);
      ls >> tok;
    }
    std::string expected;
    std::getline(ls, expected);
    expected = expected.substr(1);
    Machine m;
    m.Alu.SetOverflowCheck(check == 1);
    m.SetAccu(TypeCodeOf(accType), accRaw);
    const uint32_t before = operand ? operand->GetDWord() : 0;
    // Rows without an operand still pass a BYTE 0 operand.
    const std::string err = m.Run(MethodFor(op), operand ? operand : MakeValue(spsByte, 0));
    const std::string got = err.empty() ? Describe(m.Alu.Accu()) : err;
    // Only the first 20 mismatches are reported so one broken operator cannot flood the output.
    // The final check on failures still fails the test for every mismatch.
    if (got != expected && ++failures <= 20) ADD_FAILURE() << line << "\n   machine gave " << got;
    EXPECT_EQ(m.Alu.ProgramCounter(), err.empty() ? 1 : 0)
        << "one step on success, the counter stays on a failing instruction: " << line;
    if (operand) {
      EXPECT_EQ(operand->GetDWord(), before) << "the operand is never changed: " << line;
    }
    ++rows;
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(rows, 30000);
}

}  // namespace
}  // namespace velix::plc::test
