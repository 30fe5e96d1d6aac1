/* Library blocks of the signal sources (floating point; the fixed-point forms are those of
   fixed_inputs.c). The time of sample k is k * h with h = One/INVDELTAT, the product the
   simulator forms. */

/*Source time*/
MEM_ATTRIBUTE SVartyp KX_SampleTime(SVartyp counter) { return counter * (One / INVDELTAT); }
/*END*/

/*Constant*/
#INSERTBLOCK /*Parameter value*/
MEM_ATTRIBUTE SVartyp Constant_fct(CONSTANTStruct *p) { return p->c; }
/* The one exported parameter c (every number names it, as in the block), a real value. */
MEM_ATTRIBUTE int Constant_SetParam(void *v, int number, double value)
{
  (void)number;
  ((CONSTANTStruct *)v)->c = KX_ParamValue(value);
  return 0;
}
MEM_ATTRIBUTE int Constant_GetParam(void *v, int number, double *value)
{
  (void)number;
  *value = KX_ParamReal(((CONSTANTStruct *)v)->c);
  return 0;
}
/*END*/

/*Simulationtime*/
#INSERTBLOCK /*Decimal time*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Simulationtime (fixedpoint)*/
#else
/* mode 0 the time of the sample, 1 the step width, 2 the end time SimT. */
MEM_ATTRIBUTE SVartyp SimulationTime(SIMTIMEStruct *p)
{
  const SVartyp h = One / INVDELTAT, t = (SVartyp)(p->Counter++) * h;
  return p->mode == 1 ? h : p->mode == 2 ? p->SimT : t;
}
#endif
/*END*/

/*Sinus generator (floatingpoint)*/
#include <tgmath.h>
#INSERTBLOCK /*Source time*/
#INSERTBLOCK /*Decimal time*/
/* Amplitude sin(w (t - delay) + phase) + offset, the offset alone before the delay; with
   ZeroStart the first sample is 0. The delay compares the times as the simulator forms them
   (the step count times the decimal step against the decimal delay, in long double): a delay
   that is a whole multiple of the step ends in the simulator's step. */
MEM_ATTRIBUTE SVartyp SinusGenerator(SINUSGENERATORStruct *p)
{
  const SVartyp t = KX_SampleTime(p->Counter);
  const long double at = (long double)p->Counter * KX_DecimalStep();
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  if (at < KX_DecimalTime(p->DelayTime)) return p->Offset;
  return p->Amplitude * sin(p->AngularFrequency * (t - p->DelayTime) + p->Phase) + p->Offset;
}
/*END*/

/*Pulse generator*/
#INSERTBLOCK /*Decimal time*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Pulse generator (fixedpoint)*/
#else
#include <tgmath.h>
/* Rise, top, fall and base of a period; c is the time since the delay. The times in long
   double from the times as the user gave them, as the simulator forms them: a pulse that ends
   at a whole multiple of the step ends in the simulator's step. */
static SVartyp KX_PulseValue(const PULSEGENERATORStruct *p, long double c)
{
  const long double a = p->Amplitude, off = p->Offset, eps = 1e-15L, period = KX_DecimalTime(p->TPeriod);
  const long double rise = KX_DecimalTime(p->TRise), width = KX_DecimalTime(p->TWidth), fall = KX_DecimalTime(p->TFall);
  if (c >= period) c = fmod(c, period);
  if (c < rise && rise != 0) return (SVartyp)(c * (a / rise) + off);
  if (c >= rise && c < width - fall + eps) return (SVartyp)(a + off);
  if (c >= width - fall + eps && c < width && fall != 0) return (SVartyp)((a / fall) * (width - c) + off);
  return p->Offset;
}

MEM_ATTRIBUTE SVartyp PulseGenerator(PULSEGENERATORStruct *p)
{
  const long double t = (long double)p->Counter * KX_DecimalStep(), delay = KX_DecimalTime(p->DelayTime);
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  if (t < delay) return p->Offset;
  return p->TPeriod > 0 ? KX_PulseValue(p, t - delay) : p->Offset;
}
#endif
/*END*/

