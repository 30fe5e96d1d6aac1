#pragma once
// The command run after a successful generation: the first stored command line with its
// placeholders replaced, split into arguments as a Windows program splits its command line and
// started without a shell, so file names cannot change what runs.
#include <functional>
#include <string>
#include <vector>

#include "codegen/CCodeConfig.h"

namespace velix::codegen {

// The arguments of the first command line with "$pn", "$n", "$INVDELTAT" and "$DELTAT"
// replaced inside each argument (found without regard to case, replaced text not searched
// again); empty when there is no command.
std::vector<std::string> CommandArguments(const TCCodeConfigObject& config, long double stepSize);

// The first command line as the question shows it: the whole line with the placeholders
// replaced (quotes and blanks as typed).
std::string CommandText(const TCCodeConfigObject& config, long double stepSize);

// Asks (when QueryCommandLine is set) and starts the command. `ask` gets the command text and
// answers whether to run it; `error` gets the number of the message to show when the start
// failed. Returns whether a program was started.
bool RunCommandLine(const TCCodeConfigObject& config, long double stepSize,
                    const std::function<bool(const std::string&)>& ask, const std::function<void(int)>& error);

}  // namespace velix::codegen
