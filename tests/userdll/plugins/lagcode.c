/*
 * Test plug-in with C text: a first-order lag with limiter over the sum of its inputs,
 *     y(0) = lim(y0),   y(k) = lim(y(k-1) + a (K u(k) - y(k-1))),   a = 1 / (T (1/h)),
 * u the inputs added from the first on. SimulateDLL computes in the host exactly what the text of
 * GenerateCCode computes in a generated program, operation for operation, so that both runs agree
 * to the last bit. LAGCODE_INPUTS sets the number of inputs (1 unless defined); with
 * LAGCODE_ALL_DIRECTIVES the text carries, beside the lag's own, every directive a pass knows and
 * every kind of assignment (for a look at the sections, not for compiling).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velix/userdll.h"

#ifndef LAGCODE_INPUTS
#define LAGCODE_INPUTS 1
#endif

enum { K, T, YMIN, YMAX, Y0, FLOATS };

typedef struct {
  long double a, y;
} Lag;

static Lag* Of(TPlugInParams* P) { return (Lag*)P->UserData; }

static void Name(char* target, const char* text) {
  strncpy(target, text, VELIX_NAME_SIZE - 1);
  target[VELIX_NAME_SIZE - 1] = '\0';
}

static long double Limit(const TPlugInParams* P, long double y) {
  if (P->SwitchValue[0] == 0) return y;
  if (y > P->FloatValue[YMAX]) return P->FloatValue[YMAX];
  if (y < P->FloatValue[YMIN]) return P->FloatValue[YMIN];
  return y;
}

static long double Sum(const long double* In) {
  long double u = In[0];
  int k;
  for (k = 1; k < LAGCODE_INPUTS; ++k) u = u + In[k];
  return u;
}

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI; }

VELIX_EXPORT void GetParameterStruct(TPlugInParams* P) {
  static const char* const names[FLOATS] = {"K", "T", "yMin", "yMax", "y0"};
  static const long double values[FLOATS] = {1, 1, -1, 1, 0};
  int k;
  P->FloatCount = FLOATS;
  P->IntCount = 0;
  P->SwitchCount = 1;
  for (k = 0; k < FLOATS; ++k) {
    Name(P->FloatName[k], names[k]);
    P->FloatValue[k] = values[k];
    P->FloatLow[k] = P->FloatHigh[k] = 0; /* any value */
  }
  Name(P->SwitchName[0], "Begrenzung");
  P->SwitchValue[0] = 1;
}

VELIX_EXPORT void InitUserDLL(TPlugInParams* P) { P->UserData = calloc(1, sizeof(Lag)); }

VELIX_EXPORT void DisposeUserDLL(TPlugInParams* P) {
  free(P->UserData);
  P->UserData = NULL;
}

VELIX_EXPORT void GetNumberOfInputsOutputs2(TPlugInPortRecord* Port, char* ParameterFile,
                                            void* UserData, uint8_t* Reserved) {
  char name[16];
  int k;
  (void)ParameterFile;
  (void)UserData;
  (void)Reserved;
  Port->InputCount = LAGCODE_INPUTS;
  Port->OutputCount = 1;
  for (k = 0; k < LAGCODE_INPUTS; ++k) {
    snprintf(name, sizeof name, "u%d", k + 1);
    Name(Port->InputName[k], name);
  }
  Name(Port->OutputName[0], "y");
}

VELIX_EXPORT void InitSimulationDLL2(long double StepSize, TPlugInParams* P, const long double* In,
                                     long double* Out) {
  Lag* lag = Of(P);
  (void)In;
  lag->a = 1.0L / (P->FloatValue[T] * (1.0L / StepSize));
  lag->y = Limit(P, P->FloatValue[Y0]);
  Out[0] = lag->y;
}

VELIX_EXPORT void SimulateDLL(long double Time, TPlugInParams* P, const long double* In,
                              long double* Out) {
  Lag* lag = Of(P);
  (void)Time;
  lag->y = Limit(P, lag->y + lag->a * (P->FloatValue[K] * Sum(In) - lag->y));
  Out[0] = lag->y;
}

/* ---- the C text, by pass and call number ------------------------------------------------ */

/* "%i1+%i2+...": the inputs' sum as the step function's argument. */
static void SumText(char* text, size_t size) {
  size_t n = 0;
  int k;
  text[0] = '\0';
  for (k = 1; k <= LAGCODE_INPUTS && n < size; ++k)
    n += (size_t)snprintf(text + n, size - n, "%s%%i%d", k == 1 ? "" : "+", k);
}

static const char* const kTypeText =
    "#ifndef LAGCODE_TYPE\r\n#define LAGCODE_TYPE\r\n"
    "typedef struct { long double K, T, yMin, yMax, y0, a, y; int limited; } LagCodeStruct;\r\n"
    "#endif\r\nLagCodeStruct #BlckStr;";

