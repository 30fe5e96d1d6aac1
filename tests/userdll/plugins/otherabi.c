/* A plug-in built against another layout of the interface: it answers another number. */
#include "velix/userdll.h"

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI + 1; }
VELIX_EXPORT void GetNumberOfInputsOutputs(TPlugInPortRecord* Port) {
  Port->InputCount = 1;
  Port->OutputCount = 1;
}
