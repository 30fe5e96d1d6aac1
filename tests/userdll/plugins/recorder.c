/*
 * A plug-in that records every call the host makes, with its arguments, one line per call in
 * the log file its parameter file names. What it declares comes from that parameter file, one
 * "key value" per line:
 *   log <path>           where the calls are recorded
 *   floats|ints|switches <n>   parameter counts (names F1.., I1.., S1..)
 *   inputs|outputs <n>   pin counts (51 makes the host refuse the library)
 *   cansim <a>, cansim2 <b>    answers of the two run checks
 *   delay <0|1>          answer of HasDelayDLL
 *   skip <n>             answer of SkipStandardDialog
 *   data <n>             own data lines written to the system file (then an end marker)
 *   doc <n>              number of documentation texts
 *   stop <t>             SimulateDLL3 asks to stop once the time reaches t
 *   label <n>            the input labels are n characters long ("ab" and then "x"s)
 *   doctext <word>       documentation texts are <word><index> (default "Text"; reset by
 *                        every parameter file read)
 * Outputs: Out[k] = In[0] + k at every step. Built with and without the marker export
 * Entwicklungsphase (RECORDER_DEVELOPMENT); a second version (RECORDER_VERSION 2) marks its
 * instances in the log, as a rebuilt library would.
 */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "velix/userdll.h"

/* The settings read from a parameter file. There is one static copy for the whole process, so the
   file read last decides for every block that uses this library. A key missing from a file keeps
   the value an earlier file gave it. */
typedef struct {
  char log[512];
  int floats, ints, switches, inputs, outputs, cansim, cansim2, delay, skip, data, doc, label;
  double stop;
} Config;

#ifndef RECORDER_VERSION
#define RECORDER_VERSION 1
#endif

/* Starting values: no log path, so nothing is recorded until a file names one; one input and one
   output; both run checks answer 1; a stop time of -1, so SimulateDLL3 never asks to stop. */
static Config cfg = {"", 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, -1.0};
/* The label texts are static, so the pointers returned to the host stay valid after the call, and
   all instances share the same buffers. */
static char inLabels[400], outLabels[64];
static char docWord[64] = "Text";

/* Does nothing for a null name, a name holding '*' or a file that cannot be opened, so cfg keeps
   its values in those cases. The documentation word goes back to "Text" only once the file has
   opened. */
static void LoadConfig(const char* file) {
  if (file == NULL || strchr(file, '*') != NULL) return;
  FILE* f = fopen(file, "r");
  if (f == NULL) return;
  snprintf(docWord, sizeof docWord, "Text");
  char line[600], key[64], value[512];
  /* One "key value" a line; the value runs to the line's end, so a log path may hold blanks. */
  while (fgets(line, sizeof line, f) != NULL) {
    int start = 0;
    /* %n gives the offset past the key and the blanks after it, and the value is everything from
       there on. For "log /tmp/a b.txt", start is 4 and the value is "/tmp/a b.txt". Lines without
       a word are skipped. */
    if (sscanf(line, " %63s %n", key, &start) != 1) continue;
    snprintf(value, sizeof value, "%s", line + start);
    value[strcspn(value, "\r\n")] = '\0';
    /* A value that is not a number reads as 0 for the integer keys. */
    int n = atoi(value);
    if (!strcmp(key, "log")) snprintf(cfg.log, sizeof cfg.log, "%s", value);
    else if (!strcmp(key, "floats")) cfg.floats = n;
    else if (!strcmp(key, "ints")) cfg.ints = n;
    else if (!strcmp(key, "switches")) cfg.switches = n;
    else if (!strcmp(key, "inputs")) cfg.inputs = n;
    else if (!strcmp(key, "outputs")) cfg.outputs = n;
    else if (!strcmp(key, "cansim")) cfg.cansim = n;
    else if (!strcmp(key, "cansim2")) cfg.cansim2 = n;
    else if (!strcmp(key, "delay")) cfg.delay = n;
    else if (!strcmp(key, "skip")) cfg.skip = n;
    else if (!strcmp(key, "data")) cfg.data = n;
    else if (!strcmp(key, "doc")) cfg.doc = n;
    else if (!strcmp(key, "label")) cfg.label = n;
    else if (!strcmp(key, "stop")) cfg.stop = atof(value);
    else if (!strcmp(key, "doctext")) snprintf(docWord, sizeof docWord, "%.63s", value);
  }
  fclose(f);
}

