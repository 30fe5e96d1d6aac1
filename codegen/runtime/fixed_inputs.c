/* Library blocks of the signal sources in fixed point. Every signal is an integer of the format
   (the real value times One). Times, phases and ratios are formed in long long, outside the
   signal range, so that the error of a sample does not grow with the time; divisions truncate
   towards zero as C divides. */

/*Fixed-point source time*/
#include <limits.h>
#INSERTBLOCK /*Decimal time*/
/* v One One / INVDELTAT (v h in units of the format when v is), truncated towards zero; formed
   as v q + v rem / INVDELTAT from the quotient and remainder of One One / INVDELTAT, which is
   the same value without the overflow of v One One. */
MEM_ATTRIBUTE long long KX_FixTimes(long long v)
{
  const long long oneOne = (long long)One * One, most = (long long)1 << 61;
  long long q, rest;
  if (INVDELTAT <= 0) return 0;
  q = oneOne / INVDELTAT, rest = oneOne % INVDELTAT;
  /* A time beyond 2^61 units, far beyond every signal range (a count of steps no run reaches
     below it in the formats' units: 2^51 steps of 1 ms in 10.6), is held there. */
  if ((q != 0 && (v > most / q || v < -most / q)) || (rest != 0 && (v > LLONG_MAX / rest || v < -(LLONG_MAX / rest))))
    return v < 0 ? -most : most;
  return v * q + v * rest / INVDELTAT;
}
/* The time of sample k in units (exact where 1/h is an integer and h a multiple of
   2^-FracPart, else less than a unit below k h). */
MEM_ATTRIBUTE long long KX_FixTime(long long k) { return KX_FixTimes(k); }
/* A unit of the time split into 2^g parts, g = FracPart up to 16 fraction bits in all (the
   time then runs to 2^61 of those parts, 2^29 s and more in every format). */
MEM_ATTRIBUTE long long KX_FixSub(void)
{
  const int g = (int)FracPart <= 16 ? (int)FracPart : 32 - (int)FracPart;
  return g > 0 ? (long long)1 << g : 1;
}
/* The time of sample k in parts of a unit (KX_FixSub; less than a part below k h): a source
   whose value moves with the time by more than a quantum in a unit of it (a ramp of 4 a second
   in 10.6, a sine of omega 3400 in 16.16) would be off by that slope over the time held to a
   unit. The whole units (*t) and the parts below a unit (*rest) apart, so that products with
   a signal keep the size they have with the time in units. */
MEM_ATTRIBUTE long long KX_FixTimeFine(long long k, long long *t, long long *rest)
{
  const long long sub = KX_FixSub(), fine = KX_FixTimes(k * sub);
  *t = fine / sub, *rest = fine % sub;
  return fine;
}
/* Whether v One One / INVDELTAT is a whole number: the time KX_FixTimes gives is then exact. */
static int KX_FixTimesExact(long long v)
{
  const long long oneOne = (long long)One * One;
  long long rest;
  if (INVDELTAT <= 0) return 0;
  rest = oneOne % INVDELTAT;
  if (rest != 0 && (v > LLONG_MAX / rest || v < -(LLONG_MAX / rest))) return 0;
  return v * rest % INVDELTAT == 0;
}
/* The fine time of sample k (KX_FixTimeFine) as the simulator orders it against a time it is
   compared with: the simulator forms k h in long double from the decimal step, whose rounding
   may leave it just below a time the format's integers reach exactly (1000 steps of 0.001 lie
   below 1 s). Where the fine time is exact and the simulator's product lies below it, the time
   is a part of a unit less, so that a delay, a period, a line of a file or a jump at that time
   comes in the simulator's step. */
MEM_ATTRIBUTE long long KX_FixTimeOrdered(long long k, long long *t, long long *rest)
{
  const long long sub = KX_FixSub();
  long long fine = KX_FixTimes(k * sub);
  if (fine > 0 && KX_FixTimesExact(k * sub) &&
      (long double)k * KX_DecimalStep() < (long double)fine / ((long double)sub * (long double)One))
    --fine;
  *t = fine / sub, *rest = fine % sub;
  return fine;
}
/* A value between two points of a line at a fine time: d dy / (span s) truncated towards zero, d in parts of a unit, span in whole units: d split
   into whole units and parts of the same sign, so the quotient of the whole units, its rest and
   the parts' share add up without a second truncation. */