/*VCO (floatingpoint)*/
#include <tgmath.h>
/* The phase advances by h * omega, omega = u W (linear) or 10^u W, and is kept in [0, 2 pi). */
MEM_ATTRIBUTE SVartyp VCO_init(VCOStruct *p, SVartyp u)
{
  (void)u;
  p->phi = 0;
  return p->OFFSET;
}
MEM_ATTRIBUTE SVartyp VCO_fct(VCOStruct *p, SVartyp u)
{
  const SVartyp twoPi = (SVartyp)6.28318530717958647692528676655900577L, oneByTwoPi = 1 / twoPi;
  const SVartyp omega = p->LINEAR ? u * p->W : pow((SVartyp)10, u) * p->W;
  SVartyp phi = p->phi + One / INVDELTAT * omega;
  phi -= floor(phi * oneByTwoPi) * twoPi;
  p->phi = phi;
  return sin(phi) * p->AM + p->OFFSET;
}
/*END*/

/*Driving curve*/
#INSERTBLOCK /*Decimal time*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Driving curve (fixedpoint)*/
#else
#include <tgmath.h>
#INSERTBLOCK /*Source time*/
/* Run-up from 0 to A in TH: parabolic for TV at both ends, straight between. */
MEM_ATTRIBUTE SVartyp DrivingCurve(DRIVINGCURVEStruct *p)
{
  const SVartyp t = KX_SampleTime(p->Counter), a = p->A, tv = p->TV, th = p->TH;
  const long double at = (long double)p->Counter * KX_DecimalStep();
  SVartyp d, half, r;
  p->Counter = p->Counter + 1;
  /* As the simulator: only overlapping pieces (TH <= 2 TV), TH = TV and NaN give the step, at
     TH as the simulator's times reach it; a TV of 0 or below and an infinite TH run by the
     pieces (t < TV is then no time of a run). */
  if (!(th > 2 * tv && th != tv)) return at >= KX_DecimalTime(th) ? a : 0;
  d = th - tv;
  half = a * tv * (SVartyp)0.5 / d;
  if (t < tv) return t * (t * a) * (SVartyp)0.5 / d / tv;
  if (t < th - tv) return half + (t - tv) * a / d;
  if (t < th)
  {
    r = t - th;
    return (1 - r * r / (tv * tv)) * half + (half + (th - 2 * tv) * a / d);
  }
  return a;
}
#endif
/*END*/

/*Random seed*/
#include <stdint.h>
/* One generator for all noise sources, as in the simulator: seed' = seed * 134775813 + 1
   (modulo 2^32), starting from seed 0 and drawn in evaluation order. */
MEM_ATTRIBUTE_VAR uint32_t KX_RandSeed;
MEM_ATTRIBUTE uint32_t KX_NextSeed(void)
{
  KX_RandSeed = KX_RandSeed * 134775813u + 1u;
  return KX_RandSeed;
}
/*END*/

/*Noise generator (floatingpoint)*/
#INSERTBLOCK /*Random seed*/
#INSERTBLOCK /*Decimal time*/
/* The value seed' / 2^32. */
MEM_ATTRIBUTE SVartyp KX_NextRandom(void) { return (SVartyp)KX_NextSeed() / (SVartyp)4294967296.0; }
/* Uniform in [offset - amplitude, offset + amplitude); the offset alone before the delay, whose
   end the times decide as the simulator forms them (as the sine's): a draw a step early would
   run the shared sequence one draw ahead for the rest of the run. */
MEM_ATTRIBUTE SVartyp NoiseGenerator(NOISEGENERATORStruct *p)
{
  const long double t = (long double)p->Counter * KX_DecimalStep();
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  if (t < KX_DecimalTime(p->DelayTime)) return p->Offset;
  return KX_NextRandom() * (2 * p->Amplitude) - p->Amplitude + p->Offset;
}
/*END*/

/*File input*/
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#INSERTBLOCK /*Decimal time*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*File input (fixedpoint)*/
#else
/* The lines' times as read, in long double, and the run's time as the simulator forms it
   (the step count times the step): a line at a whole multiple of the step comes in the
   simulator's step, which the signal type's own sum would miss by one. */