/* Opens the log, appends and closes it on each call, so every line is on disk at once. The fixture
   can then read and delete the log between steps, and the next call creates it anew. */
static void Log(const char* format, ...) {
  if (cfg.log[0] == '\0') return;
  FILE* f = fopen(cfg.log, "a");
  if (f == NULL) return;
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

/* Stands in "-" when there is no parameter record or no block name. */
static const char* Name(const TPlugInParams* P) {
  return P != NULL && P->BlockName != NULL ? P->BlockName : "-";
}

/* Writes at most cfg.inputs values, capped at VELIX_MAX_PINS, and stops once fewer than 32 bytes
   remain. With inputs 2 and values 1.5 and 3 the line ends "in=1.5,3". */
static void LogValues(const char* call, const TPlugInParams* P, const long double* in) {
  char text[512] = "";
  size_t used = 0;
  for (int i = 0; i < cfg.inputs && i < VELIX_MAX_PINS && used < sizeof text - 32; ++i)
    used += (size_t)snprintf(text + used, sizeof text - used, "%s%Lg", i ? "," : "", in[i]);
  Log("%s %s in=%s", call, Name(P), text);
}

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI; }
#ifdef RECORDER_DEVELOPMENT
VELIX_EXPORT void Entwicklungsphase(void) {}
#endif

/* Reads the block's parameter file first, so the counts come from it. Every slot up to
   VELIX_MAX_PARAMS is filled whatever the counts. F1 gets 0.5, F2 1.5 and so on, and switches
   alternate 0, 1. Counts above 255 wrap in the uint8_t cast. */
VELIX_EXPORT void GetParameterStruct(TPlugInParams* P) {
  LoadConfig(P->ParameterFile);
  Log("GetParameterStruct %s", Name(P));
  P->FloatCount = (uint8_t)cfg.floats;
  P->IntCount = (uint8_t)cfg.ints;
  P->SwitchCount = (uint8_t)cfg.switches;
  for (int k = 0; k < VELIX_MAX_PARAMS; ++k) {
    snprintf(P->FloatName[k], VELIX_NAME_SIZE, "F%d", k + 1);
    snprintf(P->IntName[k], VELIX_NAME_SIZE, "I%d", k + 1);
    snprintf(P->SwitchName[k], VELIX_NAME_SIZE, "S%d", k + 1);
    P->FloatValue[k] = k + 0.5L;
    P->FloatLow[k] = 0;
    P->FloatHigh[k] = 0;
    P->IntValue[k] = k;
    P->IntLow[k] = 0;
    P->IntHigh[k] = 0;
    P->SwitchValue[k] = (uint8_t)(k % 2);
  }
}

/* Version 1 logs the plain line; version 2 adds " v2", which tells the rebuilt instances apart in
   the log. */
VELIX_EXPORT void InitUserDLL(TPlugInParams* P) {
  if (RECORDER_VERSION == 1)
    Log("InitUserDLL %s", Name(P));
  else
    Log("InitUserDLL %s v%d", Name(P), RECORDER_VERSION);
  P->UserData = malloc(16);
}
/* Clears the pointer after freeing, so the record holds no dangling data. */
VELIX_EXPORT void DisposeUserDLL(TPlugInParams* P) {
  Log("DisposeUserDLL %s", Name(P));
  free(P->UserData);
  P->UserData = NULL;
}

