// The formula compiler and evaluator on arbitrary text: the first line is the formula, the
// bytes after it give the variables' values; a formula that compiles is evaluated, and its C
// text is made as the code generator makes it.
#include <cstring>
#include <vector>

#include "foundation/CNames.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaEval.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velix;
  const std::string_view text = fuzz::AsText(data, size);
  const std::size_t end = text.find('\n');
  const std::string_view formula = text.substr(0, end);
  static const std::vector<std::string> names{"x1", "x2", "x3", "u1", "u2", "t"};
  std::vector<long double> values(names.size(), 0.5L);
  if (end != std::string_view::npos) {
    const std::string_view rest = text.substr(end + 1);
    for (std::size_t i = 0; i < values.size() && (i + 1) * sizeof(double) <= rest.size(); ++i) {
      double v;
      std::memcpy(&v, rest.data() + i * sizeof(double), sizeof v);
      values[i] = v;
    }
  }
  TFormulaCode code;
  if (TranslateFormula(formula, code, names, 3) == 0) {
    long double result = 0;
    EvaluateFormulaCode(code, values, result);
  }
  FormulaToCExpression(formula);
  return 0;
}
