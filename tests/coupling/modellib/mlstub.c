/*
 * A stand-in for the three model libraries in the tests, built under each of their names. It
 * logs every call to the file named by $VELIX_MLSTUB_LOG and reads a model file of our own:
 * lines "inputs N", "outputs M", "gain G" (integers). Output k is gain times input k (the last
 * input for k beyond the inputs). Built as the neural library it declares switch 1 with 0; built
 * with STUB_DEVELOPMENT it marks itself as a library under development.
 */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velix/userdll.h"

typedef struct {
  int inputs, outputs, gain;
} TModel;

__attribute__((format(printf, 1, 2))) static void Log(const char* format, ...) {
  const char* path = getenv("VELIX_MLSTUB_LOG");
  if (path == NULL) return;
  FILE* f = fopen(path, "a");
  if (f == NULL) return;
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

static const char* Base(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI; }

#ifdef STUB_DEVELOPMENT
VELIX_EXPORT void Entwicklungsphase(void) {}
#endif

VELIX_EXPORT void GetParameterStruct(TModelLibraryParams* P) {
  Log("GetParameterStruct %s", Base(P->ParameterFile));
#ifdef STUB_NEURAL
  P->SwitchCount = 1;
  P->SwitchValue[0] = 0;
#endif
}

VELIX_EXPORT void InitUserDLL(TModelLibraryParams* P) {
  Log("InitUserDLL");
  P->UserData = calloc(1, sizeof(TModel));
}

VELIX_EXPORT void DisposeUserDLL(TModelLibraryParams* P) {
  Log("DisposeUserDLL");
  free(P->UserData);
  P->UserData = NULL;
}

VELIX_EXPORT void GetNumberOfInputsOutputs2(TPlugInPortRecord* Port, char* ParameterFile, void* UserData,
                                            uint8_t* Reserved) {
  TModel m = {0, 0, 1};
  char line[128];
  (void)Reserved;
  FILE* f = fopen(ParameterFile, "r");
  if (f != NULL) {
    while (fgets(line, sizeof line, f) != NULL) {
      if (strncmp(line, "inputs ", 7) == 0) m.inputs = atoi(line + 7);
      if (strncmp(line, "outputs ", 8) == 0) m.outputs = atoi(line + 8);
      if (strncmp(line, "gain ", 5) == 0) m.gain = atoi(line + 5);
    }
    fclose(f);
  }
  Log("GetNumberOfInputsOutputs2 %s %d %d", Base(ParameterFile), m.inputs, m.outputs);
  if (UserData != NULL) *(TModel*)UserData = m;
  Port->InputCount = (uint8_t)m.inputs;
  Port->OutputCount = (uint8_t)m.outputs;
  for (int k = 0; k < m.inputs && k < VELIX_MAX_PINS; ++k) snprintf(Port->InputName[k], VELIX_NAME_SIZE, "u%d", k + 1);
  for (int k = 0; k < m.outputs && k < VELIX_MAX_PINS; ++k) snprintf(Port->OutputName[k], VELIX_NAME_SIZE, "y%d", k + 1);
}

VELIX_EXPORT int32_t CanSimulateDLL(TModelLibraryParams* P) {
  Log("CanSimulateDLL");
  return P->UserData != NULL;
}

VELIX_EXPORT void InitUserData(TModelLibraryParams* P) {
  (void)P;
  Log("InitUserData");
}

VELIX_EXPORT void SetEnhancedInformation(double StepSize, double EndTime, TModelLibraryParams* P) {
  (void)P;
  Log("SetEnhancedInformation %g %g", StepSize, EndTime);
}

static void Compute(TModelLibraryParams* P, const double* In, double* Out) {
  TModel* m = (TModel*)P->UserData;
  for (int k = 0; k < m->outputs && k < VELIX_MAX_PINS; ++k)
    Out[k] = m->inputs > 0 ? m->gain * In[k < m->inputs ? k : m->inputs - 1] : 0;
}

VELIX_EXPORT void InitSimulationDLL(TModelLibraryParams* P, const double* In, double* Out) {
  Log("InitSimulationDLL %g", In[0]);
  Compute(P, In, Out);
}

VELIX_EXPORT void SimulateDLL(double Time, TModelLibraryParams* P, const double* In, double* Out) {
  Log("SimulateDLL %g %g", Time, In[0]);
  Compute(P, In, Out);
}

VELIX_EXPORT void SimulateDLL2(double Time, double StepSize, TModelLibraryParams* P, const double* In, double* Out) {
  (void)P, (void)In, (void)Out;
  Log("SimulateDLL2 %g %g", Time, StepSize);
}

VELIX_EXPORT void EndSimulationDLL(void) { Log("EndSimulationDLL"); }
VELIX_EXPORT void EndSimulationDLL2(TModelLibraryParams* P) { (void)P; Log("EndSimulationDLL2"); }
VELIX_EXPORT void DisposeUserData(TModelLibraryParams* P) { (void)P; Log("DisposeUserData"); }
VELIX_EXPORT void DialogOK(TModelLibraryParams* P) { (void)P; Log("DialogOK"); }
VELIX_EXPORT const char* SetInputChar(void) { return "u"; }
VELIX_EXPORT const char* SetOutputChar(void) { return "y"; }
