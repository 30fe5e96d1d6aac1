/* Library blocks of the statistics functions in fixed point: sums of the samples (units) and of
   their squares (units^2) kept exactly in 128-bit integers of two words (KXWide), means and roots
   formed from them with truncating divisions and the integer square root (rounded down). The
   count is a long long: the sums hold 2^63 samples of a 32-bit signal and their squares, so
   that the outputs stay those of the exact integers in every run the count can take. */

/*Fixed-point statistics core*/
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
/* Functions as in floating point: 0 mean, 1 mean of the absolute value, 2 standard deviation,
   3 moving mean, 4 moving standard deviation, 5 moving sum, 6 moving square sum, 7 sample
   counter, 8 effective value, 9 moving effective value. A rising reset input (at or above
   THRESHOLD) starts again; without a sample (an empty window) the output holds. After
   2^63 - 1 samples the count stops and the block takes no further sample: its output stays
   the statistic of the samples taken. */

/* The 128-bit words: a from a long long, its magnitude, the sum and difference, the product of
   two magnitudes, the comparison with zero. */
static KXWide KX_WideOf(long long v)
{
  KXWide w;
  w.Lo = (unsigned long long)v;
  w.Hi = v < 0 ? -1 : 0;
  return w;
}
static KXWide KX_WideAdd(KXWide a, KXWide b)
{
  KXWide s;
  s.Lo = a.Lo + b.Lo;
  s.Hi = (long long)((unsigned long long)a.Hi + (unsigned long long)b.Hi + (s.Lo < a.Lo));
  return s;
}
static KXWide KX_WideNeg(KXWide a)
{
  KXWide n;
  n.Lo = 0ULL - a.Lo;
  n.Hi = (long long)(0ULL - (unsigned long long)a.Hi - (a.Lo != 0));
  return n;
}
static KXWide KX_WideSub(KXWide a, KXWide b) { return KX_WideAdd(a, KX_WideNeg(b)); }
static unsigned long long KX_Magnitude(long long v) { return v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v; }
/* a b for a, b < 2^64, from the products of their 32-bit halves. */
static KXWide KX_WideProduct(unsigned long long a, unsigned long long b)
{
  const unsigned long long m = 0xFFFFFFFFULL, al = a & m, ah = a >> 32, bl = b & m, bh = b >> 32;
  const unsigned long long ll = al * bl, lh = al * bh, hl = ah * bl, hh = ah * bh;
  const unsigned long long mid = (ll >> 32) + (lh & m) + (hl & m);
  KXWide p;
  p.Lo = (mid << 32) | (ll & m);
  p.Hi = (long long)(hh + (lh >> 32) + (hl >> 32) + (mid >> 32));
  return p;
}
/* a / d truncated towards zero for d > 0; a quotient beyond long long is held at its limit (and
   the remainder then is 0). The remainder (of a's sign) in *rest when asked. */
static long long KX_WideDiv(KXWide a, long long d, long long *rest)
{
  const int negative = a.Hi < 0;
  const KXWide m = negative ? KX_WideNeg(a) : a;
  const unsigned long long dd = (unsigned long long)d, hi = (unsigned long long)m.Hi;
  unsigned long long q = 0, r = 0;
  int bit;
  if (hi == 0)
    q = m.Lo / dd, r = m.Lo % dd;
  else if (hi < dd)
  {
    /* The quotient fits a word: long division over the lower word's bits (r < d < 2^63). */
    r = hi;
    for (bit = 63; bit >= 0; --bit)
    {
      r = (r << 1) | ((m.Lo >> bit) & 1ULL);
      q <<= 1;
      if (r >= dd) r -= dd, q |= 1ULL;
    }
  }
  if (hi >= dd || q > (unsigned long long)LLONG_MAX)
  {
    if (rest) *rest = 0;
    return negative ? -LLONG_MAX : LLONG_MAX;
  }
  if (rest) *rest = negative ? -(long long)r : (long long)r;
  return negative ? -(long long)q : (long long)q;
}
/* a held in long long. */
static long long KX_WideNarrow(KXWide a)
{
  if (a.Hi > 0 || (a.Hi == 0 && a.Lo > (unsigned long long)LLONG_MAX)) return LLONG_MAX;
  if (a.Hi < -1 || (a.Hi == -1 && a.Lo <= (unsigned long long)LLONG_MAX)) return -LLONG_MAX;
  return (long long)a.Lo;
}

static void KX_FixStatReset(STATISTICStruct *p)
{
  p->ISum = KX_WideOf(0), p->ISumSq = KX_WideOf(0), p->Count = 0, p->RingIndex = 0;
}

static void KX_FixStatAdd(STATISTICStruct *p, long long v, int sign)
{
  const KXWide square = KX_WideProduct(KX_Magnitude(v), KX_Magnitude(v));
  p->ISum = KX_WideAdd(p->ISum, KX_WideOf(sign * v));
  p->ISumSq = sign > 0 ? KX_WideAdd(p->ISumSq, square) : KX_WideSub(p->ISumSq, square);
}

/* Without its samples (no memory for them) the window never fills: every sample since the
   start or the last reset counts, as in a window not yet full. */
static void KX_FixStatWindow(STATISTICStruct *p, SVartyp x)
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

/* Sum over the count and the variance (sum of squares - sum^2 / n) / n, truncated, of the exact
   integers. sum^2 / n (up to 2^188 / n) is formed from the mean q and the rest r of sum = q n + r
   (r of sum's sign, |r| < n): q^2 n + 2 q r + r^2 / n, whose first two terms are whole and no
   larger than the sum of squares. */
static void KX_FixStatMean(STATISTICStruct *p, KXWide sum) { p->y = RANGE(KX_WideDiv(sum, p->Count, 0)); }
static long long KX_FixStatVariance(const STATISTICStruct *p)
{
  long long r;
  const long long q = KX_WideDiv(p->ISum, p->Count, &r);
  const unsigned long long aq = KX_Magnitude(q), ar = KX_Magnitude(r), n = (unsigned long long)p->Count;
  const KXWide q2n = KX_WideProduct(aq * aq, n), qr2 = KX_WideProduct(2 * aq, ar);
  const KXWide r2n = KX_WideOf(KX_WideDiv(KX_WideProduct(ar, ar), p->Count, 0));
  const KXWide rest = KX_WideSub(KX_WideSub(KX_WideSub(p->ISumSq, q2n), qr2), r2n);
  return KX_WideDiv(rest, p->Count, 0);
}

static SVartyp KX_StatStep(STATISTICStruct *p, SVartyp x, SVartyp r, int f)
{
  if (p->PrevReset <= THRESHOLD && r >= THRESHOLD) KX_FixStatReset(p);
  p->PrevReset = r;
  if ((f == 0 || f == 1 || f == 2 || f == 7 || f == 8) && p->Count < LLONG_MAX)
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
    case 5: p->y = RANGE(KX_WideNarrow(p->ISum)); break;
    case 6: p->y = RANGE(KX_WideDiv(p->ISumSq, One, 0)); break;
    case 7: p->y = RANGE(p->Count > LLONG_MAX / One ? LLONG_MAX : p->Count * One); break;
    case 8:
    case 9: KX_FixStatRoot(p, KX_WideDiv(p->ISumSq, p->Count, 0)); break;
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