MEM_ATTRIBUTE long long KX_FixBetween(long long d, long long dy, long long span)
{
  const long long s = KX_FixSub(), whole = d / s, part = d % s, a = whole * dy;
  return a / span + (a % span * s + part * dy) / (span * s);
}
/* a b / One in long long, truncated towards zero. */
MEM_ATTRIBUTE long long KX_FixMul(long long a, long long b) { return a * b / One; }
/*END*/

/*Simulationtime (fixedpoint)*/
#INSERTBLOCK /*Fixed-point source time*/
/* mode 0 the time of the sample, 1 the step width, 2 the end time SimT; held in the signal
   range by RANGE. */
MEM_ATTRIBUTE SVartyp SimulationTime(SIMTIMEStruct *p)
{
  const long long t = KX_FixTime(p->Counter++);
  return p->mode == 1 ? RANGE(KX_FixTime(1)) : p->mode == 2 ? p->SimT : RANGE(t);
}
/*END*/

/*Fixed-point sine*/
#INSERTBLOCK /*Fixed-point source time*/
/* 2 pi with 2 FracPart fraction bits, rounded from 2 pi 2^28. */
MEM_ATTRIBUTE long long KX_FixTurn(void)
{
  const long long twoPi28 = 1686629713LL;
  const int s = 28 - 2 * FracPart;
  return s > 0 ? (twoPi28 + (1LL << (s - 1))) >> s : twoPi28 * (1LL << -s);
}
/* sin(i pi/20) for i = 0..39 from the table of the first half turn. */
static long long KX_SineEntry(long i)
{
  return i < 20 ? (long long)SINUSVECTOR[i] : -(long long)SINUSVECTOR[i - 20];
}
/* The sine in units of x, an angle with 2 FracPart fraction bits: x reduced to [0, 2 pi), the
   table step i below it (40 steps a turn) and the rest d of the angle past that step (units),
   then sin(a + d) = sin a (1 - d^2/2 + d^4/24) + cos a (d - d^3/6 + d^5/120), cos a the entry
   ten steps on. */
MEM_ATTRIBUTE SVartyp KX_FixSin(long long x)
{
  const long long turn = KX_FixTurn();
  long long r = x % turn, d, d2, d4;
  long i;
  if (r < 0) r += turn;
  i = (long)(r * 40 / turn);
  d = (r * 40 - i * turn) / (40LL * One);
  d2 = KX_FixMul(d, d);
  d4 = KX_FixMul(d2, d2);
  return (SVartyp)(KX_FixMul(KX_SineEntry(i), One - d2 / 2 + d4 / 24) +
                   KX_FixMul(KX_SineEntry((i + 10) % 40), d - KX_FixMul(d2, d) / 6 + KX_FixMul(d4, d) / 120));
}
/*END*/

/*Sinus generator*/
#INSERTBLOCK /*Fixed-point sine*/
/* Amplitude sin(w (t - delay) + phase) + offset, the angle formed exactly from the format's
   values; the offset alone before the delay; with ZeroStart the first sample is 0. */
MEM_ATTRIBUTE SVartyp SinusGenerator(SINUSGENERATORStruct *p)
{
  long long t, rest;
  const long long fine = KX_FixTimeOrdered(p->Counter, &t, &rest);
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  if (fine < (long long)p->DelayTime * KX_FixSub()) return p->Offset;
  return RANGE(MUL(p->Amplitude, KX_FixSin((long long)p->AngularFrequency * (t - p->DelayTime) +
                                          (long long)p->AngularFrequency * rest / KX_FixSub() + (long long)p->Phase * One)) +
               p->Offset);
}
/*END*/

/*Pulse generator (fixedpoint)*/
#INSERTBLOCK /*Fixed-point source time*/
/* Rise, top, fall and base of a period, f the time since the delay in parts of a unit
   (KX_FixSub); the ramps as (c + r/s) A / TRise and A (TWidth - c - r/s) / TFall in long long
   from the whole units c and the parts r. The top lasts up to TWidth - TFall inclusive (the
   simulator's tolerance); a time held a part below its sample time (`exact` 0) that stands on
   that end lies beyond it. */