static SVartyp KX_FileValue(long double x) { return (SVartyp)x; }
static long double KX_FileLineTime(long double x) { return x; }
static long double KX_FileTime(long long k) { return (long double)k * KX_DecimalStep(); }
static SVartyp KX_FileInterpolated(const FILEINPUTStruct *p, long double time)
{
  if (!(p->T2 > p->T1)) return p->Y2;
  return (SVartyp)((time - p->T1) / (p->T2 - p->T1) * ((long double)p->Y2 - p->Y1) + p->Y1);
}
#endif
/* One line of the file (without its end); 0 at the end of the file. The caller frees it. */
static char *KX_ReadLine(FILE *f)
{
  size_t size = 128, len = 0;
  char *line = (char *)malloc(size);
  int c;
  if (line == 0) return 0;
  while ((c = getc(f)) != EOF && c != '\n')
  {
    if (len + 1 >= size)
    {
      char *more = (char *)realloc(line, size * 2);
      if (more == 0) break;
      line = more, size *= 2;
    }
    line[len++] = (char)c;
  }
  if (c == EOF && len == 0)
  {
    free(line);
    return 0;
  }
  line[len] = 0;
  return line;
}

/* A real number filling the whole text: sign, digits, point, exponent. */
static int KX_ParseReal(const char *text, size_t len, long double *value)
{
  char buffer[1001], *end = 0;
  size_t i;
  if (len == 0 || len > 1000) return 0;
  for (i = 0; i < len; ++i)
    if (strchr("0123456789+-.eE", text[i]) == 0) return 0;
  memcpy(buffer, text, len);
  buffer[len] = 0;
  *value = strtold(buffer, &end);
  return end == buffer + len;
}

/* A body line: blanks around it trimmed, "," read as ".", TAB and ";" as blanks; the time
   before the first blank, the value the trimmed rest (at most 1000 characters). */
static int KX_ParseDataLine(char *line, long double *t, long double *y)
{
  char *s = line, *e, *blank, *v;
  for (e = line; *e; ++e)
  {
    if (*e == ',') *e = '.';
    if (*e == '\t' || *e == ';') *e = ' ';
  }
  while (*s && (unsigned char)*s <= ' ') ++s;
  while (e > s && (unsigned char)e[-1] <= ' ') --e;
  *e = 0;
  blank = strchr(s, ' ');
  if (blank == 0) return 0;
  v = blank;
  while (*v && (unsigned char)*v <= ' ') ++v;
  return KX_ParseReal(s, (size_t)(blank - s), t) && KX_ParseReal(v, strlen(v) > 1000 ? 1000 : strlen(v), y);
}

/* The head ("[Version]" and its value, then maybe the "[File Access]" group: 2 or 5 lines)
   and the "!" lines after it are passed over; a line without time and value reads as (0, 0). */
static void KX_ReadDataFile(FILEINPUTStruct *p)
{
  FILE *f = fopen(p->filename, "r");
  char *line;
  long capacity = 0, index = 0;
  int head = 0, info = 1;
  p->n = 0, p->t = 0, p->y = 0;
  if (f == 0) return;
  while ((line = KX_ReadLine(f)) != 0)
  {
    long double t, y;
    ++index;
    if (index == 1 && strstr(line, "[Version]") != 0) head = 2;
    else if (index == 3 && head == 2 && strstr(line, "[File Access]") != 0) head = 5;
    if (index <= head)
    {
      free(line);
      continue;
    }
    if (info && line[0] == '!')
    {
      free(line);
      continue;
    }
    info = 0;
    if (!KX_ParseDataLine(line, &t, &y)) t = 0, y = 0;
    {
      if (p->n == capacity)
      {
        const long more = capacity == 0 ? 64 : capacity * 2;
        KXLineTime *nt = (KXLineTime *)realloc(p->t, sizeof(KXLineTime) * (size_t)more);
        SVartyp *ny = nt == 0 ? 0 : (SVartyp *)realloc(p->y, sizeof(SVartyp) * (size_t)more);
        if (nt != 0) p->t = nt;
        if (ny == 0)
        {
          free(line);
          break;
        }
        p->y = ny, capacity = more;
      }
      p->t[p->n] = KX_FileLineTime(t), p->y[p->n] = KX_FileValue(y), ++p->n;
    }
    free(line);
  }
  fclose(f);
}

