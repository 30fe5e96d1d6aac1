/*
 * Implements the formula blocks and the tables of standard functions. TFormulaBlock compiles its
 * formula at run start and evaluates it each step by copying the inputs into the fixed Values
 * array and handing them to EvaluateOrAsk. The FKT1 and FKT2 blocks either evaluate that formula
 * (type 8) or ask their subclass for a standard value through the free functions Fct1Value and
 * Fct2Value; Fct1Name and Fct2Name supply the names used in documentation. An FKT1 or FKT2 record
 * is the base record plus a type line and a formula line; an FKTN record is the base record plus a
 * formula line.
 */
#include "blocks/static_logic/Functions.h"

#include <cmath>
#include <span>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaFunctions.h"
#include "foundation/MathHelpers.h"
#include "foundation/RtfPieces.h"
#include "foundation/StringLibrary.h"
#include "platform/rtl/TextFile.h"

namespace velix::blocks {

namespace {

constexpr long double kHalfPi = kFormulaPi / 2;

// 255 characters as the file holds them; in memory a character may take more than one byte.
std::string ReadFormulaLine(rtl::TTextReader& file) { return CutToCharacters(file.ReadLn(), kMaxFormulaChars); }

int ReadType(rtl::TTextReader& file) {
  int type = 0;
  file.ReadLn(type);
  return type;
}

}  // namespace

// ---- common formula part -----------------------------------------------------------------------

TFormulaBlock::TFormulaBlock(TMainForm* owner, const char* typeName, int32_t typeId, int inputs,
                             int x, int y, bool passive, int32_t parentIndex)
    : TBlock(owner, typeName, typeId, inputs, 1, x, y, 72, 52, passive, parentIndex) {}

// Passes the first n variable names, so n must not exceed VarNames; FKT1 holds 1 name, FKT2 holds
// 2 and FKTN holds 50.
bool TFormulaBlock::CompileWithMessage(const std::string& text, TFormulaCode& code, int count) const {
  const int n = count < 0 ? VariableCount() : count;
  return CompileFormula(text, code, std::span(VarNames.data(), n), NameLength());
}

void TFormulaBlock::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
}

void TFormulaBlock::InitSimulation() {
  // A formula that does not compile is reported here and the run still starts: every
  // evaluation of it fails with the same error and asks whether to end the run.
  if (UsesFormula()) CompileWithMessage(Formula, Code);
  // Evaluates once at time 0, so output 1 already matches the start inputs before the first real
  // step.
  Simulate(0, 0);
}

// Inputs 1..n go into Values, with 0 for unwired ones; n is bounded by the 50 slots of Values.
void TFormulaBlock::EvaluateFormulaStep() {
  const int n = VariableCount();
  for (int i = 1; i <= n; ++i) Values[i - 1] = GetInputValue(i, 0);
  long double y = 0;
  EvaluateOrAsk(*this, Code, std::span<const long double>(Values.data(), n), y);
  Outputs[1] = y;
}

// ---- standard functions ------------------------------------------------------------------------

bool Fct1Value(uint8_t type, long double x, long double& y) {
  switch (type) {
    case 0: y = std::sin(x); return true;
    case 1: y = std::cos(x); return true;
    // Near a pole, where |cos x| ≤ 1e-10 (for example x = π/2), tan returns the large positive
    // value 1.7e38 on both sides of the pole instead of dividing.
    case 2: y = std::fabs(std::cos(x)) <= 1e-10L ? 1.7e38L : std::sin(x) / std::cos(x); return true;
    case 3: y = Checked(std::exp(x)); return true;
    // ln and sqrt give 0 for inputs outside their domain (x ≤ 0, x < 0). Type 8 is missing from
    // this switch because the caller evaluates the formula for it.
    case 4: y = x > 0 ? std::log(x) : 0; return true;
    case 5: y = Checked(x * x); return true;
    case 6: y = Checked(x * x * x); return true;
    case 7: y = x > 0 ? std::sqrt(x) : 0; return true;
    case 9: y = std::fabs(x); return true;
    default: return false;
  }
}

bool Fct2Value(uint8_t type, long double x, long double v, long double& y) {
  switch (type) {
    case 0: y = Checked(x + v); return true;
    case 1: y = Checked(x - v); return true;
    case 2: y = Checked(x * v); return true;
    // A divisor with |v| ≤ 1e-20 multiplies by 1e20 instead; for example, x = 3 and v = 0 give
    // 3e20.
    case 3: y = Checked(std::fabs(v) <= 1e-20L ? x * 1e20L : x / v); return true;
    case 4: y = Checked(RealPower(x, v)); return true;
    case 5: {
      // The power cannot be formed for y = 0, for a 1/y beyond the number range (a subnormal y)
      // or when the power itself leaves the range.
      const long double r = v != 0 ? 1 / v : 0;
      // For x = 8 and v = 3, r = 1/3 and the result is the cube root of 8. For v = 0, the result
      // is 1e20 when x > 0, and -1e20 otherwise, including x = 0.
      const bool formed = v != 0 && std::isfinite(r);
      const long double p = formed ? RealPower(x, r) : 0;
      y = formed && std::isfinite(p) ? p : (x > 0 ? 1e20L : -1e20L);
      return true;
    }
    case 6: y = Checked(std::sqrt(v * v + x * x)); return true;
    // Computes atan(v / x). When x = 0, the sign of v chooses ±π/2, and v = 0 gives -π/2; a
    // quotient that overflows to infinity is mapped the same way by its sign.
    case 7: {
      if (x == 0) {
        y = v > 0 ? kHalfPi : -kHalfPi;
      } else {
        const long double q = v / x;
        y = std::isfinite(q) ? std::atan(q) : (q > 0 ? kHalfPi : -kHalfPi);
      }
      return true;
    }
    case 9: y = x > v ? x : v; return true;
    case 10: y = x < v ? x : v; return true;
    default: return false;
  }
}