static SVartyp KX_PulseValue(const PULSEGENERATORStruct *p, long long f, int exact)
{
  const long long a = p->Amplitude, off = p->Offset, one = KX_FixSub();
  long long c, r;
  if (f >= (long long)p->TPeriod * one) f %= (long long)p->TPeriod * one;
  c = f / one, r = f % one;
  if (f < (long long)p->TRise * one && p->TRise != 0) return RANGE(c * a / p->TRise + r * a / ((long long)p->TRise * one) + off);
  if (f >= (long long)p->TRise * one && (f < ((long long)p->TWidth - p->TFall) * one ||
                                         (exact && f == ((long long)p->TWidth - p->TFall) * one)))
    return RANGE(a + off);
  if (f < (long long)p->TWidth * one && p->TFall != 0)
    return RANGE(a * (p->TWidth - c) / p->TFall - r * a / ((long long)p->TFall * one) + off);
  return p->Offset;
}
MEM_ATTRIBUTE SVartyp PulseGenerator(PULSEGENERATORStruct *p)
{
  long long t, rest;
  const long long fine = KX_FixTimeOrdered(p->Counter, &t, &rest);
  const int exact = KX_FixTimesExact(p->Counter * KX_FixSub());
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  (void)t, (void)rest;
  if (fine < (long long)p->DelayTime * KX_FixSub()) return p->Offset;
  return p->TPeriod > 0 ? KX_PulseValue(p, fine - (long long)p->DelayTime * KX_FixSub(), exact) : p->Offset;
}
/*END*/

/*Noise generator*/
#INSERTBLOCK /*Random seed*/
#INSERTBLOCK /*Fixed-point source time*/
/* The shared generator's value seed/2^32, taken to 16 bits, times 2 A (truncated), minus A plus
   the offset; the offset alone before the delay. */
MEM_ATTRIBUTE SVartyp NoiseGenerator(NOISEGENERATORStruct *p)
{
  long long t, rest;
  const long long fine = KX_FixTimeOrdered(p->Counter, &t, &rest), a = p->Amplitude;
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  (void)t, (void)rest;
  if (fine < (long long)p->DelayTime * KX_FixSub()) return p->Offset;
  return RANGE((long long)(KX_NextSeed() >> 16) * (2 * a) / 65536 - a + p->Offset);
}
/*END*/

/*Driving curve (fixedpoint)*/
#INSERTBLOCK /*Fixed-point source time*/
/* Run-up from 0 to A in TH, parabolic for TV at both ends: with d = TH - TV and
   half = A TV / (2 d), half q^2 (q = t/TV) before TV, half + A (t - TV) / d up to TH - TV, then
   (One - q^2) half + half + A (TH - 2 TV) / d with q = (t - TH)/TV; A from TH on. */
MEM_ATTRIBUTE SVartyp DrivingCurve(DRIVINGCURVEStruct *p)
{
  const long long a = p->A, tv = p->TV, th = p->TH, one = KX_FixSub();
  long long t, rest, d, half, q;
  /* The time in parts of a unit: q = t/TV of it, the linear piece from the whole units and
     the parts. */
  const long long fine = KX_FixTimeOrdered(p->Counter, &t, &rest);
  p->Counter = p->Counter + 1;
  /* As the simulator: TV = 0 divides only in pieces no time of a run reaches. */
  if (!(th > 2 * tv && th != tv)) return fine >= th * one ? p->A : 0;
  d = th - tv;
  half = a * tv / (2 * d);
  if (fine < tv * one)
  {
    q = fine * (One / one) / tv;
    return RANGE(KX_FixMul(half, KX_FixMul(q, q)));
  }
  if (fine < (th - tv) * one) return RANGE(half + a * (t - tv) / d + a * rest / (d * one));
  if (fine < th * one)
  {
    q = (fine - th * one) * (One / one) / tv;
    return RANGE(KX_FixMul(One - KX_FixMul(q, q), half) + half + a * (th - 2 * tv) / d);
  }
  return p->A;
}
/*END*/