/* Counts come from cfg; names are written for every pin slot, u1.. and y1.., whatever the counts. */
static void FillPorts(TPlugInPortRecord* Port) {
  Port->InputCount = (uint8_t)cfg.inputs;
  Port->OutputCount = (uint8_t)cfg.outputs;
  for (int k = 0; k < VELIX_MAX_PINS; ++k) {
    snprintf(Port->InputName[k], VELIX_NAME_SIZE, "u%d", k + 1);
    snprintf(Port->OutputName[k], VELIX_NAME_SIZE, "y%d", k + 1);
  }
}
VELIX_EXPORT void GetNumberOfInputsOutputs(TPlugInPortRecord* Port) {
  Log("GetNumberOfInputsOutputs");
  FillPorts(Port);
}
/* Rereads the named parameter file before answering. The log line shows whether a non-null
   UserData came with the call. */
VELIX_EXPORT void GetNumberOfInputsOutputs2(TPlugInPortRecord* Port, char* ParameterFile,
                                            void* UserData, uint8_t* Reserved) {
  (void)Reserved;
  LoadConfig(ParameterFile);
  Log("GetNumberOfInputsOutputs2 instance=%d", UserData != NULL);
  FillPorts(Port);
}
VELIX_EXPORT int32_t SkipStandardDialog(TPlugInParams* P) {
  Log("SkipStandardDialog %s", Name(P));
  return cfg.skip;
}
VELIX_EXPORT void CallParameterDialogDLL(TPlugInParams* P, TPlugInPortRecord* Port) {
  Log("CallParameterDialogDLL %s", Name(P));
  FillPorts(Port);
}
VELIX_EXPORT void GetDialogEnableStruct(TPlugInDialogEnable* E, TPlugInParams* P) {
  Log("GetDialogEnableStruct %s", Name(P));
  /* Every bit of the three masks is set. */
  E->FloatEnableMask = E->IntEnableMask = E->SwitchEnableMask = 0xFFFFFFFFu;
  E->EnableFlags = 1;
}
VELIX_EXPORT void DialogOK(TPlugInParams* P) { Log("DialogOK %s", Name(P)); }
VELIX_EXPORT int32_t CanSimulateDLL(TPlugInParams* P) {
  Log("CanSimulateDLL %s", Name(P));
  return cfg.cansim;
}
VELIX_EXPORT int32_t CanSimulateDLL2(long double EndTime, long double StepSize, TPlugInParams* P) {
  Log("CanSimulateDLL2 %s end=%Lg h=%Lg", Name(P), EndTime, StepSize);
  return cfg.cansim2;
}
VELIX_EXPORT void InitUserData(TPlugInParams* P) { Log("InitUserData %s", Name(P)); }
VELIX_EXPORT void SetEnhancedInformation(long double StepSize, long double EndTime,
                                         TPlugInParams* P) {
  Log("SetEnhancedInformation %s h=%Lg end=%Lg", Name(P), StepSize, EndTime);
}
VELIX_EXPORT void SetEnhancedInformation2(long double StepSize, long double EndTime,
                                          const uint8_t* Connected, TPlugInParams* P) {
  char text[64] = "";
  /* One digit per input, at most 50, so the 64-byte text always keeps its terminating zero. */
  for (int i = 0; i < cfg.inputs && i < 50 && i < 60; ++i) text[i] = (char)('0' + Connected[i]);
  Log("SetEnhancedInformation2 %s h=%Lg end=%Lg connected=%s", Name(P), StepSize, EndTime, text);
}
VELIX_EXPORT void InitSimulationDLL(TPlugInParams* P, const long double* In, long double* Out) {
  (void)Out;
  LogValues("InitSimulationDLL", P, In);
}
VELIX_EXPORT void InitSimulationDLL2(long double StepSize, TPlugInParams* P, const long double* In,
                                     long double* Out) {
  (void)StepSize;
  (void)Out;
  LogValues("InitSimulationDLL2", P, In);
}
VELIX_EXPORT int32_t HasDelayDLL(TPlugInParams* P) {
  (void)P;
  return cfg.delay;
}
/* Out[k] = In[0] + k. With In[0] = 2 and three outputs that gives 2, 3, 4; with no inputs it gives
   0, 1, 2. */
