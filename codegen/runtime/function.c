/* Library blocks of the function blocks. */

/*switching function 1*/
/* Passes x while the control input's level (at or above THRESHOLD is high) is the one HIGH
   names, else 0. */
MEM_ATTRIBUTE SVartyp switching_function1(SWITCHING_FUNCTION1Struct *p, SVartyp x, SVartyp s)
{
  return p->HIGH == (s >= THRESHOLD) ? x : 0;
}
/*END*/

/*switching function 2*/
/* Input 1 while the control input's level is the one HIGH names, else input 3. */
MEM_ATTRIBUTE SVartyp switching_function2(SWITCHING_FUNCTION2Struct *p, SVartyp x1, SVartyp s, SVartyp x3)
{
  return p->HIGH == (s >= THRESHOLD) ? x1 : x3;
}
/*END*/

/*sample and hold*/
#INSERTBLOCK /*Time ratio*/
#ifdef FLOATINGPOINT
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*Sample due*/
#endif
/* Takes the input every T (due as KX_SampleDue decides) and holds it in between. Fixed point
   counts the steps since the last sample and samples at the first step whose summed time
   reaches T as the format holds it (KX_SampleSteps, as the unit delay and the z-transfer
   function count their periods): a whole multiple of h on time, another period at the first
   step after it has passed. */
MEM_ATTRIBUTE SVartyp sample_and_hold(SAMPLE_AND_HOLDStruct *p, SVartyp x)
{
#ifndef FLOATINGPOINT
  if (!p->Started)
  {
    p->Started = 1;
    p->Steps = 0;
    return p->y = x;
  }
  if (++p->Steps >= KX_SampleSteps(p->T))
  {
    p->y = x;
    p->Steps = 0;
  }
  return p->y;
#else
  const SVartyp h = KX_StepWidth();
  if (!p->Started)
  {
    p->Started = 1;
    p->ET = 0;
    return p->y = x;
  }
  p->ET = p->ET + h;
  if (KX_SampleDue(p->ET, p->T, h))
  {
    p->y = x;
    p->ET = 0;
  }
  return p->y;
#endif
}
/*END*/

/*conditional hold*/
/* Takes x when the trigger input rises above THRESHOLD; the initialising function stores the
   trigger's first value in C0 and starts from 0. */
MEM_ATTRIBUTE SVartyp conditional_hold(CONDITIONAL_HOLDStruct *p, SVartyp x, SVartyp c)
{
  if (c > THRESHOLD && !(p->C0 > THRESHOLD)) p->Y0 = x;
  p->C0 = c;
  return p->Y0;
}
/*END*/

/*multi switch-function*/
#include <tgmath.h>
#INSERTBLOCK /*Variadic signal*/
/* The data input the selector s names (rounded, halves to even); data input 1 when s names
   none of the n inputs or lies beyond the 32-bit range. */
MEM_ATTRIBUTE SVartyp multi_switch_fct(MULTISWITCH_FUNCTIONStruct *p, SVartyp s, ...)
{
#ifdef FLOATINGPOINT
  const SVartyp selector = s;
#else
  const double selector = (double)s / (double)One;
#endif
  const long k = fabs(selector) < 2147483647.0 ? lrint(selector) : 0;
  SVartyp y = 0;
  va_list ap;
  int i;
  va_start(ap, s);
  for (i = 1; i <= p->n; ++i)
  {
    const SVartyp x = KX_VaSignal(&ap);
    if (i == 1 || i == k) y = x;
  }
  va_end(ap);
  return y;
}
/*END*/

/*X^Y (floatingpoint)*/
#include <tgmath.h>
/* x^y by the library's power (whole powers come out exact); 0^y is 1 for y = 0, else 0;
   a negative base takes the sign of the nearest whole exponent (halves to even). */
MEM_ATTRIBUTE SVartyp x_Pow_y(SVartyp x, SVartyp y)
{
  SVartyp magnitude, nearest;
  if (x > 0) return pow(x, y);
  if (x == 0) return y == 0 ? 1 : 0;
  magnitude = pow(-x, y);
  nearest = nearbyint(y);
  return fmod(nearest, (SVartyp)2) != 0 ? -magnitude : magnitude;
}
/*END*/