/*Fixed-point power of ten*/
/* 10^u as M 2^(n - 30) with M in [2^30, 2^31): y = u log2(10) (log2(10) 2^28 = 891723283, so y
   has 28 + FracPart fraction bits), n = floor(y) and the rest f in [0, 1) taken to 30 fraction
   bits (truncated); 2^f = e^(f ln 2) (ln 2 2^30 = 744261118) as the series 2^30 + z + z^2/2 + ...
   (each term the previous times z / 2^30 / k) until a term vanishes. The mantissa keeps 30 bits
   whatever the format's fraction: in the format's own units 10^u would be off by a part in
   2^FracPart, which an oscillator sums up step by step. */
MEM_ATTRIBUTE long long KX_FixPow10(SVartyp u, long long *n)
{
  const long long y = (long long)u * 891723283LL, scale = 1LL << (28 + FracPart);
  const long long whole = y >= 0 ? y / scale : -((-y + scale - 1) / scale), rest = y - whole * scale;
  const long long f = FracPart >= 2 ? rest >> (FracPart - 2) : rest * (1LL << (2 - FracPart));
  const long long z = f * 744261118LL / (1LL << 30);
  long long sum = 1LL << 30, term = 1LL << 30, k;
  for (k = 1; term != 0 && k <= 30; ++k)
  {
    term = term * z / (1LL << 30) / k;
    sum += term;
  }
  *n = whole;
  return sum;
}
/*END*/

/*VCO*/
#INSERTBLOCK /*Fixed-point sine*/
#INSERTBLOCK /*Fixed-point power of ten*/
/* q m 2^-s, truncated towards zero, for m in [0, 2^31): formed from m's two 16-bit halves, so
   that no partial product leaves 63 bits while q stays below 2^46; a step of 2^62 units or more
   (an angular step far beyond any signal) is held there. */
static long long KX_VcoProduct(long long q, long long m, long long s)
{
  const long long a = q < 0 ? -q : q, hi = a * (m >> 16), lo = a * (m & 0xFFFF);
  const long long limit = 1LL << 62;
  long long r;
  if (s >= 16)
    r = s - 16 >= 62 ? 0 : (hi + (lo >> 16)) >> (s - 16);
  else if (s <= 16 - 62 || hi >= limit >> (16 - s))
    r = limit;
  else
    r = hi * (1LL << (16 - s)) + (s >= 0 ? lo >> s : lo * (1LL << -s));
  return q < 0 ? -r : r;
}
/* The angle's guard bits G beyond its 2 FracPart: as many (at most 16) as keep h W 2^(2 FracPart + G)
   below 2^46 (KX_VcoProduct) for every W the format holds at h = 1. The phase sums its step over
   the whole run: held to 2 FracPart bits alone, h W at h = 10 ms and W = 3 (122.88 units of
   10.6's angle) would be 0.7 % slow, and the phase would drift without end. */
static int KX_VcoGuard(void)
{
  const int g = 46 - ((int)IntPart - 1 + 2 * (int)FracPart);
  return g < 0 ? 0 : g > 16 ? 16 : g;
}
/* 2 pi with 2 FracPart + G fraction bits, rounded from 2 pi 2^28. */
static long long KX_VcoTurn(int g)
{
  const long long twoPi28 = 1686629713LL;
  const int s = 28 - 2 * (int)FracPart - g;
  return s > 0 ? (twoPi28 + (1LL << (s - 1))) >> s : twoPi28 * (1LL << -s);
}
/* W One One 2^G / INVDELTAT (h W with the angle's bits), truncated towards zero: from the
   quotient and the rest of One One by INVDELTAT and of W times that rest by INVDELTAT, so that
   no product leaves long long. */
static long long KX_VcoRate(SVartyp W, int g)
{
  const long long oneOne = (long long)One * One;
  long long t, whole;
  if (INVDELTAT <= 0) return 0;
  t = (long long)W * (oneOne % INVDELTAT);
  whole = (long long)W * (oneOne / INVDELTAT) + t / INVDELTAT;
  return whole * (1LL << g) + (t % INVDELTAT) * (1LL << g) / INVDELTAT;
}
/* The angle (2 FracPart + G fraction bits, in [0, 2 pi)) advances by h omega with omega = u W
   (linear) or 10^u W: h W in units of the angle (KX_VcoRate) times u (FracPart fraction bits) or
   times the mantissa of 10^u (30 - n fraction bits), truncated once; the step is taken modulo a
   turn before it is added; the sine takes the angle with 2 FracPart bits. */
