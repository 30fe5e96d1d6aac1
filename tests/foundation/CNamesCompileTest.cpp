// The C text made from names and formulas is compiled by the system's C compiler and its values
// compared with the formula evaluator's.
#include "foundation/CNames.h"
#include "foundation/FormulaCompiler.h"
#include "foundation/FormulaEval.h"
#include "tests/platform/PlatformTempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <span>
#include <sstream>
#include <vector>

namespace velix {
namespace {

const char* const kFormulas[] = {
    "X^2+1",          "sin(x)^2+COS(x)^2", "(x+y)^(0-0.5)",   "ln(x)+abs(y-3)", "LOG(x*100)*INT(y*2.5)",
    "2^x^0.5",        "x^sqrt(y)",         "1.5e-1^2*y",   "exp(-x)*y^3",    "sqr(x)+frac(y)*sign(x-1)",
    "atan(x/y)+tanh(y)^2", "(x-x)^0+(y-y)^y+2", "3*(x-x)^(y-y)",
};

const char* const kNames[] = {"Größe 1/2", "2x", "PID-Regler #3", "a.b(c)", "T[°C]", "x²+y³", "µs", "50%", "a@b",
                              "{x}|y&z", "Ölstand", "~$§"};

const std::pair<long double, long double> kPoints[] = {{0.5L, 2.0L}, {1.25L, 0.75L}, {3.0L, 4.5L}};

std::string CProgram(std::span<const char* const> formulas) {
    std::ostringstream c;
    c << "#include <math.h>\n#include <stdio.h>\n#define KX_PI 3.14159265358979323846\n" << kCPowerFunction
      << "static double _int(double v) { return trunc(v); }\n"
         "static double sqr(double v) { return v * v; }\n"
         "static double frac(double v) { return v - trunc(v); }\n"
         "static double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }\n";
    for (const char* name : kNames) c << "static double " << MakeCIdentifier(name) << " = 1;\n";
    for (size_t i = 0; i < formulas.size(); ++i)
        c << "static double f" << i << "(double x, double y) { return " << FormulaToCExpression(formulas[i]) << "; }\n";
    c << "int main(void) {\n";
    for (const auto& [x, y] : kPoints)
        for (size_t i = 0; i < formulas.size(); ++i)
            c << "  printf(\"%.17g\\n\", f" << i << "(" << static_cast<double>(x) << ", " << static_cast<double>(y) << "));\n";
    c << "  return 0;\n}\n";
    return c.str();
}

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    if (pclose(pipe) != 0) output = "FAILED:" + output;
    return output;
}

// Compiles the C text of every formula, runs it at kPoints and compares each value with the
// evaluator's.
void ExpectCComputesWhatTheEvaluatorComputes(std::span<const char* const> formulas) {
    test::TempDir dir;
    const std::string program = CProgram(formulas);
    const std::string source = dir.Write("f.c", program);
    const std::string build = RunCommand("/usr/bin/cc -std=c99 -Wall -Werror -Wno-unused-variable -Wno-unused-function -o '" + (dir / "f") + "' '" +
                                  source + "' -lm 2>&1");
    ASSERT_EQ(build, "") << program;
    std::istringstream output(RunCommand("'" + (dir / "f") + "'"));
    const std::vector<std::string> variables{"x", "y"};
    for (const auto& [x, y] : kPoints) {
        const long double values[] = {x, y};
        for (const char* formula : formulas) {
            double fromC = 0;
            ASSERT_TRUE(output >> fromC) << formula;
            TFormulaCode code;
            ASSERT_EQ(TranslateFormula(formula, code, variables, 10), 0) << formula;
            long double expected = 0;
            ASSERT_EQ(EvaluateFormulaCode(code, values, expected), 0) << formula;
            EXPECT_NEAR(fromC, static_cast<double>(expected), 1e-12 * std::max(1.0, std::fabs(fromC)))
                << formula << " -> " << FormulaToCExpression(formula) << " at x=" << static_cast<double>(x);
        }
    }
}

TEST(CNamesCompile, GeneratedCTextCompilesAndComputesWhatTheEvaluatorComputes) {
    if (!std::filesystem::exists("/usr/bin/cc")) GTEST_SKIP() << "no C compiler";
    ExpectCComputesWhatTheEvaluatorComputes(kFormulas);
}

// Where the evaluator reads a minus as the sign of the number behind it (at the start, after
// "(" or a function name, also behind the plus signs it drops there), the power takes the
// signed number: -2^2 is 4. In front of a name, a bracket or a function, and as a binary
// operator, the minus negates the whole power.
TEST(CNamesCompile, AMinusThatIsANumbersSignGoesIntoThePower) {
    if (!std::filesystem::exists("/usr/bin/cc")) GTEST_SKIP() << "no C compiler";
    const char* const formulas[] = {
        "-2^2",         "-2^2*x",     "-3^2+y",       "(-2^2)+x",      "sin(-2^2)",     "SQRT(+-2^2)",
        "+-2^2",        "(++-2^2)",   "- 2 ^ 2",      "( - 2^2)*y",    "-2.5e-1^2",     "-.5^2",
        "-2^3",         "-2^3^2",     "-2^2^0.5",     "-1/2^2",        "x-(-2^2)",      "-(-2^2)",
        "-x^2",         "-(2)^2",     "-(x)^2",       "-sin(x)^2",     "-pi^2",         "x-2^2",
        "(x)-2^2",      "sin(++x)*2",  "2e-1^2-x",     "-2e-1^2",       "-abs(-2^2)^2",  "exp(-1^2)",
    };
    ExpectCComputesWhatTheEvaluatorComputes(formulas);
}
}  // namespace
}  // namespace velix
