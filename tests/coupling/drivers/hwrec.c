/*
 * A recording hardware driver for the tests: all 20 entries, each call appended as one line to
 * the file named by $VELIX_HWREC_LOG. Its parameter lines are "PINS n m" and "LINE <text>"
 * lines, then the end marker; it writes an empty line (skipped by the host) between them.
 * Built as HWREC.so, and as XNO18.so without entry 18.
 */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velix/hwdriver.h"

/* Per-instance state, made zeroed by HWNewInstance with one input and two outputs. It holds the
   pin counts that GetPorts reports and up to four stored LINE texts, each kept to at most 127
   characters. */
typedef struct {
  int inputs, outputs;
  char lines[4][128];
  int lineCount;
} TRec;

/* The attribute lets the compiler check each Log call's arguments against its printf-style format. */
__attribute__((format(printf, 1, 2)))
static void Log(const char* format, ...) {
  /* Without the environment variable nothing is logged. The file is opened in append mode and
     closed on every call, so each call's line is written out before the next call starts. */
  const char* path = getenv("VELIX_HWREC_LOG");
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

static void Configure(void* i) { (void)i; Log("Configure"); }
/* Its block I/O dialog adds one input each time, as a user adding a channel would. */
static void EditBlockIO(void* i, void* b) {
  (void)b;
  Log("EditBlockIO");
  /* Each call grows the input count by one, and the next GetPorts call reports the new count. */
  ++((TRec*)i)->inputs;
}
static void TestHardware(void* i, void* b) { (void)i, (void)b; Log("TestHardware"); }
static void Dispose(void* i, void* b) { (void)b; Log("Dispose"); free(i); }
static void GetPorts(void* i, void* b, TPlugInPortRecord* p) {
  TRec* r = (TRec*)i;
  (void)b;
  Log("GetPorts");
  p->InputCount = (uint8_t)r->inputs;
  p->OutputCount = (uint8_t)r->outputs;
}
static void PinText(void* i, void* b, uint8_t isOutput, uint8_t pin, uint8_t fixed, char* text) {
  (void)i, (void)b;
  Log("PinText %d %d %d %s", isOutput, pin, fixed, text);
  /* The incoming text is logged first and then replaced, so pin 3 comes back as "pin 3". */
  snprintf(text, VELIX_HW_PINTEXT_SIZE, "pin %d", pin);
}
static void SetStepSize(void* i, long double h) { (void)i; Log("SetStepSize %.3Lf", h); }
static void SetLogicLevels(void* i, long double high, long double threshold, long double low) {
  (void)i;
  Log("SetLogicLevels %.3Lf %.3Lf %.3Lf", high, threshold, low);
}
static int32_t SetCCodeSettings(void* i, const char* s) { (void)i; Log("SetCCodeSettings %s", s); return 0; }
static int32_t ReadParamLine(void* i, void* b, int32_t k, char* text, int32_t size) {
  TRec* r = (TRec*)i;
  (void)b, (void)size;
  Log("ReadParamLine %d %s", k, text);
  if (k == 0) return 1;
  if (strcmp(text, VELIX_HW_END_MARKER) == 0) return 0;
  /* If only one number follows "PINS ", only the input count changes and the output count keeps
     its old value. */
  if (strncmp(text, "PINS ", 5) == 0) sscanf(text + 5, "%d %d", &r->inputs, &r->outputs);
  /* A fifth and any later LINE line is ignored once four are stored. */
  if (strncmp(text, "LINE ", 5) == 0 && r->lineCount < 4) snprintf(r->lines[r->lineCount++], 128, "%s", text + 5);
  return 1;
}
static int32_t WriteParamLine(void* i, void* b, int32_t k, char* text, int32_t size) {
  TRec* r = (TRec*)i;
  (void)b;
  Log("WriteParamLine %d", k);
  /* The order of lines is PINS, then an empty line, then the stored LINE lines, then the end
     marker. With two stored lines, k=2 and k=3 give LINE texts, k=4 gives the marker, and k=5
     returns 0. */
  if (k == 0) return snprintf(text, (size_t)size, "PINS %d %d", r->inputs, r->outputs), 1;
  if (k == 1) return text[0] = '\0', 1; /* an empty text with a nonzero result: skipped */
  if (k - 2 < r->lineCount) return snprintf(text, (size_t)size, "LINE %s", r->lines[k - 2]), 1;
  if (k - 2 == r->lineCount) return snprintf(text, (size_t)size, "%s", VELIX_HW_END_MARKER), 1;
  return 0;
}
static int32_t DocLine(void* i, void* b, int32_t k, char* text, int32_t size) {
  (void)i, (void)b;
  Log("DocLine %d", k);
  if (k == 0) return snprintf(text, (size_t)size, "Aufzeichnender Treiber"), 1;
  return 0;
}
static int32_t GenerateCCode(void* i, void* b, int32_t mode, char* text, int32_t size) {
  (void)i, (void)b;
  Log("GenerateCCode %d", mode);
  /* The structure pass names the block's variable; every other pass leaves the buffer as it is. */
  if ((mode & 0xFFFF) == 2) snprintf(text, (size_t)size + 1, "HWCARD #BlckStr;");
  return 0;
}
static int32_t CanSimulate(void* i, void* b) { (void)i, (void)b; Log("CanSimulate"); return 1; }
static void InitSimulation(void* i, void* b, const long double* in, long double* out) {
  TRec* r = (TRec*)i;
  (void)b;
  /* When there are no inputs, the logged value is 0 and in[0] is not read. */
  Log("InitSimulation %.3Lf", r->inputs > 0 ? in[0] : 0.0L);
  /* Starting outputs are 100+k, so the default two outputs begin at 100 and 101. */
  for (int k = 0; k < r->outputs; ++k) out[k] = 100 + k;
}
static void Simulate(void* i, void* b, const long double* in, long double* out) {
  TRec* r = (TRec*)i;
  (void)b;
  Log("Simulate %.3Lf", r->inputs > 0 ? in[0] : 0.0L);
  /* Each output is the first input plus its index. Input 3.5 gives 3.5 and 4.5, and with no inputs
     the outputs are 0 and 1. */
  for (int k = 0; k < r->outputs; ++k) out[k] = (r->inputs > 0 ? in[0] : 0) + k;
}
static void AfterSimulation(void* i, void* b) { (void)i, (void)b; Log("AfterSimulation"); }

VELIX_EXPORT int32_t HWDriverName(char* buffer, int32_t size) {
#ifdef HWREC_WITHOUT_ENTRY_18
  /* The reduced build reports its own name, so the two builds show as separate entries in a driver
     list. */
  snprintf(buffer, (size_t)size, "Treiber ohne Schrittfunktion");
#else
  snprintf(buffer, (size_t)size, "Aufzeichnender Treiber");
#endif
  return 1;
}

VELIX_EXPORT void* HWNewInstance(void) {
  /* calloc zeroes the stored lines and lineCount. If allocation fails, NULL is returned and
     nothing is logged. */
  TRec* r = (TRec*)calloc(1, sizeof(TRec));
  if (r == NULL) return NULL;
  r->inputs = 1;
  r->outputs = 2;
  Log("NewInstance");
  return r;
}

VELIX_EXPORT void HWFillTable(THWDriverTable* t) {
  t->DrvConfigure = Configure;
  t->DrvEditBlockIO = EditBlockIO;
  t->DrvTestHardware = TestHardware;
  t->DrvDispose = Dispose;
  t->DrvGetPorts = GetPorts;
  t->DrvPinText = PinText;
  t->DrvSetStepSize = SetStepSize;
  t->DrvSetLogicLevels = SetLogicLevels;
  t->HWSetCCodeSettings = SetCCodeSettings;
  t->DrvReadParamLine = ReadParamLine;
  t->DrvWriteParamLine = WriteParamLine;
  t->DrvDocLine = DocLine;
  t->HWGenerateCCode = GenerateCCode;
  t->DrvCanSimulate = CanSimulate;
  t->DrvInitSimulation = InitSimulation;
  t->DrvSimulate = Simulate;
  t->DrvAfterSimulation = AfterSimulation;
#ifdef HWREC_WITHOUT_ENTRY_18
  /* The pointer set just above is cleared again, so this build leaves its step entry empty. */
  t->DrvSimulate = NULL;
#endif
}
