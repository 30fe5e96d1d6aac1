/* Library blocks of the display and file-output blocks (every number format: a fixed-point
   signal is written as its real value, see the block "output values"). Numbers are written
   as the simulator writes them: from the exact decimal expansion of the value, rounded half
   up in magnitude, never through the C library's own rounding of short formats. */

/*output texts*/
#INSERTBLOCK /*output values*/
#include <math.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
/* The exact decimal digits of |x| (no leading or trailing zeros) and the exponent e with
   |x| = 0.d1d2... * 10^e; an empty digit string for 0. printf's long conversion is exact for
   the precision asked, and 400 digits hold the expansion of every value above 1e-250. */
MEM_ATTRIBUTE void KX_ExactDigits(long double x, char *digits, int *e, int *negative)
{
  char buffer[480], *p = buffer, *d = digits;
  int exponent;
  *negative = signbit(x) != 0;
  digits[0] = 0;
  *e = 0;
  if (x == 0) return;
  snprintf(buffer, sizeof buffer, "%.400Le", fabsl(x));
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') *d++ = *p;
  *d = 0;
  exponent = atoi(p + 1);
  while (d > digits && d[-1] == '0') *--d = 0;
  *e = exponent + 1;
}

/* The first n digits, the next one deciding upwards from 5 (a carry may lengthen the number
   by a place); shorter strings are filled with zeros. */
MEM_ATTRIBUTE void KX_RoundDigits(char *digits, int n, int *e)
{
  int len = (int)strlen(digits), i;
  const int up = len > n && digits[n] >= '5';
  for (i = len; i < n; ++i) digits[i] = '0';
  digits[n] = 0;
  if (!up) return;
  for (i = n; i > 0 && digits[i - 1] == '9'; --i) digits[i - 1] = '0';
  if (i == 0)
  {
    memmove(digits + 1, digits, (size_t)n);
    digits[0] = '1';
    digits[n] = 0;
    ++*e;
  }
  else
    ++digits[i - 1];
}

MEM_ATTRIBUTE int KX_Special(long double x, char *out)
{
  if (isnan(x)) strcpy(out, "NAN");
  else if (isinf(x)) strcpy(out, x < 0 ? "-INF" : "INF");
  else return 0;
  return 1;
}

/* " d.ddddddddddddddE+dddd": 15 significant digits, a blank for the sign of positive values. */
MEM_ATTRIBUTE void KX_Real23(long double x, char *out)
{
  char digits[480], special[8];
  int e, negative;
  if (KX_Special(x, special))
  {
    sprintf(out, "%23s", special);
    return;
  }
  KX_ExactDigits(x, digits, &e, &negative);
  if (!digits[0])
  {
    strcpy(out, " 0.00000000000000E+0000");
    return;
  }
  KX_RoundDigits(digits, 15, &e);
  sprintf(out, "%c%c.%sE%c%04d", negative ? '-' : ' ', digits[0], digits + 1, e - 1 < 0 ? '-' : '+',
          abs(e - 1));
}

/* The general form of p significant digits: trailing zeros dropped, scientific "d.ddE-5" for
   exponents below -4 or from p on, otherwise fixed. */
MEM_ATTRIBUTE void KX_General(long double x, int p, char *out)
{
  char digits[480];
  int e, negative, len, k;
  if (KX_Special(x, out)) return;
  KX_ExactDigits(x, digits, &e, &negative);
  if (!digits[0])
  {
    strcpy(out, "0");
    return;
  }
  KX_RoundDigits(digits, p, &e);
  for (len = p; len > 0 && digits[len - 1] == '0'; --len) digits[len - 1] = 0;
  if (negative) *out++ = '-';
  if (e < -3 || e > p)
  {
    *out++ = digits[0];
    if (len > 1) out += sprintf(out, ".%s", digits + 1);
    sprintf(out, "E%d", e - 1);
    return;
  }
  if (e <= 0)
  {
    out += sprintf(out, "0.");
    for (k = 0; k < -e; ++k) *out++ = '0';
    strcpy(out, digits);
  }
  else if (len <= e)
  {
    out += sprintf(out, "%s", digits);
    for (k = len; k < e; ++k) *out++ = '0';
    *out = 0;
  }
  else
    sprintf(out, "%.*s.%s", e, digits, digits + e);
}

/* The fixed form with `decimals` places (values from 10^18 on in the general form of 18). */
MEM_ATTRIBUTE void KX_Fixed(long double x, int decimals, char *out)
{
  char digits[480], all[520];
  int e, negative, keep, len;
  if (KX_Special(x, out)) return;
  if (decimals < 0 || decimals > 18) decimals = 2;
  KX_ExactDigits(x, digits, &e, &negative);
  if (digits[0] && e > 18)
  {
    KX_General(x, 18, out);
    return;
  }
  keep = e + decimals;
  if (!digits[0] || keep < 0 || (keep == 0 && digits[0] < '5'))
    digits[0] = 0;
  else if (keep == 0)
    strcpy(digits, "1"), e = 1 - decimals;
  else
    KX_RoundDigits(digits, keep, &e);
  for (len = (int)strlen(digits); digits[0] && len < e + decimals; ++len) digits[len] = '0';
  if (digits[0]) digits[e + decimals] = 0; /* a carry moved the point: one place more */
  if (!digits[0])
    memset(all, '0', (size_t)decimals + 1), all[decimals + 1] = 0;
  else if (e <= 0)
  {
    memset(all, '0', (size_t)(1 - e));
    strcpy(all + 1 - e, digits);
  }
  else
    strcpy(all, digits);
  len = (int)strlen(all);
  if (digits[0] && negative) *out++ = '-';
  out += sprintf(out, "%.*s", len - decimals, all);
  if (decimals > 0) sprintf(out, ".%s", all + len - decimals);
}