/* The value at the time: held from the last line whose time has come or interpolated (and
   extrapolated along the first or last two lines). */
static SVartyp KX_FileStep(FILEINPUTStruct *p, KXLineTime time)
{
  if (time < p->T2) return p->interpolate ? KX_FileInterpolated(p, time) : p->Y1;
  while (!p->AtEnd && time >= p->T2)
  {
    p->AtEnd = p->next >= p->n;
    if (p->AtEnd) break;
    p->T1 = p->T2, p->Y1 = p->Y2;
    p->T2 = p->t[p->next], p->Y2 = p->y[p->next];
    ++p->next;
  }
  if (!p->interpolate) return p->AtEnd ? p->Y2 : p->Y1;
  return KX_FileInterpolated(p, time);
}

/* Reads the file (a missing file leaves the output at 0) and gives the value at time 0. */
MEM_ATTRIBUTE SVartyp FileInput_init(FILEINPUTStruct *p)
{
  free(p->t), free(p->y);
  KX_ReadDataFile(p);
  /* The first two lines; one beyond the end of the file is the pair (0, 0). */
  p->T1 = p->T2 = p->Y1 = p->Y2 = 0, p->next = 2;
  if (p->n > 0) p->T1 = p->t[0], p->Y1 = p->y[0];
  if (p->n > 1) p->T2 = p->t[1], p->Y2 = p->y[1];
  p->AtEnd = 0;
  p->Counter = 0;
  return KX_FileStep(p, 0);
}
MEM_ATTRIBUTE SVartyp FileInput_fct(FILEINPUTStruct *p)
{
  ++p->Counter;
  return KX_FileStep(p, KX_FileTime(p->Counter));
}
MEM_ATTRIBUTE void FileInput_free(FILEINPUTStruct *p)
{
  free(p->t), free(p->y);
  p->t = 0, p->y = 0, p->n = 0;
}
/*END*/

/*Controllable Driving curve*/
#INSERTBLOCK /*Decimal time*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Controllable Driving curve (fixedpoint)*/
#else
/* The profile for target x at the time T since its start: an S-shaped run-up in TH, the dwell
   TW, an S-shaped braking in TB, rounded parabolically over TV1 and TV2. */
static long double KX_FKProfile(const FKGENStruct *p, long double x, long double T)
{
  const long double TH = KX_DecimalTime(p->TH), TB = KX_DecimalTime(p->TB), TW = KX_DecimalTime(p->TW);
  const long double TV1 = KX_DecimalTime(p->TV1), TV2 = KX_DecimalTime(p->TV2);
  const long double a1 = x * TV1 / (2 * (TH - TV1)), b1 = x * (TH - 2 * TV1) / (TH - TV1);
  const long double a2 = x * TV2 / (2 * (TB - TV2)), b2 = x * (TB - 2 * TV2) / (TB - TV2);
  long double t, r;
  if (T < TV1) return x * T * T / (2 * (TH - TV1) * TV1);
  if (T < TH - TV1) return a1 + x * (T - TV1) / (TH - TV1);
  if (T < TH)
  {
    r = T - TH;
    return (1 - r * r / (TV1 * TV1)) * a1 + a1 + b1;
  }
  if (T < TH + TW) return x;
  t = T - TH - TW;
  if (t < TV2) return x - x * t * t / (2 * (TB - TV2) * TV2);
  if (t < TB - TV2) return x - (a2 + x * (t - TV2) / (TB - TV2));
  if (t < TB)
  {
    r = t - TB;
    return x - ((1 - r * r / (TV2 * TV2)) * a2 + a2 + b2);
  }
  return 0;
}
/* Inputs: the target and the trigger (a rising edge at THRESHOLD starts again); outputs the
   profile and its change per step over the step width. The time since the start sums the
   step in long double, as the simulator does: a phase that ends at a whole multiple of the
   step ends in the simulator's step. */
