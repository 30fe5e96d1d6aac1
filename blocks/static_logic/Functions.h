#pragma once
// Function and formula blocks: a standard function or a user formula of one input (FKT1), of
// two inputs (FKT2), and a user formula of n inputs (FKTN). A formula is compiled when the
// dialog is confirmed and again at every run start, where a formula that does not compile is
// reported and its first step asks whether to end the run; each block keeps its own code and
// value slots, so a step allocates nothing.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "blocks/static_logic/StaticSupport.h"
#include "foundation/FormulaCode.h"

namespace velix::blocks {

// The longest formula text, in characters (one byte each in the system file).
inline constexpr size_t kMaxFormulaChars = 255;

// The common part: formula text, code, variable names and the values handed to the evaluator.
class TFormulaBlock : public model::TBlock {
 public:
  static constexpr int kMaxVariables = 50;
  TFormulaBlock(TMainForm* owner, const char* typeName, int32_t typeId, int inputs, int x, int y,
                bool passive, int32_t parentIndex);

  std::string Formula;
  TFormulaCode Code;
  std::vector<std::string> VarNames;

  // Whether the formula is in use (type 8 of FKT1/FKT2, always for FKTN).
  virtual bool UsesFormula() const { return true; }
  // Variables handed to the compiler and their longest name.
  virtual int VariableCount() const { return NumInputs; }
  virtual uint8_t NameLength() const { return 1; }
  // Compiles `text` with the first `count` variables (the block's own count when negative);
  // the parser shows its own message on failure.
  bool CompileWithMessage(const std::string& text, TFormulaCode& code, int count = -1) const;

  void GetParameter() override;
  void InitSimulation() override;

 protected:
  // Evaluates the formula over the first `count` inputs into output 1.
  void EvaluateFormulaStep();
  std::array<long double, kMaxVariables> Values{};
};

// A standard function chosen by FunctionType, or the formula when it is kFormulaType.
class TFunctionChoiceBlock : public TFormulaBlock {
 public:
  static constexpr uint8_t kFormulaType = 8;
  using TFormulaBlock::TFormulaBlock;
  uint8_t FunctionType = 0;
  bool UsesFormula() const override { return FunctionType == kFormulaType; }

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

 protected:
  // The documentation name of a standard function.
  virtual const char* FunctionName(uint8_t type) const = 0;
  // The standard function of the present inputs; false for a type outside the table.
  virtual bool StandardValue(uint8_t type, long double& y) const = 0;
};

// Standard function or formula of x.
class TFct1 : public TFunctionChoiceBlock {
 public:
  static constexpr int32_t kTypeId = 344;
  explicit TFct1(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                 int32_t parentIndex = -1);

 protected:
  const char* FunctionName(uint8_t type) const override;
  bool StandardValue(uint8_t type, long double& y) const override;
};

// Standard operation or formula of x and y.
class TFct2 : public TFunctionChoiceBlock {
 public:
  static constexpr int32_t kTypeId = 345;
  explicit TFct2(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                 int32_t parentIndex = -1);

 protected:
  const char* FunctionName(uint8_t type) const override;
  bool StandardValue(uint8_t type, long double& y) const override;
};

// Formula of x1..xn, n = the input count (1..50).
class TFctn : public TFormulaBlock {
 public:
  static constexpr int32_t kTypeId = 346;
  static constexpr int kMinInputs = 1, kMaxInputs = 50;
  explicit TFctn(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                 int32_t parentIndex = -1);
  uint8_t NameLength() const override { return 3; }

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

// The output of the standard functions (types other than the formula's). False for a type
// outside the table: the output then keeps its value.
bool Fct1Value(uint8_t type, long double x, long double& y);
bool Fct2Value(uint8_t type, long double x, long double yIn, long double& y);
// Documentation names; the formula's type documents the formula text itself.
const char* Fct1Name(uint8_t type);
const char* Fct2Name(uint8_t type);

}  // namespace velix::blocks