MEM_ATTRIBUTE SVartyp VCO_init(VCOStruct *p, SVartyp u)
{
  (void)u;
  p->phi = 0;
  p->Angle = 0;
  return p->OFFSET;
}
MEM_ATTRIBUTE SVartyp VCO_fct(VCOStruct *p, SVartyp u)
{
  const int g = KX_VcoGuard();
  const long long turn = KX_VcoTurn(g), q = KX_VcoRate(p->W, g);
  long long step, n = 0;
  if (p->LINEAR)
    step = KX_VcoProduct(u < 0 ? -q : q, u < 0 ? -(long long)u : (long long)u, FracPart);
  else
  {
    const long long m = KX_FixPow10(u, &n);
    step = KX_VcoProduct(q, m, 30 - n);
  }
  p->Angle = (p->Angle + step % turn) % turn;
  if (p->Angle < 0) p->Angle += turn;
  return RANGE(MUL(KX_FixSin(p->Angle / (1LL << g)), p->AM) + p->OFFSET);
}
/*END*/

/*Controllable Driving curve (fixedpoint)*/
#INSERTBLOCK /*Fixed-point source time*/
/* x times the rise of a parabolic ramp at the time f in parts of a unit (KX_FixSub): with
   d = T1 - TV, a = x TV / (2 d), b = x (T1 - 2 TV) / d, a q^2 (q = t/TV) before TV,
   a + x (t - TV) / d up to T1 - TV, (One - q^2) a + a + b with q = (t - T1)/TV before T1, x from
   there on. The quotients q come from the parts, the linear piece from the whole units and the
   parts apart (x rest / (d s) below a unit), as the driving curve forms them: a time held to a
   whole unit would move a steep ramp by its slope times that unit. */
static long long KX_FKRamp(long long x, long long f, long long T1, long long TV)
{
  const long long s = KX_FixSub(), t = f / s, rest = f % s;
  const long long d = T1 - TV, a = d != 0 ? x * TV / (2 * d) : 0, b = d != 0 ? x * (T1 - 2 * TV) / d : 0;
  long long q;
  if (f < TV * s)
  {
    q = f * (One / s) / TV;
    return KX_FixMul(a, KX_FixMul(q, q));
  }
  if (f < (T1 - TV) * s) return a + x * (t - TV) / d + x * rest / (d * s);
  if (f < T1 * s)
  {
    q = (f - T1 * s) * (One / s) / TV;
    return KX_FixMul(One - KX_FixMul(q, q), a) + a + b;
  }
  return x;
}
/* The profile for target x at f (parts of a unit) since the start: the run-up ramp over TH, the
   dwell TW, then x minus the braking ramp over TB. */
static long long KX_FKProfile(const FKGENStruct *p, long long x, long long f)
{
  const long long s = KX_FixSub(), end = ((long long)p->TH + p->TW) * s;
  if (f < end) return KX_FKRamp(x, f, p->TH, p->TV1);
  f -= end;
  return f < (long long)p->TB * s ? x - KX_FKRamp(x, f, p->TB, p->TV2) : 0;
}
/* T = the time of the steps since the start or the last rising trigger edge (Tau in units, the
   profile from its parts); the change per step over the step width as
   (y - YPrev) INVDELTAT / One. */
MEM_ATTRIBUTE void FKGen_init(FKGENStruct *p, SVartyp x, SVartyp r, SVartyp *y, SVartyp *dy)
{
  (void)x, (void)r;
  p->Tau = p->TriggerPrev = p->YPrev = 0;
  p->Steps = 0;
  if (y != 0) *y = 0;
  if (dy != 0) *dy = 0;
}
MEM_ATTRIBUTE void FKGen_fct(FKGENStruct *p, SVartyp x, SVartyp r, SVartyp *y, SVartyp *dy)
{
  SVartyp v;
  long long t, rest, fine;
  p->Steps = p->Steps + 1;
  if (p->TriggerPrev < THRESHOLD && r >= THRESHOLD) p->Steps = 0;
  fine = KX_FixTimeFine(p->Steps, &t, &rest);
  /* The simulator sums the step since the start: where the fine time is exact and that sum in
     long double lies below it, a phase that ends there ends a step later, as there. */
  if (fine > 0 && KX_FixTimesExact(p->Steps * KX_FixSub()) &&
      KX_StepSum(p->Steps) < (long double)fine / ((long double)KX_FixSub() * (long double)One))
    --fine, t = fine / KX_FixSub();
  (void)rest;
  p->Tau = RANGE(t);
  v = RANGE(KX_FKProfile(p, x, fine));
  if (y != 0) *y = v;
  if (dy != 0) *dy = RANGE(((long long)v - p->YPrev) * INVDELTAT / One);
  p->TriggerPrev = r;
  p->YPrev = v;
}
/*END*/