MEM_ATTRIBUTE void FKGen_init(FKGENStruct *p, SVartyp x, SVartyp r, SVartyp *y, SVartyp *dy)
{
  (void)x, (void)r;
  p->Tau = p->TriggerPrev = p->YPrev = 0;
  if (y != 0) *y = 0;
  if (dy != 0) *dy = 0;
}
MEM_ATTRIBUTE void FKGen_fct(FKGENStruct *p, SVartyp x, SVartyp r, SVartyp *y, SVartyp *dy)
{
  const long double h = KX_DecimalStep();
  long double v;
  p->Tau += h;
  if (p->TriggerPrev < THRESHOLD && r >= THRESHOLD) p->Tau = 0;
  v = KX_FKProfile(p, x, p->Tau);
  if (y != 0) *y = (SVartyp)v;
  if (dy != 0) *dy = (SVartyp)((v - p->YPrev) / h);
  p->TriggerPrev = r;
  p->YPrev = v;
}
#endif
/*END*/

/*Clock*/
#include <time.h>
/* The local time of day in seconds. */
static long KX_LocalSecondsOfDay(void)
{
  const time_t now = time(0);
  const struct tm *t = localtime(&now);
  return t == 0 ? 0 : 3600L * t->tm_hour + 60L * t->tm_min + t->tm_sec;
}
/* Where the clock reads the time of day; a test program may point it elsewhere. */
static long (*KX_ClockSource)(void) = KX_LocalSecondsOfDay;

/* Hours, minutes, seconds and the alarm: high in the call that passes the alarm time. */
static void KX_ClockOutputs(CLOCKStruct *p, SVartyp *h, SVartyp *m, SVartyp *s, SVartyp *alarm)
{
  const long now = KX_ClockSource(), at = 3600L * p->Alarmh + 60L * p->Alarmmin + p->Alarmsec;
  if (h != 0) *h = (SVartyp)(now / 3600) * One;
  if (m != 0) *m = (SVartyp)(now / 60 % 60) * One;
  if (s != 0) *s = (SVartyp)(now % 60) * One;
  if (alarm != 0) *alarm = p->last < at && now >= at ? HIGHLEVEL : LOWLEVEL;
  p->last = now;
}
MEM_ATTRIBUTE void Clock_init(CLOCKStruct *p, SVartyp *h, SVartyp *m, SVartyp *s, SVartyp *alarm)
{
  p->last = KX_ClockSource();
  KX_ClockOutputs(p, h, m, s, alarm);
}
MEM_ATTRIBUTE void Clock_fct(CLOCKStruct *p, SVartyp *h, SVartyp *m, SVartyp *s, SVartyp *alarm)
{
  KX_ClockOutputs(p, h, m, s, alarm);
}
/*END*/

/*Tabfile input*/
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#INSERTBLOCK /*Decimal time*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Tabfile input (fixedpoint)*/
#else
#INSERTBLOCK /*Source time*/
static void KX_TabToUnits(TABFILEINPUTStruct *p) { (void)p; }
typedef SVartyp KXTabTime;
static KXTabTime KX_TabTime(long long k) { return KX_SampleTime((SVartyp)k); }
static double KX_TabRowTime(double t) { return t; }
static double KX_TabSearch(KXTabTime time) { return (double)time; }
static SVartyp KX_TabBetween(KXTabTime time, double tb, double span, double v1, SVartyp vb)
{
  return (time - (SVartyp)tb) / (SVartyp)span * ((SVartyp)v1 - vb) + vb;
}
#endif
/* A field: the text between separators, trimmed; empty fields are dropped (runs of
   separators count as one). */
typedef struct { const char *s; size_t n; } KX_TabField;

static size_t KX_TabSplit(const char *line, size_t len, char sep, KX_TabField *f, size_t max)
{
  size_t count = 0, start = 0, i;
  for (i = 0; i <= len; ++i)
    if (i == len || line[i] == sep)
    {
      size_t a = start, b = i;
      while (a < b && (unsigned char)line[a] <= ' ') ++a;
      while (b > a && (unsigned char)line[b - 1] <= ' ') --b;
      if (b > a)
      {
        if (count < max) f[count].s = line + a, f[count].n = b - a;
        ++count;
      }
      start = i + 1;
    }
  return count;
}

