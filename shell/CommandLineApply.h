#pragma once
// The command line applied with a report line for whoever reads the program's stderr.
#include <functional>
#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace velix {
class TMainForm;
}

namespace velix::shell {

// Opens the command line's file and posts the commands of its switches on `form`, as
// TMainForm::ApplyCommandLine does; `echo`, when given, receives a one-line report of a
// missing file (which is otherwise passed over).
TCommandLineResult ApplyCommandLine(TMainForm& form, const std::vector<std::string>& args,
                                    const std::function<void(const std::string&)>& echo);

}  // namespace velix::shell