/* Line ends of the simulator's files. */
#LOCALDEFINE KX_EOL "\r\n"

/* A display's line: its name, the time of the sample and each value, tab-separated. */
MEM_ATTRIBUTE void KX_DisplayLine(const char *name, long long counter, va_list signals)
{
  SVartyp *x;
  fprintf(stderr, "%s\t%.21Lg", name, KX_SAMPLE_TIME(counter));
  while ((x = va_arg(signals, SVartyp *)) != NULL) fprintf(stderr, "\t%.21Lg", KX_REAL(*x));
  fprintf(stderr, "\n");
}

#LOCALDEFINE KX_DISPLAY_FUNCTIONS(Prefix, Type)                 \
  MEM_ATTRIBUTE void Prefix##_init(Type *p, ...)           \
  {                                                        \
    va_list signals;                                       \
    p->Counter = 0;                                        \
    va_start(signals, p);                                  \
    KX_DisplayLine(p->name, p->Counter, signals);          \
    va_end(signals);                                       \
  }                                                        \
  MEM_ATTRIBUTE void Prefix##_fct(Type *p, ...)            \
  {                                                        \
    va_list signals;                                       \
    va_start(signals, p);                                  \
    KX_DisplayLine(p->name, ++p->Counter, signals);        \
    va_end(signals);                                       \
  }                                                        \
  MEM_ATTRIBUTE void Prefix##_free(Type *p) { (void)p; }
/*END*/

/*timeresponse*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(TimeResponse, TIMERESPONSEStruct)
/*END*/

/*plotter*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(Recorder, RECORDERStruct)
/*END*/

/*oscilloscope*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(Oscilloscope, OSCILLOSCOPEStruct)
/*END*/

/*analog display*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(AnalogDisplay, ANALOGDISPLAYStruct)
/*END*/

/*digital display*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(DigitalDisplay, DIGITALDISPLAYStruct)
/*END*/

/*bargraph*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(Bargraph, BARGRAPHStruct)
/*END*/

/*trajectory display*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(TrajectoryDisplay, TRAJECTORYStruct)
/*END*/

/*status display*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(StateDisplay, STATEDISPLAYStruct)
/*END*/

/*FFT*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(FFTDisplay, FFTStruct)
/*END*/

/*multi plot*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(MultiPlot, MULTIPLOTStruct)
/*END*/

/*bode plot*/
#INSERTBLOCK /*output texts*/
KX_DISPLAY_FUNCTIONS(BodePlot, BODEPLOTStruct)
/*END*/

/*fileoutput*/
#INSERTBLOCK /*output texts*/
/* "time   value" lines of the *.SIM format: online at once, otherwise kept and written when
   the controller is freed. A sample is written when the interval has passed since the last. */
MEM_ATTRIBUTE void KX_FileLine(FILEOUTPUTStruct *p, long double t, SVartyp v)
{
  char a[32], b[32];
  KX_Real23(t, a);
  KX_Real23(KX_REAL(v), b);
  if (p->f) fprintf(p->f, "%s   %s" KX_EOL, a, b);
}

MEM_ATTRIBUTE void KX_FileSample(FILEOUTPUTStruct *p, SVartyp v)
{
  const long double t = KX_SAMPLE_TIME(p->Counter);
  if (p->online)
  {
    KX_FileLine(p, t, v);
    return;
  }
  if (p->Count == p->Capacity)
  {
    const long long capacity = p->Capacity ? 2 * p->Capacity : 1024;
    long double *times = (long double *)realloc(p->Times, (size_t)capacity * sizeof(long double));
    SVartyp *values = times ? (SVartyp *)realloc(p->Values, (size_t)capacity * sizeof(SVartyp)) : NULL;
    if (times) p->Times = times;
    if (!values) return; /* out of memory: the sample is lost, the run goes on */
    p->Values = values;
    p->Capacity = capacity;
  }
  p->Times[p->Count] = t;
  p->Values[p->Count++] = v;
}

MEM_ATTRIBUTE void FileOutput_init(FILEOUTPUTStruct *p, SVartyp *x)
{
  p->f = fopen(p->filename, "wb");
  if (!p->f) fprintf(stderr, "%s: cannot be written\n", p->filename);
  p->Counter = 0;
  p->Elapsed = 0;
  p->Count = p->Capacity = 0;
  p->Times = NULL;
  p->Values = NULL;
  KX_FileSample(p, *x);
}