/* The number syntax: sign, digits with an optional point and fraction, an optional exponent. */
static int KX_TabCellNumber(const char *s, size_t n, double *v)
{
  char buffer[512], *end = 0;
  size_t i = 0, digits = 0, k, m = 0;
  for (k = 0; k < n && m + 1 < sizeof buffer; ++k)
  {
    if (s[k] == '#' && k + 2 < n && s[k + 1] == '1' && (s[k + 2] == '3' || s[k + 2] == '0'))
    {
      k += 2;
      continue;
    }
    buffer[m++] = s[k] == ',' ? '.' : s[k];
  }
  buffer[m] = 0;
  if (i < m && (buffer[i] == '+' || buffer[i] == '-')) ++i;
  while (i < m && buffer[i] >= '0' && buffer[i] <= '9') ++i, ++digits;
  if (i < m && buffer[i] == '.')
    for (++i; i < m && buffer[i] >= '0' && buffer[i] <= '9'; ++i) ++digits;
  if (digits == 0) return 0;
  if (i < m && (buffer[i] == 'e' || buffer[i] == 'E'))
  {
    size_t e = 0;
    ++i;
    if (i < m && (buffer[i] == '+' || buffer[i] == '-')) ++i;
    while (i < m && buffer[i] >= '0' && buffer[i] <= '9') ++i, ++e;
    if (e == 0) return 0;
  }
  if (i != m) return 0;
  *v = strtod(buffer, &end);
  return end == buffer + m && *v - *v == 0;
}

/* Whole decimal digits, at most `max` of them. */
static int KX_TabDigits(const char *s, size_t n, size_t max, int *v)
{
  size_t i;
  if (n == 0 || n > max) return 0;
  for (*v = 0, i = 0; i < n; ++i)
  {
    if (s[i] < '0' || s[i] > '9') return 0;
    *v = *v * 10 + (s[i] - '0');
  }
  return 1;
}

/* Days since 30 December 1899 of a valid date. */
static int KX_TabDay(int y, int m, int d, long *day)
{
  static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  long yy, days;
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > len[m - 1] + (m == 2 && leap)) return 0;
  yy = y - (m <= 2);
  days = 365L * yy + yy / 4 - yy / 100 + yy / 400 + (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  *day = days - 693899L; /* the same count for 30.12.1899 */
  return 1;
}

/* A moment "[dd.mm.yyyy | yyyy-mm-dd] hh:nn[:ss[.zzz]]" in milliseconds; without a date today's. */
static int KX_TabMoment(const char *s, size_t n, long today, long long *ms)
{
  const char *blank = memchr(s, ' ', n), *t = s;
  size_t tn = n;
  long day = today;
  int h = 0, mi = 0, sec = 0, frac = 0, a, b, c;
  const char *p1, *p2;
  if (blank != 0)
  {
    const size_t dn = (size_t)(blank - s);
    const char *d1 = memchr(s, '.', dn), *e1 = memchr(s, '-', dn);
    if (d1 != 0 && (p1 = memchr(d1 + 1, '.', dn - (size_t)(d1 + 1 - s))) != 0 && memchr(p1 + 1, '.', dn - (size_t)(p1 + 1 - s)) == 0)
    {
      if (!KX_TabDigits(s, (size_t)(d1 - s), 2, &c) || !KX_TabDigits(d1 + 1, (size_t)(p1 - d1 - 1), 2, &b) ||
          !KX_TabDigits(p1 + 1, dn - (size_t)(p1 + 1 - s), 4, &a))
        return 0;
    }
    else if (e1 != 0 && (p1 = memchr(e1 + 1, '-', dn - (size_t)(e1 + 1 - s))) != 0 && memchr(p1 + 1, '-', dn - (size_t)(p1 + 1 - s)) == 0)
    {
      if (!KX_TabDigits(s, (size_t)(e1 - s), 4, &a) || !KX_TabDigits(e1 + 1, (size_t)(p1 - e1 - 1), 2, &b) ||
          !KX_TabDigits(p1 + 1, dn - (size_t)(p1 + 1 - s), 2, &c))
        return 0;
    }
    else
      return 0;
    if (!KX_TabDay(a, b, c, &day)) return 0;
    t = blank + 1, tn = n - dn - 1;
    while (tn > 0 && (unsigned char)*t <= ' ') ++t, --tn;
  }
  p1 = memchr(t, ':', tn);
  if (p1 == 0 || !KX_TabDigits(t, (size_t)(p1 - t), 2, &h)) return 0;
  p2 = memchr(p1 + 1, ':', tn - (size_t)(p1 + 1 - t));
  if (!KX_TabDigits(p1 + 1, (p2 ? (size_t)(p2 - p1 - 1) : tn - (size_t)(p1 + 1 - t)), 2, &mi) || h > 23 || mi > 59) return 0;
  if (p2 != 0)
  {
    const size_t rest = tn - (size_t)(p2 + 1 - t);
    const char *dot = memchr(p2 + 1, '.', rest);
    if (memchr(p2 + 1, ':', rest) != 0) return 0;
    if (!KX_TabDigits(p2 + 1, dot ? (size_t)(dot - p2 - 1) : rest, 2, &sec) || sec > 59) return 0;
    if (dot != 0)
    {
      const size_t fn = rest - (size_t)(dot + 1 - (p2 + 1));
      if (memchr(dot + 1, '.', fn) != 0 || !KX_TabDigits(dot + 1, fn, 3, &frac)) return 0;
      for (c = (int)fn; c < 3; ++c) frac *= 10;
    }
  }
  *ms = (long long)day * 86400000LL + ((h * 60LL + mi) * 60 + sec) * 1000 + frac;
  return 1;
}

