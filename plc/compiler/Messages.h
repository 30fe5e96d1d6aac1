#pragma once
// The numbered messages of the compiler: 800..841 syntax errors of the declaration grammar,
// 900..929 of the instruction grammar, 1000..1031 semantic errors and warnings. Every text
// begins with "[Fehler: n] " or "[Warnung: n] ".
#include <string>
#include <vector>

namespace velix::plc {

// The text of a message; "%s" and "%d" placeholders stay unfilled. Empty for unknown numbers.
std::string ErrorText(int number);
// The text with its placeholders filled in order.
std::string FormatMessage(int number, const std::vector<std::string>& args);

}  // namespace velix::plc