MEM_ATTRIBUTE void FileOutput_fct(FILEOUTPUTStruct *p, SVartyp *x)
{
  ++p->Counter;
  p->Elapsed += KX_STEP_TIME;
  if (p->Elapsed - KX_REAL(p->interval) > -1e-15)
  {
    KX_FileSample(p, *x);
    p->Elapsed = 0;
  }
}

MEM_ATTRIBUTE void FileOutput_free(FILEOUTPUTStruct *p)
{
  long k;
  for (k = 0; k < p->Count; ++k) KX_FileLine(p, p->Times[k], p->Values[k]);
  free(p->Times);
  free(p->Values);
  p->Times = NULL;
  p->Values = NULL;
  p->Count = p->Capacity = 0;
  if (p->f) fclose(p->f);
  p->f = NULL;
}
/*END*/

/*tablefileoutput*/
#INSERTBLOCK /*output texts*/
/* One number cell: the general form of 8 digits right-aligned in 16 places (autoformat) or the
   fixed form FracBits places right-aligned in IntBits, then filled with blanks to `width`; the
   decimal point becomes `dez`. */
MEM_ATTRIBUTE void KX_TabNumber(const TABFILEOUTPUTStruct *p, long double v, int width, char dez, char *out)
{
  char text[560];
  if (p->autoformat)
    KX_General(v, 8, text);
  else
    KX_Fixed(v, p->FracBits, text);
  sprintf(out, "%*s", p->autoformat ? 16 : p->IntBits, text);
  sprintf(out + strlen(out), "%*s", (int)(width > (int)strlen(out) ? width - strlen(out) : 0), "");
  if (dez != '.' && strchr(out, '.')) *strchr(out, '.') = dez;
}

MEM_ATTRIBUTE void KX_TabLine(TABFILEOUTPUTStruct *p, SVartyp **x)
{
  char cell[600];
  int i;
  if (!p->f) return;
  if (p->TimeMode == 1)
  {
    KX_TabNumber(p, KX_SAMPLE_TIME(p->Counter), 24, p->col1dez, cell);
    fprintf(p->f, "%s%c", cell, p->colsep);
  }
  else if (p->TimeMode == 2 || p->TimeMode == 3)
  {
    const time_t now = time(NULL);
    const struct tm *c = localtime(&now);
    if (p->TimeMode == 3)
      sprintf(cell, "%02d.%02d.%d %02d:%02d:%02d", c->tm_mday, c->tm_mon + 1, c->tm_year + 1900, c->tm_hour,
              c->tm_min, c->tm_sec);
    else
      sprintf(cell, "%02d:%02d:%02d", c->tm_hour, c->tm_min, c->tm_sec);
    fprintf(p->f, "%-24s%c", cell, p->colsep);
  }
  for (i = 0; i < p->n; ++i)
  {
    KX_TabNumber(p, KX_REAL(*x[i]), 16, p->colndez, cell);
    fprintf(p->f, "%s", cell);
    if (i != p->n - 1) fputc(p->colsep, p->f);
  }
  fprintf(p->f, KX_EOL);
  fflush(p->f);
}

/* The n value signals, then the trigger: a line while it is high, or at its rising edge with
   PosEdgeTrigger. At the start a line only for a high trigger without edge triggering. */
MEM_ATTRIBUTE void KX_TabSignals(TABFILEOUTPUTStruct *p, va_list signals, SVartyp **x, SVartyp **trigger)
{
  int i;
  for (i = 0; i < p->n && i < MAX_INPUT; ++i) x[i] = va_arg(signals, SVartyp *);
  *trigger = va_arg(signals, SVartyp *);
}

MEM_ATTRIBUTE void TabFileOutput_init(TABFILEOUTPUTStruct *p, ...)
{
  SVartyp *x[MAX_INPUT], *trigger;
  va_list signals;
  FILE *probe = p->append ? fopen(p->filename, "rb") : NULL;
  if (probe) fclose(probe);
  p->f = fopen(p->filename, probe ? "ab" : "wb");
  if (!p->f) fprintf(stderr, "%s: cannot be written\n", p->filename);
  va_start(signals, p);
  KX_TabSignals(p, signals, x, &trigger);
  va_end(signals);
  p->Counter = 0;
  p->TriggerWasHigh = *trigger > THRESHOLD;
  if (!p->PosEdgeTrigger && p->TriggerWasHigh) KX_TabLine(p, x);
}

MEM_ATTRIBUTE void TabFileOutput_fct(TABFILEOUTPUTStruct *p, ...)
{
  SVartyp *x[MAX_INPUT], *trigger;
  va_list signals;
  int high;
  va_start(signals, p);
  KX_TabSignals(p, signals, x, &trigger);
  va_end(signals);
  ++p->Counter;
  high = *trigger > THRESHOLD;
  if (p->PosEdgeTrigger ? high && !p->TriggerWasHigh : high) KX_TabLine(p, x);
  p->TriggerWasHigh = high;
}

MEM_ATTRIBUTE void TabFileOutput_free(TABFILEOUTPUTStruct *p)
{
  if (p->f) fclose(p->f);
  p->f = NULL;
}
/*END*/
