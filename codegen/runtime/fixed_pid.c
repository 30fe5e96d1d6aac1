/* Library blocks of the PID controllers and the delays in fixed point: every value is an
   integer of the format (real times One), products and quotients go through the format's MUL
   and DIV. docs/codegen-runtime.md states the arithmetic. */

/*PID fixed-point parts*/
#INSERTBLOCK /*Time ratio*/
#INSERTBLOCK /*Fixed-point guard bits*/
/* What both controllers share; external functions, so that a controller with only one of them
   leaves none unused. */
/* e^(-r) for 0 <= r <= 1, r of the lag form's bits: 1 - r + r^2/2 - ..., term t_k =
   -t_(k-1) r / k, summed until a term vanishes (at most 30 terms). */
MEM_ATTRIBUTE long long KX_FxExpSeries(long long r)
{
  long long sum = KX_Power2(KX_LagBits()), term = sum;
  int k;
  for (k = 1; k <= 30; ++k)
  {
    term = -KX_LagProduct(term, r) / k;
    if (term == 0) break;
    sum = sum + term;
  }
  return sum;
}
/* e^(-a) of the lag form's bits for a of those bits: the series of the fraction of a, times
   e^(-1) once per whole unit of a until the value vanishes; a negative a (a negative lag of the
   derivative part) gives 0 as the simulator's lag factor does. */
MEM_ATTRIBUTE long long KX_FxExpNeg(long long a)
{
  const long long one = KX_Power2(KX_LagBits());
  long long whole, y;
  if (a < 0) return 0;
  whole = a / one;
  y = KX_FxExpSeries(a - whole * one);
  if (whole > 0)
  {
    const long long e1 = KX_FxExpSeries(one);
    for (; whole > 0 && y != 0; --whole) y = KX_LagProduct(y, e1);
  }
  return y;
}
/* The limit as the simulator applies it: first the lower, then the upper one. */
MEM_ATTRIBUTE SVartyp KX_FxClamp(long long v, SVartyp lo, SVartyp hi)
{
  const long long t = v < (long long)lo ? (long long)lo : v;
  return (SVartyp)(t > (long long)hi ? (long long)hi : t);
}
/* The most a factor of the lag form's bits may be (its product with a signal, KX_GuardTimes, is
   formed on two words): far beyond every factor a controller's step holds. */
MEM_ATTRIBUTE long long KX_FxFactorMost(void) { return (long long)1 << 61; }
/* A factor of the lag form's bits held at KX_FxFactorMost(). */
MEM_ATTRIBUTE long long KX_FxFactorHold(long long c)
{
  const long long most = KX_FxFactorMost();
  return c > most ? most : c < -most ? -most : c;
}
/* The derivative part's kick Kr Tv/h (1 - e^(-x)), x = h/Tvz, needs 1 - e^(-x) to its own
   relative precision: Tv/h multiplies every unit it is off by (16.16 carries 2^-21: x = 0.001
   is 2097 units there, 1/4000 off, Tv/h = 16000 times a unit). It is therefore formed as
   Kr (Tv/Tvz) (1 - e^(-x))/x, the quotient (between 0 and 1) with 31 fraction bits from x of
   31 fraction bits, Tv/Tvz exact from the two values of the format. */
#localdefine KX_BITS31 ((long long)1 << 31)
/* e^(-f) with 31 fraction bits for 0 <= f <= 1 of them: 1 - f + f^2/2 - ..., until a term
   vanishes. */
MEM_ATTRIBUTE long long KX_FxExpSeries31(long long f)
{
  long long sum = KX_BITS31, term = KX_BITS31;
  int k;
  for (k = 1; k <= 40; ++k)
  {
    term = -(term * f / KX_BITS31) / k;
    if (term == 0) break;
    sum += term;
  }
  return sum;
}
/* (1 - e^(-x))/x with 31 fraction bits for x > 0 of them: the series 1 - x/2 + x^2/6 - ... up
   to x = 1, beyond it 1 - e^(-x) (e^(-1) once per whole unit of x) over x. */
MEM_ATTRIBUTE long long KX_FxLagShare31(long long x)
{
  long long sum = KX_BITS31, term = KX_BITS31, whole, y, e1;
  int k;
  if (x <= KX_BITS31)
  {
    for (k = 1; k <= 40; ++k)
    {
      term = -(term * x / KX_BITS31) / (k + 1);
      if (term == 0) break;
      sum += term;
    }
    return sum;
  }
  whole = x / KX_BITS31;
  y = KX_FxExpSeries31(x - whole * KX_BITS31);
  e1 = KX_FxExpSeries31(KX_BITS31);
  for (; whole > 0 && y != 0; --whole) y = y * e1 / KX_BITS31;
  return (KX_BITS31 - y) * KX_BITS31 / x;
}
/* Kr Tv/h (1 - e^(-h/Tvz)) of the lag form's bits for h/Tvz > 0: Tv/Tvz = tv invTvz (2 FracPart
   fraction bits) cut to its 31 leading bits, times the share, rounded to the lag form's bits and
   held at 2^61 (far beyond every factor a step holds), times Kr. */
