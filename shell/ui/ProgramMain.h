#pragma once
// The runtime program's main: the application, the message services (on stderr where nobody can
// answer a box), the program and its command line, the termination signals, the event loop.
// Tests that start the program in a process of its own run this very function.
#include <functional>

namespace velix::ui {

struct TRuntimeProgram;

// The program's exit status. `started` is called once the program has taken its command line,
// before the event loop runs (nothing for the program itself).
int RunProgram(int argc, char* argv[], const std::function<void(TRuntimeProgram&)>& started = {});

}  // namespace velix::ui
