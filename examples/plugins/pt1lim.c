/*
 * Sample plug-in for RT-VELIX: a first-order lag with limiter, y' = (K u - y) / T, computed
 * exactly for an input held over each step (zero-order hold):
 *     y(t_n) = a y(t_n-1) + (1 - a) K u(t_n-1),   a = exp(-h / T),
 * then, with the switch "Begrenzung" on, limited to [yMin, yMax] (the state too).
 * The initial value y0 is kept in the plug-in's own data lines of the system file.
 *
 * Build: gcc -std=c11 -O2 -fPIC -shared -fvisibility=hidden -I<RT-VELIX>/include \
 *            -Wl,-rpath,'$ORIGIN' -o PT1LIM.so pt1lim.c -lm
 * and put PT1LIM.so into the program folder or a search folder.
 */
#define _POSIX_C_SOURCE 200809L /* newlocale, uselocale */
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "velix/userdll.h"

enum { K, T, YMIN, YMAX };

typedef struct {
  long double y0;  /* initial value, from the system file */
  long double y, uPrev, a;
} Lag;

static Lag* Of(TPlugInParams* P) { return (Lag*)P->UserData; }

/* The host runs with the desktop's locale, where a number may be written with a decimal
   comma; the system file and the documentation take the decimal point whatever it is. The
   C library's number texts are therefore made in the "C" locale of this thread. */
static locale_t EnterPointLocale(void) {
  locale_t c = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
  return c == (locale_t)0 ? (locale_t)0 : uselocale(c);
}

static void LeavePointLocale(locale_t previous) {
  if (previous == (locale_t)0) return;
  freelocale(uselocale(previous));
}

static long double Limit(const TPlugInParams* P, long double y) {
  if (P->SwitchValue[0] == 0) return y;
  if (y > P->FloatValue[YMAX]) return P->FloatValue[YMAX];
  if (y < P->FloatValue[YMIN]) return P->FloatValue[YMIN];
  return y;
}

static void Name(char* target, const char* text) {
  strncpy(target, text, VELIX_NAME_SIZE - 1);
  target[VELIX_NAME_SIZE - 1] = '\0';
}

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI; }

VELIX_EXPORT void GetParameterStruct(TPlugInParams* P) {
  P->FloatCount = 4;
  P->IntCount = 0;
  P->SwitchCount = 1;
  Name(P->FloatName[K], "Verst\xe4rkung K"); /* Windows-1252, as every text of the host */
  Name(P->FloatName[T], "Zeitkonstante T [s]");
  Name(P->FloatName[YMIN], "untere Grenze");
  Name(P->FloatName[YMAX], "obere Grenze");
  Name(P->SwitchName[0], "Begrenzung");
  P->FloatValue[K] = 1;
  P->FloatLow[K] = -1e6L;
  P->FloatHigh[K] = 1e6L;
  P->FloatValue[T] = 1;
  P->FloatLow[T] = 1e-9L;
  P->FloatHigh[T] = 1e9L;
  P->FloatValue[YMIN] = -1;
  P->FloatValue[YMAX] = 1;
  P->FloatLow[YMIN] = P->FloatHigh[YMIN] = 0; /* any value */
  P->FloatLow[YMAX] = P->FloatHigh[YMAX] = 0;
  P->SwitchValue[0] = 1;
  strcpy(P->ParameterFile, "*.*");
}

VELIX_EXPORT void InitUserDLL(TPlugInParams* P) { P->UserData = calloc(1, sizeof(Lag)); }

VELIX_EXPORT void DisposeUserDLL(TPlugInParams* P) {
  free(P->UserData);
  P->UserData = NULL;
}

VELIX_EXPORT void GetNumberOfInputsOutputs2(TPlugInPortRecord* Port, char* ParameterFile,
                                            void* UserData, uint8_t* Reserved) {
  (void)ParameterFile;
  (void)UserData;
  (void)Reserved;
  Port->InputCount = 1;
  Port->OutputCount = 1;
  Name(Port->InputName[0], "u");
  Name(Port->OutputName[0], "y");
}

VELIX_EXPORT void GetDialogEnableStruct(TPlugInDialogEnable* E, TPlugInParams* P) {
  int limited = P->SwitchValue[0] != 0;
  E->FloatEnableMask = limited ? 0xFu : 0x3u; /* the limits only with the limiter on */
  E->IntEnableMask = 0;
  E->SwitchEnableMask = 1;
  E->EnableFlags = 0; /* no parameter file */
}