VELIX_EXPORT void SimulateDLL(long double Time, TPlugInParams* P, const long double* In,
                              long double* Out) {
  char call[64];
  snprintf(call, sizeof call, "SimulateDLL t=%Lg", Time);
  LogValues(call, P, In);
  for (int k = 0; k < cfg.outputs && k < VELIX_MAX_PINS; ++k)
    Out[k] = (cfg.inputs > 0 ? In[0] : 0) + k;
}
/* Only logs the call; the outputs stay as the host left them. */
VELIX_EXPORT void SimulateDLL2(long double Time, long double StepSize, TPlugInParams* P,
                               const long double* In, long double* Out) {
  (void)In;
  (void)Out;
  Log("SimulateDLL2 %s t=%Lg h=%Lg", Name(P), Time, StepSize);
}
VELIX_EXPORT int32_t SimulateDLL3(long double Time, long double StepSize, TPlugInParams* P,
                                  const long double* In, long double* Out) {
  (void)In;
  (void)Out;
  Log("SimulateDLL3 %s t=%Lg h=%Lg", Name(P), Time, StepSize);
  /* The 1e-9 margin covers step sums that fall just short of the stop time. With stop 0.3 and step
     0.1, the third step's time counts as reached. A negative stop time never ends the run. */
  return cfg.stop >= 0 && Time >= cfg.stop - 1e-9 ? 1 : 0;
}
VELIX_EXPORT void EndSimulationDLL(void) { Log("EndSimulationDLL"); }
VELIX_EXPORT void EndSimulationDLL2(TPlugInParams* P) { Log("EndSimulationDLL2 %s", Name(P)); }
VELIX_EXPORT void DisposeUserData(TPlugInParams* P) { Log("DisposeUserData %s", Name(P)); }
/* Builds "ab" followed by 'x's up to cfg.label characters, at most 399. Label 300 gives "ab" and
   298 'x's; a label of 2 or less gives just "ab". */
VELIX_EXPORT const char* SetInputChar2(TPlugInParams* P) {
  Log("SetInputChar2 %s", Name(P));
  snprintf(inLabels, sizeof inLabels, "ab");
  for (int k = 2; k < cfg.label && k < (int)sizeof inLabels - 1; ++k) inLabels[k] = 'x';
  if (cfg.label > 2 && cfg.label < (int)sizeof inLabels) inLabels[cfg.label] = '\0';
  return inLabels;
}
/* The older variants without a parameter record return fixed literals. */
VELIX_EXPORT const char* SetInputChar(void) {
  Log("SetInputChar");
  return "xy";
}
VELIX_EXPORT const char* SetOutputChar2(TPlugInParams* P) {
  Log("SetOutputChar2 %s", Name(P));
  snprintf(outLabels, sizeof outLabels, "cd");
  return outLabels;
}
VELIX_EXPORT const char* SetOutputChar(void) {
  Log("SetOutputChar");
  return "zw";
}
VELIX_EXPORT void ShowWindowDLL(TPlugInParams* P) { Log("ShowWindowDLL %s", Name(P)); }
VELIX_EXPORT void HideWindowDLL(TPlugInParams* P) { Log("HideWindowDLL %s", Name(P)); }

/* Writes cfg.data lines "data <block> <k>" and then the end marker, all with CRLF. It stops at the
   first short write. */
VELIX_EXPORT void WriteToFile(int File, TPlugInParams* P) {
  Log("WriteToFile %s", Name(P));
  char line[128];
  for (int k = 1; k <= cfg.data; ++k) {
    int n = snprintf(line, sizeof line, "data %s %d\r\n", Name(P), k);
    if (write(File, line, (size_t)n) != n) return;
  }
  if (write(File, "end\r\n", 5) != 5) return;
}