/* Today's day number (local date). */
static long KX_TabToday(void)
{
  const time_t now = time(0);
  const struct tm *t = localtime(&now);
  long day = 0;
  if (t != 0) KX_TabDay(t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, &day);
  return day;
}

/* Reads the whole file; lines end at LF, CR LF or a lone CR. The table ends silently at the
   first row with another field count, a falling time or a time that is no number or moment. */
static void KX_TabRead(TABFILEINPUTStruct *p)
{
  FILE *f = fopen(p->filename, "rb");
  char *text = 0, sep = p->SepMode == 1 ? ';' : p->SepMode == 2 ? p->SepChar : '\t';
  long size, pos = 0, line = 0, capacity = 0;
  long long reference = 0;
  double previous = 0;
  const long today = KX_TabToday();
  KX_TabField fields[64], *many = 0;
  p->rows = 0, p->cols = 0, p->data = 0;
  if (f == 0) return;
  if (fseek(f, 0, SEEK_END) == 0 && (size = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0 &&
      (text = (char *)malloc((size_t)size + 1)) != 0 && fread(text, 1, (size_t)size, f) == (size_t)size)
  {
    while (pos < size)
    {
      long end = pos, next;
      size_t count;
      while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
      next = end < size && text[end] == '\r' ? end + 1 : end;
      if (next < size && text[next] == '\n') ++next;
      if (next == end) ++next;
      ++line;
      if (line >= p->FirstLine)
      {
        count = KX_TabSplit(text + pos, (size_t)(end - pos), sep, fields, 64);
        if (count > 64)
        {
          free(many);
          many = (KX_TabField *)malloc(sizeof(KX_TabField) * count);
          if (many == 0) break;
          KX_TabSplit(text + pos, (size_t)(end - pos), sep, many, count);
        }
        {
          KX_TabField *fl = count > 64 ? many : fields;
          const int tc = p->TimeCol - 1;
          double t = 0;
          size_t k;
          if (p->rows == 0)
          {
            if (tc < 0 || (size_t)tc >= count) break;
            p->cols = (int)count;
          }
          if ((int)count != p->cols) break;
          if (!KX_TabCellNumber(fl[tc].s, fl[tc].n, &t) || memchr(fl[tc].s, '#', fl[tc].n) != 0)
          {
            long long moment = 0;
            if (!KX_TabMoment(fl[tc].s, fl[tc].n, today, &moment))
            {
              if (p->rows > 0) break;
              moment = 0;
            }
            if (p->rows == 0) reference = moment;
            t = (double)(moment - reference) / 1000.0;
          }
          if (p->rows > 0 && t < previous) break;
          previous = t;
          if (p->rows == capacity)
          {
            const long more = capacity == 0 ? 64 : capacity * 2;
            double *grown = (double *)realloc(p->data, sizeof(double) * (size_t)more * (size_t)p->cols);
            if (grown == 0) break;
            p->data = grown, capacity = more;
          }
          for (k = 0; k < count; ++k)
          {
            double v = 0;
            if ((int)k == tc) v = t;
            else if (!KX_TabCellNumber(fl[k].s, fl[k].n, &v)) v = 0;
            p->data[(size_t)p->rows * (size_t)p->cols + k] = v;
          }
          ++p->rows;
        }
      }
      pos = next;
    }
  }
  free(many);
  free(text);
  fclose(f);
}

/* The last row whose time is at or below x (for x above the first time), as the simulator
   searches it. */
static int KX_TabFindRow(const TABFILEINPUTStruct *p, int tc, double x)
{
  int lo = 0, hi = p->rows - 1, mid = (lo + hi) / 2;
  while (lo != hi)
  {
    const int step = (hi - lo) / 2 > 1 ? (hi - lo) / 2 : 1;
    if (p->data[(size_t)mid * p->cols + tc] > x) hi = lo + step;
    else lo = lo + step;
    mid = (lo + hi) / 2;
  }
  return p->data[(size_t)mid * p->cols + tc] > x ? mid - 1 : mid;
}

/* Every column but the time, interpolated linearly over time (its span in 64-bit reals). */
static void KX_TabStep(TABFILEINPUTStruct *p, SVartyp *a)
{
  const int tc = p->TimeCol - 1, rows = p->rows;
  const KXTabTime time = KX_TabTime(p->Counter);
  const double *d = p->data;
  int b, k, out = 0;
  double span;
  if (p->cols == 0 || rows == 0 || tc < 0 || tc >= p->cols) return;
  if (time <= KX_TabRowTime(d[tc])) b = 0;
  else if (time > KX_TabRowTime(d[(size_t)(rows - 1) * p->cols + tc])) b = rows - 2;
  else b = KX_TabFindRow(p, tc, KX_TabSearch(time));
  /* After the time of a single row the segment would start before the table: the outputs stay. */
  if (b < 0) return;
  span = b + 1 < rows ? d[(size_t)(b + 1) * p->cols + tc] - d[(size_t)b * p->cols + tc] : 0.0;
  for (k = 0; k < p->cols && out < p->n && out < 50; ++k)
  {
    const SVartyp vb = (SVartyp)d[(size_t)b * p->cols + k];
    if (k == tc) continue;
    if (b + 1 < rows && span != 0)
      a[out] = KX_TabBetween(time, d[(size_t)b * p->cols + tc], span, d[(size_t)(b + 1) * p->cols + k], vb);
    else
      a[out] = vb;
    ++out;
  }
}

/* The step on the outputs of the previous call, which it changes only where it takes a row. */
static void KX_TabOutputs(TABFILEINPUTStruct *p, SVartyp *a)
{
  int k;
  for (k = 0; k < p->n && k < 50; ++k) a[k] = p->last[k];
  KX_TabStep(p, a);
  for (k = 0; k < p->n && k < 50; ++k) p->last[k] = a[k];
}
MEM_ATTRIBUTE void TabFileInput_init(TABFILEINPUTStruct *p, SVartyp *a)
{
  int k;
  free(p->data);
  KX_TabRead(p);
  KX_TabToUnits(p);
  p->Counter = 0;
  for (k = 0; k < 50; ++k) p->last[k] = 0;
  KX_TabOutputs(p, a);
}
MEM_ATTRIBUTE void TabFileInput_fct(TABFILEINPUTStruct *p, SVartyp *a)
{
  ++p->Counter;
  KX_TabOutputs(p, a);
}
MEM_ATTRIBUTE void TabFileInput_free(TABFILEINPUTStruct *p)
{
  free(p->data);
  p->data = 0, p->rows = 0, p->cols = 0;
}
/*END*/