MEM_ATTRIBUTE long long KX_FxPidKick(SVartyp kr, SVartyp tv, SVartyp invTvz)
{
  const long long x = ((long long)invTvz * KX_BITS31 + (long long)INVDELTAT / 2) / INVDELTAT;
  const long long p = (long long)tv * invTvz, most = (long long)1 << 61;
  unsigned long long m = p < 0 ? 0ULL - (unsigned long long)p : (unsigned long long)p;
  long long q;
  int cut = 0, shift;
  while (m >= (unsigned long long)KX_BITS31) m >>= 1, ++cut;
  q = (long long)m * KX_FxLagShare31(x > 0 ? x : 1);
  shift = 2 * (int)FracPart - cut + 31 - KX_LagBits();
  if (shift > 0)
    q = (q + ((long long)1 << (shift - 1))) >> shift;
  else
    q = q > (most >> -shift) ? most : q << -shift;
  return KX_TimesRatio(kr, p < 0 ? -q : q);
}
/* The step factors: Alpha = e^(-h/Tvz), CI = Kr h/Tn, CD = Kr Tv/h (1 - Alpha). The derivative
   part's lag steps with Alpha and CD of the lag form's bits (galpha, gcd): h/Tvz and 1 - Alpha lie
   below the format's quantum at the steps controllers run at (h = 10 ms, Tvz = 1 s: 0.01, less than
   a unit of 10.6), where Alpha of the format would be One and the part would never move or never
   decay. h/Tvz is INVTvz/INVDELTAT of those bits, rounded to the nearest; CD from h/Tvz of 31
   bits (KX_FxPidKick); the time ratios Tn/h and Tv/h outside the signal range (KX_OverStep).
   Alpha and CD of the format are the guarded ones rounded. */
MEM_ATTRIBUTE void KX_FxPidFactors(SVartyp kr, SVartyp tn, SVartyp tv, SVartyp invTvz, SVartyp *alpha, SVartyp *ci,
                                   SVartyp *cd, long long *galpha, long long *gcd)
{
  const long long one = KX_Power2(KX_LagBits());
  const long long a = INVDELTAT > 0 ? KX_WideOver(invTvz, KX_LagBits(), INVDELTAT, (long long)1 << 62) : 0;
  *galpha = KX_FxExpNeg(a);
  if (a > 0)
    *gcd = KX_FxFactorHold(KX_FxPidKick(kr, tv, invTvz));
  else
    *gcd = KX_FxFactorHold(KX_WideTimes(one - *galpha, KX_TimesRatio(kr, KX_OverStep(tv)), (int)FracPart, 0, (long long)1 << 62));
  *alpha = KX_LagNarrow(*galpha);
  *ci = DIV(kr, KX_OverStep(tn));
  *cd = KX_LagNarrow(KX_LagHold(*gcd));
}
/* The derivative part: zd carries the lag form's bits; a step decays it with galpha and adds the
   error's change d times gcd; the part's value in the format is zd rounded once. Off, both are 0. */
MEM_ATTRIBUTE SVartyp KX_FxPidDerivative(long long *zd, int dOn, long long galpha, long long gcd, SVartyp d)
{
  *zd = dOn ? KX_LagHold(KX_LagProduct(galpha, *zd) + KX_GuardTimes(d, gcd)) : 0;
  return dOn ? KX_LagNarrow(*zd) : 0;
}
/* The start of the derivative part: the present error e times gcd. */
MEM_ATTRIBUTE SVartyp KX_FxPidDerivativeStart(long long *zd, int dOn, long long gcd, SVartyp e)
{
  *zd = 0;
  return KX_FxPidDerivative(zd, dOn, 0, gcd, e);
}
/* The limited sum of the parts; the anti-windup mode AW 1 clamps the integral part, 2 takes the
   limited sum less the proportional part, another leaves it as the block does. */
MEM_ATTRIBUTE SVartyp KX_FxPidSum(SVartyp yp, SVartyp *yi, SVartyp yd, int limOn, int iOn, int aw, SVartyp lo, SVartyp hi)
{
  SVartyp y;
  if (!limOn) return RANGE((long long)yp + *yi + yd);
  y = KX_FxClamp((long long)yp + *yi, lo, hi);
  if (iOn && aw == 1) *yi = KX_FxClamp(*yi, lo, hi);
  else if (iOn && aw == 2) *yi = RANGE((long long)y - yp);
  return KX_FxClamp((long long)y + yd, lo, hi);
}
/* The integral part of every controller: zi carries the lag form's guard bits, as its factor
   gci = Kr h/Tn does (a change Kr h/Tn e below the format's quantum, h/Tn = 0.01 in 10.6, is
   kept); the part's value in the format is zi rounded once. Off, both are 0. */