/* Reads its own lines byte by byte up to and including the end marker, so the descriptor
 * stands right after them. */
VELIX_EXPORT void ReadFromFile(int File, TPlugInParams* P) {
  /* A line keeps at most 255 characters and CRs are skipped. Lines before "end" are joined with
     '|', as in "data R 1|data R 2". Without the marker it reads to the end of the file. */
  char text[1024] = "", line[256];
  size_t used = 0, n = 0;
  char c;
  while (read(File, &c, 1) == 1) {
    if (c == '\r') continue;
    if (c != '\n') {
      if (n < sizeof line - 1) line[n++] = c;
      continue;
    }
    line[n] = '\0';
    n = 0;
    if (strcmp(line, "end") == 0) break;
    used += (size_t)snprintf(text + used, sizeof text - used, "%s%s", used ? "|" : "", line);
    /* snprintf reports the length it would have written, so used can pass the buffer's size. The
       clamp keeps the next write inside text. */
    if (used >= sizeof text) used = sizeof text - 1;
  }
  Log("ReadFromFile %s %s", Name(P), text);
}
VELIX_EXPORT uint16_t NumberOfLinesInSystemFile(void) {
  Log("NumberOfLinesInSystemFile");
  /* Matches WriteToFile's output: data 2 means two data lines and the marker, so 3. */
  return (uint16_t)(cfg.data + 1);
}
/* Answers 1 while another text follows. With doc 1 only index 0 is written, with answer 0; with
   doc 1200 indexes 0 to 1199 are written. Doc 0 still yields one text. */
VELIX_EXPORT int32_t WriteParToDocFileDLL(TPlugInParams* P, int32_t Index, char* Text) {
  Log("WriteParToDocFileDLL %s %d", Name(P), Index);
  snprintf(Text, VELIX_DOC_TEXT_SIZE, "%s%d", docWord, Index);
  return Index + 1 < cfg.doc ? 1 : 0;
}
VELIX_EXPORT int32_t ExportParCountDLL(TPlugInParams* P, TPlugInPortRecord* Port) {
  (void)Port;
  Log("ExportParCountDLL %s", Name(P));
  /* Always reports exactly one export parameter. */
  return 1;
}
VELIX_EXPORT void GetExportParDLL(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Index,
                                  TPlugInExportPar* Par) {
  (void)Port;
  Log("GetExportParDLL %s %d", Name(P), Index);
  /* The parameter mirrors FloatValue[0], within bounds of -10 to 10. */
  snprintf(Par->ParName, VELIX_EXPORTNAME_SIZE, "Gain");
  Par->Kind = 'F';
  Par->FloatValue = P->FloatValue[0];
  Par->FloatLow = -10;
  Par->FloatHigh = 10;
}
VELIX_EXPORT void SetExportParDLL(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Index,
                                  TPlugInExportPar* Par) {
  (void)Port;
  Log("SetExportParDLL %s %d %c %Lg", Name(P), Index, Par->Kind, Par->FloatValue);
  /* Writes the value back into FloatValue[0], the same slot GetExportParDLL reads. */
  P->FloatValue[0] = Par->FloatValue;
}
VELIX_EXPORT int32_t GenerateCCode(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Mode,
                                   char* Text, int32_t MaxLength) {
  (void)Port;
  /* On entry Text holds the chunk number as digits. The answer overwrites it, taking MaxLength as
     the character count without the terminator. Mode's low byte is logged as the pass. Answering k
     < 1 makes the host ask once more, so each pass gets parts 0 and 1. */
  Log("GenerateCCode %s mode=%d k=%s", Name(P), Mode, Text);
  int k = atoi(Text);
  snprintf(Text, (size_t)MaxLength + 1, "/* #BlckStr pass %d part %d */", Mode & 0xFF, k);
  return k < 1;
}
