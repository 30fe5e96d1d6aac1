/* Library blocks of the statistics functions in fixed point: sums of the samples (units) and of
   their squares (units^2) kept exactly in 64-bit integers, means and roots formed from them with
   truncating divisions and the integer square root (rounded down). */

/*Fixed-point statistics core*/
#include <stdio.h>
#include <stdlib.h>
/* Functions as in floating point: 0 mean, 1 mean of the absolute value, 2 standard deviation,
   3 moving mean, 4 moving standard deviation, 5 moving sum, 6 moving square sum, 7 sample
   counter, 8 effective value, 9 moving effective value. A rising reset input (at or above
   THRESHOLD) starts again; without a sample (an empty window) the output holds. */
static void KX_FixStatReset(STATISTICStruct *p) { p->ISum = 0, p->ISumSq = 0, p->Count = 0, p->RingIndex = 0; }

static void KX_FixStatAdd(STATISTICStruct *p, long long v, int sign)
{
  p->ISum += sign * v;
  p->ISumSq += sign * v * v;
}

/* Without its samples (no memory for them) the window never fills: every sample since the
   start or the last reset counts, as in a window not yet full. */
static void KX_FixStatWindow(STATISTICStruct *p, SVartyp x)
{
  if (p->Samples == 0) ++p->Count;
  else if (p->Count < p->window) p->Samples[p->Count++] = x;
  else
  {
    if (++p->RingIndex > p->Count) p->RingIndex = 1;
    KX_FixStatAdd(p, p->Samples[p->RingIndex - 1], -1);
    p->Samples[p->RingIndex - 1] = x;
  }
  KX_FixStatAdd(p, x, 1);
}

/* The square root of v, rounded down. */
static unsigned long long KX_ISqrt(unsigned long long v)
{
  unsigned long long r = 0, bit = 1ULL << 62;
  while (bit > v) bit >>= 2;
  for (; bit != 0; bit >>= 2)
  {
    if (v >= r + bit)
    {
      v -= r + bit;
      r = (r >> 1) + bit;
    }
    else
      r >>= 1;
  }
  return r;
}

/* The root of a radicand in units^2 as a value in units; a negative one keeps the output. */
static void KX_FixStatRoot(STATISTICStruct *p, long long radicand)
{
  if (radicand >= 0) p->y = RANGE(KX_ISqrt((unsigned long long)radicand));
}

/* Sum over the count and the variance (sum of squares - sum^2 / n) / n, truncated. */
static void KX_FixStatMean(STATISTICStruct *p, long long sum) { p->y = RANGE(sum / p->Count); }
static long long KX_FixStatVariance(const STATISTICStruct *p) { return (p->ISumSq - p->ISum * p->ISum / p->Count) / p->Count; }

static SVartyp KX_StatStep(STATISTICStruct *p, SVartyp x, SVartyp r, int f)
{
  if (p->PrevReset <= THRESHOLD && r >= THRESHOLD) KX_FixStatReset(p);
  p->PrevReset = r;
  if (f == 0 || f == 1 || f == 2 || f == 7 || f == 8)
  {
    ++p->Count;
    KX_FixStatAdd(p, f == 1 && x < 0 ? -(long long)x : x, 1);
  }
  else if (f >= 3 && f <= 6)
    KX_FixStatWindow(p, x);
  else if (f == 9)
    KX_FixStatWindow(p, x);
  if (p->Count == 0) return p->y;
  switch (f)
  {
    case 0:
    case 1:
    case 3: KX_FixStatMean(p, p->ISum); break;
    case 2:
    case 4: KX_FixStatRoot(p, KX_FixStatVariance(p)); break;
    case 5: p->y = RANGE(p->ISum); break;
    case 6: p->y = RANGE(p->ISumSq / One); break;
    case 7: p->y = RANGE((long long)p->Count * One); break;
    case 8:
    case 9: KX_FixStatRoot(p, p->ISumSq / p->Count); break;
    default: break;
  }
  return p->y;
}

/* The window of round(T/h) samples (halves to even): T INVDELTAT / One^2 on the integers. */
static SVartyp KX_StatInit(STATISTICStruct *p, SVartyp x, SVartyp r, int f)
{
  const long long num = (long long)p->T * (long long)INVDELTAT, den = (long long)One * (long long)One;
  long long n = num / den, rest = num % den;
  if (2 * rest > den || (2 * rest == den && n % 2 != 0)) ++n;
  KX_FixStatReset(p);
  p->window = 0;
  p->y = 0;
  free(p->Samples);
  p->Samples = 0;
  if (f == 3 || f == 4 || f == 5 || f == 6 || f == 9)
  {
    p->window = n >= 1 && n <= (1L << 25) ? (int)n : 0;
    if (p->window > 0) p->Samples = (SVartyp *)malloc(sizeof(SVartyp) * (size_t)p->window);
    if (n >= 1 && p->Samples == 0)
      fprintf(stderr, "statistics: no memory for a window of %lld steps, every sample since the start or reset counts\n", n);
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

/*Meanvalue function*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(Mean, 0)
/*END*/

/*Absolute meanvalue function*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(AbsMean, 1)
/*END*/

/*Standarddeviation*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(Standdev, 2)
/*END*/

/*Mean value (window)*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(MeanWindow, 3)
/*END*/

/*Standarddeviation (window)*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(StanddevWindow, 4)
/*END*/

/*sum (window)*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(SumWindow, 5)
/*END*/

/*square sum (window)*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(SquareSumWindow, 6)
/*END*/

/*Counter (from statistics)*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(CountingStat, 7)
/*END*/

/*Effective Value*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(EffectiveValue, 8)
/*END*/

/*Effective Value (window)*/
#INSERTBLOCK /*Fixed-point statistics core*/
KX_STATISTIC(EffectiveValueWindow, 9)
/*END*/