VELIX_EXPORT int32_t CanSimulateDLL2(long double EndTime, long double StepSize, TPlugInParams* P) {
  (void)EndTime;
  (void)StepSize;
  if (Of(P) == NULL || !(P->FloatValue[T] > 0)) return 0;
  return P->SwitchValue[0] == 0 || P->FloatValue[YMIN] <= P->FloatValue[YMAX];
}

VELIX_EXPORT void InitSimulationDLL2(long double StepSize, TPlugInParams* P, const long double* In,
                                     long double* Out) {
  Lag* lag = Of(P);
  lag->a = expl(-StepSize / P->FloatValue[T]);
  lag->y = Limit(P, lag->y0);
  lag->uPrev = In[0];
  Out[0] = lag->y;
}

VELIX_EXPORT void SimulateDLL2(long double Time, long double StepSize, TPlugInParams* P,
                               const long double* In, long double* Out) {
  (void)Time;
  (void)StepSize;
  Lag* lag = Of(P);
  lag->y = Limit(P, lag->a * lag->y + (1 - lag->a) * P->FloatValue[K] * lag->uPrev);
  lag->uPrev = In[0];
  Out[0] = lag->y;
}

VELIX_EXPORT const char* SetInputChar2(TPlugInParams* P) {
  (void)P;
  return "u";
}
VELIX_EXPORT const char* SetOutputChar2(TPlugInParams* P) {
  (void)P;
  return "y";
}

/* Own data: a head line, the initial value, the end marker. */
VELIX_EXPORT uint16_t NumberOfLinesInSystemFile(void) { return 3; }

VELIX_EXPORT void WriteToFile(int File, TPlugInParams* P) {
  char text[128];
  locale_t previous = EnterPointLocale();
  int n = snprintf(text, sizeof text, "PT1LIM 1\r\ny0 %.21Lg\r\nPT1LIM ENDE\r\n", Of(P)->y0);
  LeavePointLocale(previous);
  if (n > 0 && write(File, text, (size_t)n) != n) return;
}

/* Reads byte by byte up to and including the end marker, so the host goes on right after. */
VELIX_EXPORT void ReadFromFile(int File, TPlugInParams* P) {
  char line[128];
  size_t n = 0;
  char c;
  while (read(File, &c, 1) == 1) {
    if (c == '\r') continue;
    if (c != '\n') {
      if (n < sizeof line - 1) line[n++] = c;
      continue;
    }
    line[n] = '\0';
    n = 0;
    if (strncmp(line, "y0 ", 3) == 0) {
      locale_t previous = EnterPointLocale();
      Of(P)->y0 = strtold(line + 3, NULL);
      LeavePointLocale(previous);
    }
    if (strcmp(line, "PT1LIM ENDE") == 0) break;
  }
}

VELIX_EXPORT int32_t WriteParToDocFileDLL(TPlugInParams* P, int32_t Index, char* Text) {
  locale_t previous = EnterPointLocale();
  int more = Index == 0;
  if (more)
    snprintf(Text, VELIX_DOC_TEXT_SIZE, "PT1 mit Begrenzung, Anfangswert %Lg", Of(P)->y0);
  else
    snprintf(Text, VELIX_DOC_TEXT_SIZE, "Grenzen %Lg bis %Lg", P->FloatValue[YMIN],
             P->FloatValue[YMAX]);
  LeavePointLocale(previous);
  return more;
}

VELIX_EXPORT int32_t ExportParCountDLL(TPlugInParams* P, TPlugInPortRecord* Port) {
  (void)P;
  (void)Port;
  return 2;
}

VELIX_EXPORT void GetExportParDLL(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Index,
                                  TPlugInExportPar* Par) {
  (void)Port;
  int k = Index == 0 ? K : T;
  strcpy(Par->ParName, Index == 0 ? "K" : "T");
  Par->Kind = 'F';
  Par->FloatValue = P->FloatValue[k];
  Par->FloatLow = P->FloatLow[k];
  Par->FloatHigh = P->FloatHigh[k];
}

VELIX_EXPORT void SetExportParDLL(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Index,
                                  TPlugInExportPar* Par) {
  (void)Port;
  if (Par->Kind == 'F' && (Index == 0 || Index == 1)) P->FloatValue[Index == 0 ? K : T] = Par->FloatValue;
}
