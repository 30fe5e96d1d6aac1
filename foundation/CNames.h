#pragma once
// Names and formulas of the diagram turned into C identifiers and C expressions for the code
// generator.
#include <string>
#include <string_view>

namespace velix {

// Umlauts and sharp s transliterated, special characters replaced by word tokens, blanks by "_",
// a leading digit prefixed with "_", every other non-ASCII character by "_".
// "Größe 1/2" gives "Groesse_1_div_2".
std::string MakeCIdentifier(std::string_view name);

// The formula in lower case with every a^b written as "__Pow(a,b)" (blanks beside the "^"
// dropped), whole numbers beside a "/" as reals, pi as "KX_PI" and log, ln, abs and int renamed
// to their C library names: "X^2+1" gives "__Pow(x,2)+1". With `literalSuffix` ("L" for long
// double) every number is a real carrying it, so that it keeps the precision of the signal type.
std::string FormulaToCExpression(std::string_view formula, std::string_view literalSuffix = {});

// The C definition of the "__Pow" those expressions call, for the code that includes them: a
// zero base gives 0 whatever the exponent (0^0 too, as the formula evaluator computes it; the
// negative exponents the evaluator refuses cannot be refused there), else C's pow.
inline constexpr const char* kCPowerFunction =
    "static double __Pow(double a, double b) { return a == 0 ? 0 : pow(a, b); }\n";

}  // namespace velix