// Index 8 is the formula type and has an empty name; types beyond the table also give an empty
// string.
const char* Fct1Name(uint8_t type) {
  static const char* const kNames[] = {"sin", "cos", "tan",   "exp", "ln",
                                       "x*x", "x*x*x", "sqrt", "",    "abs"};
  return type < 10 ? kNames[type] : "";
}

const char* Fct2Name(uint8_t type) {
  static const char* const kNames[] = {"x+y",         "x-y",         "x*y", "x/y",
                                       "x^y",         "x^(1/y)",     "sqrt(xx+yy)",
                                       "arctan(x/y)", "",            "max(x,y)", "min(x,y)"};
  return type < 11 ? kNames[type] : "";
}

// ---- FKT1 and FKT2 --------------------------------------------------------------------------------

void TFunctionChoiceBlock::WriteToFile(rtl::TTextWriter& file) {
  // The formula line is written even when a standard type is chosen, so the text survives
  // switching the type back to the formula.
  TBlock::WriteToFile(file);
  file.WriteLn(static_cast<int>(FunctionType));
  file.WriteLn(Formula);
}

void TFunctionChoiceBlock::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // Only the low byte of the stored number is kept as the type.
  FunctionType = static_cast<uint8_t>(ReadType(file) & 0xFF);
  Formula = ReadFormulaLine(file);
}

void TFunctionChoiceBlock::WriteParToDocFile(rtl::TTextWriter& file) {
  file.Write(RtfText("Funktionstyp: ") +
             RtfEscape(FunctionType == kFormulaType ? Formula : std::string(FunctionName(FunctionType))));
}

void TFunctionChoiceBlock::Simulate(long double, long double) {
  // A type outside the table makes StandardValue return false, and output 1 then keeps its
  // previous value.
  if (FunctionType == kFormulaType) return EvaluateFormulaStep();
  long double y = 0;
  if (StandardValue(FunctionType, y)) Outputs[1] = y;
}

TFct1::TFct1(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TFunctionChoiceBlock(owner, "FKT1", kTypeId, 1, x, y, passive, parentIndex) {
  Formula = "1";
  VarNames = {"x"};
}

const char* TFct1::FunctionName(uint8_t type) const { return Fct1Name(type); }

bool TFct1::StandardValue(uint8_t type, long double& y) const { return Fct1Value(type, GetInputValue(1, 0), y); }

TFct2::TFct2(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TFunctionChoiceBlock(owner, "FKT2", kTypeId, 2, x, y, passive, parentIndex) {
  Formula = "x+y";
  VarNames = {"x", "y"};
}

const char* TFct2::FunctionName(uint8_t type) const { return Fct2Name(type); }

bool TFct2::StandardValue(uint8_t type, long double& y) const {
  return Fct2Value(type, GetInputValue(1, 0), GetInputValue(2, 0), y);
}

// ---- FKTN ----------------------------------------------------------------------------------------

TFctn::TFctn(TMainForm* owner, int x, int y, bool passive, int32_t parentIndex)
    : TFormulaBlock(owner, "FKTN", kTypeId, 2, x, y, passive, parentIndex) {
  Formula = "x1+x2";
  // All 50 names x1..x50 are created once; VariableCount, the input count, decides how many the
  // compiler sees.
  for (int i = 1; i <= kMaxVariables; ++i) VarNames.push_back("x" + std::to_string(i));
}

void TFctn::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.WriteLn(Formula);
}

void TFctn::ReadFromFile(rtl::TTextReader& file) {
  // The base record bounds the input count to the 50 variable names; a count of 0 evaluates a
  // formula without variables.
  TBlock::ReadFromFile(file);
  Formula = ReadFormulaLine(file);
}

void TFctn::WriteParToDocFile(rtl::TTextWriter& file) {
  // The input count is documented before the formula because the formula's variables refer to it.
  file.Write(RtfText("Eingänge: " + std::to_string(NumInputs) + "  Funktion: ") + RtfEscape(Formula));
}

void TFctn::Simulate(long double, long double) { EvaluateFormulaStep(); }

}  // namespace velix::blocks