/*Fixed-point real value*/
/* A real read from a file in units: x One rounded to the nearest, halves to the even
   neighbour (the generator's rule for parameters), held in the signal range; NaN gives 0. */
MEM_ATTRIBUTE SVartyp KX_RealToFix(long double x)
{
  const long double s = x * One;
  long double rest;
  long long v;
  if (s != s) return 0;
  if (s >= SignalMax) return SignalMax;
  if (s <= SignalMin) return SignalMin;
  v = (long long)s;
  rest = s - (long double)v;
  if (rest > 0.5L || (rest == 0.5L && (v & 1) != 0)) ++v;
  else if (rest < -0.5L || (rest == -0.5L && (v & 1) != 0)) --v;
  return (SVartyp)v;
}
/*END*/

/*File input (fixedpoint)*/
#INSERTBLOCK /*Fixed-point source time*/
#INSERTBLOCK /*Fixed-point real value*/
/* The file's values in units, its times and the run's time in parts of a unit (KX_FixSub; the
   run's time as the simulator orders it against a line's, KX_FixTimeOrdered, and held at the
   end of the signal range): a line comes in the simulator's step, and a value between two lines
   is (time - T1) (Y2 - Y1) / (T2 - T1) + Y1 at the time's parts, truncated once: at the time
   held to a whole unit a ramp of 8 a second would lag by 8 units of time's worth. The product
   is formed from the whole units and the parts apart, so that it keeps the size it has on whole
   units. */
static SVartyp KX_FileValue(long double x) { return KX_RealToFix(x); }
static KXLineTime KX_FileLineTime(long double x) { return (long long)KX_RealToFix(x) * KX_FixSub(); }
static KXLineTime KX_FileTime(long long k)
{
  long long t, rest;
  const long long fine = KX_FixTimeOrdered(k, &t, &rest), most = (long long)SignalMax * KX_FixSub();
  return fine > most ? most : fine;
}
static SVartyp KX_FileInterpolated(const FILEINPUTStruct *p, KXLineTime time)
{
  if (!(p->T2 > p->T1)) return p->Y2;
  return RANGE(KX_FixBetween(time - p->T1, (long long)p->Y2 - p->Y1, (p->T2 - p->T1) / KX_FixSub()) + p->Y1);
}
/*END*/

/*Tabfile input (fixedpoint)*/
#INSERTBLOCK /*Fixed-point source time*/
#INSERTBLOCK /*Fixed-point real value*/
/* Every number of the table (times too) turned into units once it is read; the search then
   compares units, and a value between two rows is (time - tb) (v1 - vb) / span + vb in long long. */
static void KX_TabToUnits(TABFILEINPUTStruct *p)
{
  size_t i;
  for (i = 0; i < (size_t)p->rows * (size_t)p->cols; ++i) p->data[i] = (double)KX_RealToFix(p->data[i]);
}
/* The run's time in parts of a unit (held at the end of the signal range); the row is searched
   on its whole units, the value between two rows taken at its parts (KX_FixBetween). */
typedef long long KXTabTime;
static KXTabTime KX_TabTime(long long k)
{
  long long t, rest;
  const long long fine = KX_FixTimeOrdered(k, &t, &rest), most = (long long)SignalMax * KX_FixSub();
  return fine > most ? most : fine;
}
static long long KX_TabRowTime(double t) { return (long long)t * KX_FixSub(); }
static double KX_TabSearch(KXTabTime time) { return (double)(time / KX_FixSub()); }
static SVartyp KX_TabBetween(KXTabTime time, double tb, double span, double v1, SVartyp vb)
{
  return RANGE(KX_FixBetween(time - KX_TabRowTime(tb), (long long)v1 - vb, (long long)span) + vb);
}
/*END*/
