// The formula compiler and evaluator on arbitrary text: the first line is the formula, the byte
// after it chooses the input count of the n-input formula block and the order of the ODE block,
// the bytes after that give the variables' values. A formula that compiles is evaluated and its
// C text made; then it is used where a user types formulas: in each formula block whose
// variables it names (the function blocks of one, two and n inputs, the generator's formula of
// t, the ODE block's equation and output). Each such block's record is written and read back to
// the same formula and record, then the system runs a few steps with each method (a NaN or an
// infinite result is a value) and its C code is generated in floating and in fixed point.
#include <cstring>
#include <string>
#include <vector>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/static_logic/Functions.h"
#include "foundation/CNames.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaEval.h"
#include "tests/fuzz/SystemUse.h"
#include "tests/sources_dynamic/RunFixture.h"

namespace {

using namespace velix;

bool Compiles(std::string_view formula, const std::vector<std::string>& names, uint8_t nameLen) {
  TFormulaCode code;
  return TranslateFormula(formula, code, names, nameLen) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const std::size_t end = text.find('\n');
  const std::string formula(text.substr(0, end));
  uint8_t shape = 0;
  std::vector<long double> values(6, 0.5L);
  if (end != std::string_view::npos && end + 1 < text.size()) {
    shape = static_cast<uint8_t>(text[end + 1]);
    const std::string_view rest = text.substr(end + 2);
    for (std::size_t i = 0; i < values.size() && (i + 1) * sizeof(double) <= rest.size(); ++i) {
      double v;
      std::memcpy(&v, rest.data() + i * sizeof(double), sizeof v);
      values[i] = v;
    }
  }

  static const std::vector<std::string> names{"x1", "x2", "x3", "u1", "u2", "t"};
  TFormulaCode code;
  if (TranslateFormula(formula, code, names, 3) == 0) {
    long double result = 0;
    EvaluateFormulaCode(code, values, result);
  }
  (void)FormulaToCExpression(formula);

  fuzz::TQuietForm quiet;
  TMainForm& form = quiet.Form;
  form.FileVersion = shell::VersionToBuildNumber(shell::kProgramFileVersion);  // records as written now
  // Three constants feed the blocks' inputs.
  std::vector<blocks::TConst*> sources;
  for (int k = 0; k < 3; ++k) {
    auto* c = fuzz::NewBlock<blocks::TConst>(form);
    c->C = values[static_cast<std::size_t>(k)];
    sources.push_back(c);
  }
  const auto feed = [&](model::TBlock* block) {
    for (int i = 1; i <= block->NumInputs; ++i)
      blocks::test::Wire(form, sources[static_cast<std::size_t>(i - 1) % sources.size()], 1, block, i);
  };
  const auto formulaOf = [](const blocks::TFormulaBlock& b) { return b.Formula; };

  if (Compiles(formula, {"x"}, 1)) {
    auto* f = fuzz::NewBlock<blocks::TFct1>(form);
    f->FunctionType = blocks::TFunctionChoiceBlock::kFormulaType;
    f->Formula = formula;
    feed(f);
    fuzz::CheckRecordRoundTrip(form, *f, formulaOf);
  }
  if (Compiles(formula, {"x", "y"}, 1)) {
    auto* f = fuzz::NewBlock<blocks::TFct2>(form);
    f->FunctionType = blocks::TFunctionChoiceBlock::kFormulaType;
    f->Formula = formula;
    feed(f);
    fuzz::CheckRecordRoundTrip(form, *f, formulaOf);
  }
  {
    auto* f = fuzz::NewBlock<blocks::TFctn>(form);
    const int n = blocks::TFctn::kMinInputs + shape % 5;
    if (Compiles(formula, std::vector<std::string>(f->VarNames.begin(), f->VarNames.begin() + n), f->NameLength())) {
      f->NumInputs = static_cast<uint8_t>(n);
      f->UpdateSize();
      f->Formula = formula;
      feed(f);
      fuzz::CheckRecordRoundTrip(form, *f, formulaOf);
    } else {
      form.BlockList.DeleteAndFree(form.BlockList.IndexOf(f));
    }
  }
  if (Compiles(formula, {"t"}, 1)) {
    auto* g = fuzz::NewBlock<blocks::TGenerator>(form);
    g->SignalType = blocks::TGenerator::kFormula;
    g->Formula = formula;
    fuzz::CheckRecordRoundTrip(form, *g, [](const blocks::TGenerator& b) { return b.Formula; });
  }
  {
    auto* d = fuzz::NewBlock<blocks::TDglSys>(form);
    d->Order = 1 + (shape / 5) % blocks::TDglSys::kMaxEquations;
    d->BuildVariableNames();
    if (Compiles(formula, d->VariableNames, 3)) {
      for (int i = 1; i <= d->Order; ++i) d->Equations[static_cast<std::size_t>(i)] = formula;
      d->OutputFormula = formula;
      feed(d);
      fuzz::CheckRecordRoundTrip(form, *d, [](const blocks::TDglSys& b) {
        std::vector<std::string> all(b.Equations.begin() + 1, b.Equations.begin() + 1 + b.Order);
        all.push_back(b.OutputFormula);
        return all;
      });
    } else {
      form.BlockList.DeleteAndFree(form.BlockList.IndexOf(d));
    }
  }
  if (form.BlockList.Count() == static_cast<int32_t>(sources.size())) return 0;

  blocks::test::SetRun(form, 0.1L, 5, 0);
  fuzz::RunEachMethod(form);
  fuzz::GenerateCode(form);
  return 0;
}