/*X^(1/Y) (floatingpoint)*/
#INSERTBLOCK /*X^Y (floatingpoint)*/
/* The y-th root of x; where it cannot be formed (y = 0, out of range) +-1e20 by the sign of x. */
MEM_ATTRIBUTE SVartyp yndSqroot(SVartyp x, SVartyp y)
{
  const SVartyp p = y != 0 ? x_Pow_y(x, 1 / y) : 0;
  if (y != 0 && isfinite(p)) return p;
  return x > 0 ? (SVartyp)1e20 : (SVartyp)-1e20;
}
/*END*/

/*Extreme value*/
/* A rising reset input (above THRESHOLD) starts again from X0; kind 0 minimum, 1 maximum,
   2 minimum and 3 maximum of the absolute value. */
static SVartyp KX_Extreme(EXTREMWERTStruct *p, SVartyp x, SVartyp r, int kind)
{
  const SVartyp a = x < 0 ? -x : x;
  if (!p->Started) p->Y = p->X0, p->ResetHigh = 0, p->Started = 1;
  if (!p->ResetHigh && r > THRESHOLD) p->Y = p->X0;
  if ((kind == 0 && x < p->Y) || (kind == 1 && x > p->Y)) p->Y = x;
  if ((kind == 2 && a < p->Y) || (kind == 3 && a > p->Y)) p->Y = a;
  p->ResetHigh = r > THRESHOLD;
  return p->Y;
}
/*END*/

/*Minimum function*/
#INSERTBLOCK /*Extreme value*/
MEM_ATTRIBUTE SVartyp Minimum(EXTREMWERTStruct *p, SVartyp x, SVartyp r) { return KX_Extreme(p, x, r, 0); }
/*END*/

/*Maximum function*/
#INSERTBLOCK /*Extreme value*/
MEM_ATTRIBUTE SVartyp Maximum(EXTREMWERTStruct *p, SVartyp x, SVartyp r) { return KX_Extreme(p, x, r, 1); }
/*END*/

/*Absolute minimum function*/
#INSERTBLOCK /*Extreme value*/
MEM_ATTRIBUTE SVartyp AbsMinimum(EXTREMWERTStruct *p, SVartyp x, SVartyp r) { return KX_Extreme(p, x, r, 2); }
/*END*/

/*Absolute maximum function*/
#INSERTBLOCK /*Extreme value*/
MEM_ATTRIBUTE SVartyp AbsMaximum(EXTREMWERTStruct *p, SVartyp x, SVartyp r) { return KX_Extreme(p, x, r, 3); }
/*END*/

/*Statistics core*/
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
/* Functions: 0 mean, 1 mean of the absolute value, 2 standard deviation, 3 moving mean,
   4 moving standard deviation, 5 moving sum, 6 moving square sum, 7 sample counter,
   8 effective value, 9 moving effective value. A rising reset input (at or above THRESHOLD)
   starts again; a negative radicand keeps the last output. */
static void KX_StatReset(STATISTICStruct *p) { p->Sum = 0, p->SumSq = 0, p->Count = 0, p->RingIndex = 0; }

static void KX_StatAdd(STATISTICStruct *p, SVartyp v, SVartyp sign, int f)
{
  if (f == 9) p->SumSq += sign * v * v;
  else
  {
    p->Sum += sign * (f == 6 ? v * v : v);
    if (f == 4) p->SumSq += sign * v * v;
  }
}

/* Without its samples (no memory for them) the window never fills: every sample since the
   start or the last reset counts, as in a window not yet full. */
static void KX_StatWindow(STATISTICStruct *p, SVartyp x, int f)
{
  if (p->Samples == 0)
  {
    if (p->Count == LLONG_MAX) return;
    ++p->Count;
  }
  else if (p->Count < p->window) p->Samples[p->Count++] = x;
  else
  {
    if (++p->RingIndex > p->Count) p->RingIndex = 1;
    KX_StatAdd(p, p->Samples[p->RingIndex - 1], -1, f);
    p->Samples[p->RingIndex - 1] = x;
  }
  KX_StatAdd(p, x, 1, f);
}

