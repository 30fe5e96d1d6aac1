/* A library with the exports of a plug-in but without the marker IsUserDLL32. */
#include "velix/userdll.h"

VELIX_EXPORT void GetParameterStruct(TPlugInParams* P) { P->FloatCount = 1; }
VELIX_EXPORT void InitUserDLL(TPlugInParams* P) { (void)P; }
VELIX_EXPORT void GetNumberOfInputsOutputs(TPlugInPortRecord* Port) {
  Port->InputCount = 1;
  Port->OutputCount = 1;
}
