/*
 * A simulated I/O card for the hardware block: a loopback whose output k is input k of the
 * previous step times a gain. Its parameter lines: "INPUTS n", "OUTPUTS m", "GAIN g" and the end
 * marker. No dialogs.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velix/hwdriver.h"

#define MAX_CARD_PINS 255  /* more than a block takes: the host refuses above 50 */

typedef struct {
  int inputs, outputs;
  long double gain;
  long double previous[VELIX_MAX_PINS];
  long double stepSize;
} TCard;

/* A decimal number without locale: digits, optional fraction and exponent. */
static int ParseNumber(const char* s, long double* out) {
  /* v gathers every digit as an integer, and scale is 10 raised to the number of fraction digits;
     for "12.5E2", v = 125 and scale = 10, giving 12.5, then times 100, which is 1250. */
  long double v = 0, scale = 1;
  int sign = 1, digits = 0, exponent = 0, expSign = 1;
  while (*s == ' ') ++s;
  if (*s == '-' || *s == '+') sign = *s++ == '-' ? -1 : 1;
  for (; *s >= '0' && *s <= '9'; ++s, ++digits) v = v * 10 + (*s - '0');
  if (*s == '.')
    for (++s; *s >= '0' && *s <= '9'; ++s, ++digits) v = v * 10 + (*s - '0'), scale *= 10;
  /* A sign or a point without digits is refused, and so is "1e" without exponent digits. */
  if (digits == 0) return 0;
  if (*s == 'E' || *s == 'e') {
    ++s;
    if (*s == '-' || *s == '+') expSign = *s++ == '-' ? -1 : 1;
    if (!(*s >= '0' && *s <= '9')) return 0;
    /* Gathering stops once the exponent reaches 5000, and any digit left then fails the end check:
       "1e5000" is accepted, "1e50000" is refused. */
    for (; *s >= '0' && *s <= '9' && exponent < 5000; ++s) exponent = exponent * 10 + (*s - '0');
  }
  while (*s == ' ' || *s == '\r' || *s == '\n') ++s;
  if (*s != '\0') return 0;
  v /= scale;
  /* The exponent is applied by repeated multiplying or dividing by 10, one step per unit. */
  for (; exponent > 0; --exponent) v = expSign > 0 ? v * 10 : v / 10;
  *out = sign * v;
  return 1;
}

static int StartsWith(const char* s, const char* word) { return strncmp(s, word, strlen(word)) == 0; }

static void Dispose(void* instance, void* block) {
  (void)block;
  /* Frees the card that HWNewInstance allocated. */
  free(instance);
}

static void GetPorts(void* instance, void* block, TPlugInPortRecord* port) {
  TCard* c = (TCard*)instance;
  (void)block;
  /* Counts up to MAX_CARD_PINS fit the uint8_t fields. */
  port->InputCount = (uint8_t)c->inputs;
  port->OutputCount = (uint8_t)c->outputs;
}

static void SetStepSize(void* instance, long double h) { ((TCard*)instance)->stepSize = h; }

static void SetLogicLevels(void* instance, long double high, long double threshold, long double low) {
  (void)instance, (void)high, (void)threshold, (void)low;
}

/* k counts the host's calls, and text holds the line read after the previous call; at k = 0 that
   is the driver's file name. */
static int32_t ReadParamLine(void* instance, void* block, int32_t k, char* text, int32_t size) {
  TCard* c = (TCard*)instance;
  long double v = 0;
  (void)block, (void)size;
  if (k == 0) return 1; /* our own file name */
  /* At most 16 lines are asked for, so a damaged record cannot make the host read on without end. */
  if (k > 16) return 0; /* never more lines than ours */
  /* The end marker stops the asking; a line starting with none of the three words is ignored, but
     reading goes on. */
  if (strncmp(text, VELIX_HW_END_MARKER, strlen(VELIX_HW_END_MARKER)) == 0) return 0;
  /* A non-number or a value outside 0..255 leaves the count unchanged, and a fraction is
     truncated: "INPUTS 2.7" gives 2. */
  if (StartsWith(text, "INPUTS ") && ParseNumber(text + 7, &v) && v >= 0 && v <= MAX_CARD_PINS) c->inputs = (int)v;
  if (StartsWith(text, "OUTPUTS ") && ParseNumber(text + 8, &v) && v >= 0 && v <= MAX_CARD_PINS) c->outputs = (int)v;
  if (StartsWith(text, "GAIN ") && ParseNumber(text + 5, &v)) c->gain = v;
  return 1;
}

