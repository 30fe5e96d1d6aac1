// The plug-in header compiled as C++ with every warning an error (the C plug-ins compile it
// as C11 likewise).
#include "velix/userdll.h"

static_assert(sizeof(TPlugInParams) == 6672);