MEM_ATTRIBUTE SVartyp KX_FxPidIntegral(long long *zi, int iOn, long long gci, SVartyp ePrev)
{
  *zi = iOn ? KX_LagHold(*zi + KX_GuardTimes(ePrev, gci)) : 0;
  return iOn ? KX_LagNarrow(*zi) : 0;
}
/* Kr h/Tn with the guard bits: the chain's ratio h/|Tn| (held at the chain's limit, not at 4:
   a controller's step may be longer than Tn), signed as Tn, times Kr. */
MEM_ATTRIBUTE long long KX_FxPidGuardFactor(SVartyp kr, SVartyp tn)
{
  const long long r = KX_LagRatioUpTo(tn < 0 ? -tn : tn, KX_LagLimit());
  return KX_GuardTimes(kr, tn < 0 ? -r : r);
}
/* The integral part yi as the anti-windup left it (before: as the step gave it): where the
   anti-windup set it anew, zi starts its guard bits there. */
MEM_ATTRIBUTE void KX_FxPidRestart(long long *zi, SVartyp before, SVartyp yi)
{
  if (yi != before) *zi = KX_LagWiden(yi, (int)FracPart);
}
/* The parts of one step from the present error e and the previous one. */
MEM_ATTRIBUTE void KX_FxPidStep(SVartyp *yp, SVartyp *yi, long long *zi, SVartyp *yd, long long *zd, int pOn, int iOn, int dOn,
                                SVartyp kr, long long gci, long long gcd, long long galpha, SVartyp e, SVartyp ePrev)
{
  if (pOn) *yp = MUL(kr, e);
  *yi = KX_FxPidIntegral(zi, iOn, gci, ePrev);
  *yd = KX_FxPidDerivative(zd, dOn, galpha, gcd, RANGE((long long)e - ePrev));
}
/*END*/

/*PID-controller*/
#include <stdint.h>
#INSERTBLOCK /*PID fixed-point parts*/
#INSERTBLOCK /*Parameter value*/
static void KX_PidFactors(PIDT1Struct *p)
{
  KX_FxPidFactors(p->Kr, p->Tn, p->Tv, p->INVTvz, &p->Alpha, &p->CI, &p->CD, &p->GAlpha, &p->GCD);
  p->GCI = KX_FxPidGuardFactor(p->Kr, p->Tn);
}
/* The limited sum; an integral part the anti-windup sets anew starts its guard bits there. */
static SVartyp KX_CombinePid(PIDT1Struct *p)
{
  const SVartyp yi = p->YI, y = KX_FxPidSum(p->YP, &p->YI, p->YD, p->LimOn, p->IOn, p->AW, p->ymin, p->ymax);
  KX_FxPidRestart(&p->ZI, yi, p->YI);
  return y;
}
/* 1 Kr, 2 Tn (at least one unit), 3 Tv, in real units; the parts go on from their values. */
MEM_ATTRIBUTE int PIDT1_SetParam(void *v, int number, double value)
{
  PIDT1Struct *p = (PIDT1Struct *)v;
  const SVartyp x = KX_ParamValue(value);
  if (number == 1) p->Kr = x;
  else if (number == 2) p->Tn = x < 1 ? 1 : x;
  else if (number == 3) p->Tv = x;
  else return 1;
  KX_PidFactors(p);
  return 0;
}
MEM_ATTRIBUTE int PIDT1_GetParam(void *v, int number, double *value)
{
  const PIDT1Struct *p = (const PIDT1Struct *)v;
  if (number < 1 || number > 3) return 1;
  *value = KX_ParamReal(number == 1 ? p->Kr : number == 2 ? p->Tn : p->Tv);
  return 0;
}
/* u is the input's address: with a P or D part the present value [0], the previous one [1]
   beside it; without both the controller has a delay and gets the previous value's address, so
   the integral reads it at [0]. P and D take the present value, the integral the previous one. */