static const char* const kFunctionText[] = {
    "#ifndef LAGCODE_FCTS\r\n#define LAGCODE_FCTS\r\n"
    "static long double LagCode_limit(const LagCodeStruct *s, long double y)\r\n{\r\n"
    "  if (!s->limited) return y;\r\n  if (y > s->yMax) return s->yMax;\r\n"
    "  if (y < s->yMin) return s->yMin;\r\n  return y;\r\n}",
    "static void LagCode_init(LagCodeStruct *s, SVartyp u, SVartyp *y)\r\n{\r\n  (void)u;\r\n"
    "  s->a = 1.0L / (s->T * INVDELTAT);\r\n  s->y = LagCode_limit(s, s->y0);\r\n  *y = s->y;\r\n}",
    "static SVartyp LagCode_step(LagCodeStruct *s, long double u)\r\n{\r\n"
    "  s->y = LagCode_limit(s, s->y + s->a * (s->K * u - s->y));\r\n  return s->y;\r\n}\r\n#endif",
};

#ifdef LAGCODE_ALL_DIRECTIVES
/* The further chunks of a pass, after the lag's own; NULL ends them. */
static const char* Extra(int pass, int k) {
  static const char* const define[] = {
      ">constfile\r\n#define LAGCODE_CONST 2\r\n>NormalFile\r\n#define LAGCODE_DIRECTIVES 1", NULL};
  static const char* const include[] = {
      ">CONSTFILE\r\naddtoinclude (\"lagcode.h\")\r\nextern int lagcode_seen;\r\n>NORMALFILE", NULL};
  static const char* const global[] = {"WriteBlockFunction(/*Range Check*/)", NULL};
  static const char* const function[] = {"writeblockfunction(/*PT1-element*/)", NULL};
  static const char* const assign[] = {"CASSIGN(AS_CSN,(%s),C,0.5)",
                                       "CASSIGN(AS_FSN,(%s),F,-0.25)",
                                       "CASSIGN(AS_PN,(p),P,3,75)",
                                       "cassign(as_cint,(%d),CI,7)",
                                       "CASSIGN(AS_FINT,(%d),FI,-3)",
                                       "CASSIGN(AS_LONG,(n),N,123456)",
                                       "CASSIGN(AS_STRING,(title),Titel,say \"hi\" C:\\temp)",
                                       "CASSIGN(AS_CHAR,(mark),Zeichen,#)",
                                       "CASSIGN(AS_ASSIGN,(fn),Funktion,LagCode_step)",
                                       "CASSIGN(AS_CODE,(x),Code,#BlckStr.y=0;)",
                                       NULL};
  static const char* const init[] = {"/* #BlckStr:\r\n   #SpaceOfBlckStr twelve inputs, %i12 first: */", NULL};
  static const char* const* const table[] = {define, include, NULL, global, function, assign, init, NULL, NULL};
  const char* const* chunks = pass >= 0 && pass <= 8 ? table[pass] : NULL;
  int n;
  if (chunks == NULL) return NULL;
  for (n = 0; n < k; ++n)
    if (chunks[n] == NULL) return NULL;
  return chunks[k];
}
#endif

/* Writes chunk k of the pass into Text; non-zero while another chunk follows. */
static int32_t Chunk(TPlugInParams* P, int pass, int k, char* Text, size_t size) {
  static const char* const fields[FLOATS] = {"K", "T", "yMin", "yMax", "y0"};
  char sum[160];
  switch (pass) {
    case 0: snprintf(Text, size, "#define LAGCODE_VERSION 1"); return 0;
    case 1: snprintf(Text, size, "AddToInclude(<float.h>)"); return 0;
    case 2: snprintf(Text, size, "%s", kTypeText); return 0;
    case 4: snprintf(Text, size, "%s", kFunctionText[k]); return k < 2;
    case 5: /* one assignment per chunk: pass-5 chunks are joined into one line */
      if (k < FLOATS)
        snprintf(Text, size, "CASSIGN(AS_SN,(%s),%s,%.21Lg)", fields[k], P->FloatName[k], P->FloatValue[k]);
      else
        snprintf(Text, size, "CASSIGN(AS_INT,(limited),%s,%d)", P->SwitchName[0], P->SwitchValue[0] != 0);
      return k < FLOATS;
    case 6:
      SumText(sum, sizeof sum);
      snprintf(Text, size, "LagCode_init(&#BlckStr,%s,%%o1);", sum);
      return 0;
    case 7:
      SumText(sum, sizeof sum);
      snprintf(Text, size, "#NoFunctionCall %%o1=LagCode_step(&#BlckStr,%s);", sum);
      return 0;
    case 8: snprintf(Text, size, "/* #BlckStr holds no memory */"); return 0;
    default: Text[0] = '\0'; return 0;
  }
}

/* The lag's own chunks, then (with LAGCODE_ALL_DIRECTIVES) the further ones of the pass. */
VELIX_EXPORT int32_t GenerateCCode(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Mode,
                                   char* Text, int32_t MaxLength) {
  const int pass = Mode & 0xFFFF;
  int k = atoi(Text);
  (void)Port;
#ifdef LAGCODE_ALL_DIRECTIVES
  {
    static int own = 0; /* the number of the lag's own chunks in this pass */
    const char* extra;
    if (k == 0) own = 0;
    if (own == 0) {
      if (Chunk(P, pass, k, Text, (size_t)MaxLength + 1) != 0) return 1;
      own = k + 1;
      return Extra(pass, 0) != NULL;
    }
    k -= own;
    extra = Extra(pass, k);
    snprintf(Text, (size_t)MaxLength + 1, "%s", extra != NULL ? extra : "");
    return Extra(pass, k + 1) != NULL;
  }
#else
  return Chunk(P, pass, k, Text, (size_t)MaxLength + 1);
#endif
}
