// RTVelix: the runtime edition of the simulator.
#include "shell/ui/ProgramMain.h"

int main(int argc, char* argv[]) { return velix::ui::RunProgram(argc, argv); }