MEM_ATTRIBUTE SVartyp PIDT1_init(PIDT1Struct *p, SVartyp *u)
{
  const SVartyp e = u[0];
  KX_PidFactors(p);
  p->YP = p->POn ? MUL(p->Kr, e) : 0;
  p->YI = p->IOn ? p->y0 : 0;
  p->ZI = KX_LagWiden(p->YI, (int)FracPart);
  p->YD = KX_FxPidDerivativeStart(&p->ZD, p->DOn, p->GCD, e);
  return KX_CombinePid(p);
}
MEM_ATTRIBUTE SVartyp PIDT1_fct(PIDT1Struct *p, SVartyp *u)
{
  KX_FxPidStep(&p->YP, &p->YI, &p->ZI, &p->YD, &p->ZD, p->POn, p->IOn, p->DOn, p->Kr, p->GCI, p->GCD, p->GAlpha, u[0],
               p->POn || p->DOn ? *(const SVartyp *)((uintptr_t)u + sizeof *u) : u[0]);
  return KX_CombinePid(p);
}
/*END*/

/*Adapt functions*/
#INSERTBLOCK /*PID fixed-point parts*/
/* The present value of an input: without P and D part the controller has a delay and gets the
   previous value's address ([1]), the present one lying before it. */
static SVartyp KX_AdaNow(const ADAPIDT1Struct *p, const SVartyp *u) { return !p->POn && !p->DOn ? u[-1] : u[0]; }

/* The step's parameters from the adaptation inputs: scaled (adapt 0) or shifted (adapt 1). */
static void KX_AdaFactors(ADAPIDT1Struct *p, const SVartyp *kr, const SVartyp *tn, const SVartyp *tv)
{
  if (p->adapt == 0)
  {
    p->KrEff = MUL(KX_AdaNow(p, kr), p->Kr);
    p->TnEff = MUL(KX_AdaNow(p, tn), p->Tn);
    p->TvEff = MUL(KX_AdaNow(p, tv), p->Tv);
  }
  else
  {
    p->KrEff = RANGE((long long)KX_AdaNow(p, kr) + p->Kr);
    p->TnEff = RANGE((long long)KX_AdaNow(p, tn) + p->Tn);
    p->TvEff = RANGE((long long)KX_AdaNow(p, tv) + p->Tv);
  }
  KX_FxPidFactors(p->KrEff, p->TnEff, p->TvEff, p->INVTvz, &p->Alpha, &p->CI, &p->CD, &p->GAlpha, &p->GCD);
  p->GCI = KX_FxPidGuardFactor(p->KrEff, p->TnEff);
}

/* The integral part: its start value, and a step with the previous error u, both with the
   guard bits (KX_FxPidIntegral). */
static void KX_AdaIntegralStart(ADAPIDT1Struct *p)
{
  p->YI = p->IOn ? p->y0 : 0;
  p->ZI = KX_LagWiden(p->YI, (int)FracPart);
}
static void KX_AdaIntegral(ADAPIDT1Struct *p, SVartyp u) { p->YI = KX_FxPidIntegral(&p->ZI, p->IOn, p->GCI, u); }
/* The derivative part from the present error x and the previous one u, with the guard bits
   (KX_FxPidDerivative). */
static void KX_AdaDerivativeStart(ADAPIDT1Struct *p, SVartyp x) { p->YD = KX_FxPidDerivativeStart(&p->ZD, p->DOn, p->GCD, x); }
static void KX_AdaDerivative(ADAPIDT1Struct *p, SVartyp x, SVartyp u)
{
  p->YD = KX_FxPidDerivative(&p->ZD, p->DOn, p->GAlpha, p->GCD, RANGE((long long)x - u));
}

/* The limited sum; an integral part the anti-windup sets anew starts its guard bits there. */
static SVartyp KX_AdaSum(ADAPIDT1Struct *p, const SVartyp *s)
{
  const SVartyp scale = KX_AdaNow(p, s), yi = p->YI;
  const SVartyp y = KX_FxPidSum(p->YP, &p->YI, p->YD, p->LimOn, p->IOn, p->AW, MUL(scale, p->ymin), MUL(scale, p->ymax));
  KX_FxPidRestart(&p->ZI, yi, p->YI);
  return y;
}
/*END*/

/*Delay steps*/
#INSERTBLOCK /*Time ratio*/
/* The longest delay ring in steps, in every number format the simulated block's bound. */
#define KX_MAX_DELAY_STEPS 10000000
#ifndef FLOATINGPOINT
/* The number of steps in the time t: t/h (KX_OverStep, outside the signal range) rounded to the
   nearest whole number, halves to the even one; 0 for a negative t, at most KX_MAX_DELAY_STEPS. */
MEM_ATTRIBUTE int KX_DelaySteps(SVartyp t)
{
  const long long r = KX_OverStep(t);
  long long whole, rest;
  if (r <= 0) return 0;
  whole = r / One;
  rest = r - whole * One;
  if (2 * (long long)rest > (long long)One || (2 * (long long)rest == (long long)One && whole % 2 != 0)) ++whole;
  return whole > KX_MAX_DELAY_STEPS ? KX_MAX_DELAY_STEPS : (int)whole;
}
#endif
/*END*/