static void KX_StatRoot(STATISTICStruct *p, SVartyp radicand)
{
  if (radicand >= 0) p->y = sqrt(radicand);
}

static SVartyp KX_StatStep(STATISTICStruct *p, SVartyp x, SVartyp r, int f)
{
  if (p->PrevReset <= THRESHOLD && r >= THRESHOLD) KX_StatReset(p);
  p->PrevReset = r;
  /* After 2^63 - 1 samples the count stops and no further sample is taken. */
  if (p->Count == LLONG_MAX && (f == 0 || f == 1 || f == 2 || f == 7 || f == 8)) return p->y;
  switch (f)
  {
    case 0: ++p->Count; p->Sum += x; p->y = p->Sum / p->Count; break;
    case 1: ++p->Count; p->Sum += fabs(x); p->y = p->Sum / p->Count; break;
    case 2: ++p->Count; p->Sum += x; p->SumSq += x * x; KX_StatRoot(p, (p->SumSq - p->Sum * p->Sum / p->Count) / p->Count); break;
    case 3: KX_StatWindow(p, x, f); p->y = p->Sum / p->Count; break;
    case 4: KX_StatWindow(p, x, f); KX_StatRoot(p, (p->SumSq - p->Sum * p->Sum / p->Count) / p->Count); break;
    case 5:
    case 6: KX_StatWindow(p, x, f); p->y = p->Sum; break;
    case 7: ++p->Count; p->y = p->Count; break;
    case 8: ++p->Count; p->SumSq += x * x; KX_StatRoot(p, p->SumSq / p->Count); break;
    case 9: KX_StatWindow(p, x, f); KX_StatRoot(p, p->SumSq / p->Count); break;
    default: break;
  }
  return p->y;
}

/* The window of round(T/h) samples (halves to even) for the moving functions. */
static SVartyp KX_StatInit(STATISTICStruct *p, SVartyp x, SVartyp r, int f)
{
  const SVartyp n = nearbyint(p->T / KX_StepWidth());
  KX_StatReset(p);
  p->window = 0;
  free(p->Samples);
  p->Samples = 0;
  if (f == 3 || f == 4 || f == 5 || f == 6 || f == 9)
  {
    p->window = n >= 1 && n <= (SVartyp)(1L << 25) ? (int)n : 0;
    if (p->window > 0) p->Samples = (SVartyp *)malloc(sizeof(SVartyp) * (size_t)p->window);
    if (n >= 1 && p->Samples == 0)
      fprintf(stderr, "statistics: no memory for a window of %.0f steps, every sample since the start or reset counts\n",
              (double)n);
  }
  p->PrevReset = r;
  return KX_StatStep(p, x, r, f);
}

MEM_ATTRIBUTE void Statistic_free(STATISTICStruct *p)
{
  free(p->Samples);
  p->Samples = 0;
  p->window = 0;
}
#localdefine KX_STATISTIC(stem, f) MEM_ATTRIBUTE SVartyp stem##_init(STATISTICStruct *p, SVartyp x, SVartyp r) { return KX_StatInit(p, x, r, f); } MEM_ATTRIBUTE SVartyp stem##_fct(STATISTICStruct *p, SVartyp x, SVartyp r) { return KX_StatStep(p, x, r, f); }
/*END*/

/*Meanvalue function (floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(Mean, 0)
/*END*/

/*Absolute meanvalue function (floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(AbsMean, 1)
/*END*/

/*Standarddeviation (floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(Standdev, 2)
/*END*/

/*Mean value (window,floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(MeanWindow, 3)
/*END*/

/*Standarddeviation (window,floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(StanddevWindow, 4)
/*END*/

/*sum (window,floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(SumWindow, 5)
/*END*/

/*square sum (window,floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(SquareSumWindow, 6)
/*END*/

/*Counter (from statistics,floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(CountingStat, 7)
/*END*/

/*Effective Value (floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(EffectiveValue, 8)
/*END*/

/*Effective Value (window,floatingpoint)*/
#INSERTBLOCK /*Statistics core*/
KX_STATISTIC(EffectiveValueWindow, 9)
/*END*/