static void GainText(long double g, char* out, size_t size) {
  /* 21 significant digits keep a long double's value, and the comma is replaced so ParseNumber can
     read it back. */
  snprintf(out, size, "%.21Lg", g);
  for (char* p = out; *p; ++p)
    if (*p == ',') *p = '.'; /* whatever the locale */
}

/* Writes four lines for k = 0..3, ending with the marker that ReadParamLine stops at. */
static int32_t WriteParamLine(void* instance, void* block, int32_t k, char* text, int32_t size) {
  TCard* c = (TCard*)instance;
  char gain[64];
  (void)block;
  switch (k) {
    case 0: snprintf(text, (size_t)size, "INPUTS %d", c->inputs); return 1;
    case 1: snprintf(text, (size_t)size, "OUTPUTS %d", c->outputs); return 1;
    case 2: GainText(c->gain, gain, sizeof gain); snprintf(text, (size_t)size, "GAIN %s", gain); return 1;
    case 3: snprintf(text, (size_t)size, "%s", VELIX_HW_END_MARKER); return 1;
    default: return 0;
  }
}

static int32_t DocLine(void* instance, void* block, int32_t k, char* text, int32_t size) {
  TCard* c = (TCard*)instance;
  char gain[64];
  (void)block;
  /* There is only a single documentation line. */
  if (k != 0) return 0;
  GainText(c->gain, gain, sizeof gain);
  snprintf(text, (size_t)size, "Simulierte E/A-Karte: %d Eing\xC3\xA4nge, %d Ausg\xC3\xA4nge, Verst\xC3\xA4rkung %s",
           c->inputs, c->outputs, gain);
  return 1;
}

static int32_t CanSimulate(void* instance, void* block) {
  (void)block;
  /* The host sets the step size just before this check, so a run needs a positive one. */
  return ((TCard*)instance)->stepSize > 0;
}

static void InitSimulation(void* instance, void* block, const long double* in, long double* out) {
  TCard* c = (TCard*)instance;
  (void)block;
  /* previous starts with the current inputs, so the first step's outputs are those inputs times
     the gain; slots beyond the input count start at 0. */
  for (int k = 0; k < VELIX_MAX_PINS; ++k) c->previous[k] = k < c->inputs ? in[k] : 0;
  for (int k = 0; k < c->outputs && k < VELIX_MAX_PINS; ++k) out[k] = 0;
}

static void Simulate(void* instance, void* block, const long double* in, long double* out) {
  TCard* c = (TCard*)instance;
  (void)block;
  /* Outputs are computed before previous is overwritten, which gives a delay of one step: with
     gain 2, an input of 3 at step n gives 6 at step n + 1; outputs beyond the input count stay 0. */
  for (int k = 0; k < c->outputs && k < VELIX_MAX_PINS; ++k) out[k] = c->previous[k] * c->gain;
  for (int k = 0; k < c->inputs && k < VELIX_MAX_PINS; ++k) c->previous[k] = in[k];
}

static void AfterSimulation(void* instance, void* block) { (void)instance, (void)block; }

VELIX_EXPORT int32_t HWDriverName(char* buffer, int32_t size) {
  snprintf(buffer, (size_t)size, "Simulierte E/A-Karte");
  return 1;
}

VELIX_EXPORT void* HWNewInstance(void) {
  /* calloc leaves stepSize at 0, so CanSimulate fails until the host has set a step size. */
  TCard* c = (TCard*)calloc(1, sizeof(TCard));
  if (c == NULL) return NULL;
  c->inputs = 1;
  c->outputs = 1;
  c->gain = 1;
  return c;
}

VELIX_EXPORT void HWFillTable(THWDriverTable* t) {
  /* Entries not assigned stay null; DrvPinText is one of them, and the host checks it for null. */
  memset(t, 0, sizeof *t);
  t->DrvDispose = Dispose;
  t->DrvGetPorts = GetPorts;
  t->DrvSetStepSize = SetStepSize;
  t->DrvSetLogicLevels = SetLogicLevels;
  t->DrvReadParamLine = ReadParamLine;
  t->DrvWriteParamLine = WriteParamLine;
  t->DrvDocLine = DocLine;
  t->DrvCanSimulate = CanSimulate;
  t->DrvInitSimulation = InitSimulation;
  t->DrvSimulate = Simulate;
  t->DrvAfterSimulation = AfterSimulation;
#ifdef SIMIO_WITHOUT_STEP
  t->DrvSimulate = NULL; /* a broken driver for the host's checks */
#endif
}
