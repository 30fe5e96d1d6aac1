/* Library blocks of the lags of higher order and the differentiator in fixed point; the
   blocks the generator asks for (dynamic.c) insert them under #ifndef FLOATINGPOINT. A fixed-point
   canonical state of such a lag would lie far outside the signal range (x_1 = y T1 T2 / K), and
   the output's derivatives scaled per step (h^i y^(i)) and the factors of the characteristic
   polynomial ((h/T)^n) fall below the format's quantum for higher orders. These lags therefore
   step as a chain of first-order lags, each state the output of one lag, all of the size of the
   signals, and each lag needs only its step ratio h/T. */

/*Fixed-point guard bits*/
/* Values with KX_LagBits() fraction bits, 20 more than the format in every format, so that the
   roundings of a step stay far below the format's quantum (a lag at T/h = 10^4 keeps what a step
   loses for 10^4 steps: 10^4 units of 2^-20 of a quantum are a hundredth of one): a value is
   rounded to the format once, when it leaves them. The lag form's chains, the integrators and
   the PID controllers' integral parts carry them. Products and quotients are formed on two
   words (KX_WideTimes, KX_WideOver), exact, so that the format's range takes none of its guard
   bits (with 9 guard bits in 24.8 a transfer function of order 5 at T/h = 1000 settled 9 % of its
   peak off, the error following the chain's last bit). */
static int KX_LagBits(void) { return (int)FracPart + 20; }

/* The values are held below 2^(bits + e), e the larger of the signal range's exponent
   (IntPart - 1) and 25 - 2 FracPart (8192 in 10.6, 512 in 8.8: what a value could reach before
   the products went on two words), at most 2^51; with the range check in the signal range, as
   RANGE holds a signal; without it a signal runs on in the C type, and so does a value here as
   far as its bits allow. */
static long long KX_LagLimit(void)
{
  const int range = (int)IntPart - 1, before = 25 - 2 * (int)FracPart;
  const long long bound = (long long)1 << ((KX_LagBits() + (range > before ? range : before)) & 63);
#ifdef KX_RANGE_CHECKED
  const long long signal = (long long)SignalMax * ((long long)1 << (KX_LagBits() - (int)FracPart));
  return signal < bound ? signal : bound;
#else
  return bound;
#endif
}

MEM_ATTRIBUTE long long KX_LagHold(long long x)
{
  const long long limit = KX_LagLimit();
  return x > limit ? limit : x < -limit ? -limit : x;
}

/* a b / 2^s (0 <= s <= 62) exact on two words: rounded to the nearest (halves up, as a right
   shift of the sum with half a unit rounds) where `nearest` is set, else truncated towards zero;
   held within +-most. */
MEM_ATTRIBUTE long long KX_WideTimes(long long a, long long b, int s, int nearest, long long most)
{
  const int negative = (a < 0) != (b < 0);
  const unsigned long long ua = a < 0 ? 0ULL - (unsigned long long)a : (unsigned long long)a;
  const unsigned long long ub = b < 0 ? 0ULL - (unsigned long long)b : (unsigned long long)b;
  const unsigned long long mask = 0xffffffffULL, a0 = ua & mask, a1 = ua >> 32, b0 = ub & mask, b1 = ub >> 32;
  const unsigned long long p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const unsigned long long mid = (p00 >> 32) + (p01 & mask) + (p10 & mask);
  unsigned long long lo = (p00 & mask) | (mid << 32), hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), add, r;
  s = s & 63;
  /* The magnitude of the result: |a b| + half (positive) or |a b| - half + 2^s - 1 (negative,
     the floor of a negative sum is its magnitude's ceiling), shifted; truncation: |a b| shifted. */
  if (nearest && s > 0)
  {
    const unsigned long long half = 1ULL << (s - 1);
    if (!negative)
      add = half;
    else
    {
      if (hi == 0 && lo < half) return 0;
      if (lo < half) --hi;
      lo -= half;
      add = half * 2 - 1;
    }
    lo += add;
    if (lo < add) ++hi;
  }
  if (s > 0 && (hi >> s) != 0) return negative ? -most : most;
  if (s == 0 && hi != 0) return negative ? -most : most;
  r = s == 0 ? lo : (lo >> s) | (hi << (64 - s));
  if (r > (unsigned long long)most) return negative ? -most : most;
  return negative ? -(long long)r : (long long)r;
}

/* x 2^s / d rounded to the nearest (halves away from zero) for d > 0 and 0 <= s <= 126 (x 2^s
   below 2^127), held within +-most: a ratio or a rate of the chain from a value of the format
   and INVDELTAT. On two words, the quotient bit by bit. */
MEM_ATTRIBUTE long long KX_WideOver(long long x, int s, long long d, long long most)
{
  const int negative = x < 0;
  const unsigned long long ux = negative ? 0ULL - (unsigned long long)x : (unsigned long long)x;
  const unsigned long long ud = (unsigned long long)d;
  unsigned long long hi, lo, q = 0, rest = 0;
  int k;
  s = s < 0 ? 0 : s > 126 ? 126 : s;
  if (s >= 64)
    hi = ux << (s - 64), lo = 0;
  else
    hi = s == 0 ? 0 : ux >> (64 - s), lo = ux << s;
  if (d <= 0) return negative ? -most : most;
  for (k = 127; k >= 0; --k)
  {
    const unsigned long long bit = k >= 64 ? (hi >> (k - 64)) & 1 : (lo >> k) & 1;
    rest = (rest << 1) | bit;
    if (q >> 62) return negative ? -most : most;
    q = q << 1;
    if (rest >= ud) rest -= ud, q |= 1;
  }
  if (rest >= ud - rest) ++q;
  if (q > (unsigned long long)most) return negative ? -most : most;
  return negative ? -(long long)q : (long long)q;
}

/* x with `bits` fraction bits in the chain's bits, rounded to the nearest (halves up), held at
   +-most. */
MEM_ATTRIBUTE long long KX_LagWidenUpTo(long long x, int bits, long long most)
{
  const int to = KX_LagBits();
  long long v;
  if (bits <= to)
  {
    const long long m = most >> (to - bits);
    return (x > m ? m : x < -m ? -m : x) * ((long long)1 << (to - bits));
  }
  v = (x + ((long long)1 << (bits - to - 1))) >> (bits - to);
  return v > most ? most : v < -most ? -most : v;
}

/* x with `bits` fraction bits in the chain's bits, rounded to the nearest (halves up), held. */
MEM_ATTRIBUTE long long KX_LagWiden(long long x, int bits) { return KX_LagWidenUpTo(x, bits, KX_LagLimit()); }

/* Runge-Kutta's stage inputs extrapolate the input from the previous step's (u + (u - u_prev)/2,
   2 u - u_prev): intermediates of the step, no signals, which may lie beyond the signal range
   where the input does not. They are held only at three limits, where a difference to a state
   times a ratio of at most 4 still stays below 2^62. */
MEM_ATTRIBUTE long long KX_LagStageLimit(void) { return 3 * KX_LagLimit(); }

/* A value of the chain in the format, rounded to the nearest (halves up). */
MEM_ATTRIBUTE SVartyp KX_LagNarrow(long long x)
{
  const int from = KX_LagBits() - (int)FracPart;
  return RANGE(from == 0 ? x : (x + ((long long)1 << (from - 1))) >> from);
}

/* a x for a ratio or model entry a and a state x, both of the chain, rounded to the nearest. */
MEM_ATTRIBUTE long long KX_LagProduct(long long a, long long x) { return KX_WideTimes(a, x, KX_LagBits(), 1, (long long)1 << 62); }

/* h/T of the chain from T and INVDELTAT as they are (T INVDELTAT exact on long long): 2^(bits +
   2 FracPart) / (T INVDELTAT) on two words, rounded to the nearest; held in (0, most], a T at or
   below 0 giving most. */
MEM_ATTRIBUTE long long KX_LagRatioUpTo(SVartyp T, long long most)
{
  const long long r = (long long)T * INVDELTAT;
  long long a;
  if (r <= 0) return most;
  a = KX_WideOver(1, KX_LagBits() + 2 * (int)FracPart, r, most);
  return a > most ? most : a < 1 ? 1 : a;
}

/* The step ratio of a lag. Euler and Runge-Kutta hold it at 4: beyond 2 and 2.8 they leave
   their stable region (the simulator's lag diverges as well), and a ratio of at most 4 keeps its
   products with the states within long long. The matrix exponential is exact for every T > 0:
   there it is held at 64 only, where e^(-64) lies far below a unit of the chain, so that a lag
   far faster than the step (down to T of one unit) follows its input within the step as the
   simulator's does. */
MEM_ATTRIBUTE long long KX_LagRatio(SVartyp T)
{
#ifdef SystemIntegration
  return KX_LagRatioUpTo(T, (long long)64 << KX_LagBits());
#else
  return KX_LagRatioUpTo(T, (long long)4 << KX_LagBits());
#endif
}

/* 2^k for 0 <= k <= 62; the count is masked so that a branch the format's constants leave dead
   holds no negative shift for the compiler to refuse. */
MEM_ATTRIBUTE long long KX_Power2(int k) { return (long long)1 << (k & 63); }

/* c z / One for a value c of the format and z of the chain's bits, on two words, truncated
   towards zero; a result beyond the chain's limit is held there. */
MEM_ATTRIBUTE long long KX_GuardTimes(SVartyp c, long long z) { return KX_WideTimes(c, z, (int)FracPart, 0, KX_LagLimit()); }
/*END*/

/*Fixed-point lag form*/
#include <string.h>
#INSERTBLOCK /*Time ratio*/
#INSERTBLOCK /*Fixed-point guard bits*/
/* The chain: z[i] is the output of lag i + 1, which follows the output of lag i (the first lag
   K u) with the step ratio q[i] = h/T_(i+1); z[n-1] is the block's output. States, ratios and the
   discrete model carry the guard bits (KX_LagBits()): the output is rounded to the format once,
   when it leaves the chain. Each method steps the chain as the simulator steps the lag's
   canonical form: the two are one linear system in other coordinates. */

/* The input of the chain, K x (x with `bits` fraction bits beyond the format's), exact before
   it is rounded to the chain's bits. */
static long long KX_LagInput(SVartyp K, long long x, int bits)
{
  return KX_LagWiden((long long)K * x, 2 * (int)FracPart + bits);
}

/* Runge-Kutta's stage inputs from the step's input w = K u and the change d = u - u_prev:
   w2 = w + K d / 2 and w4 = w + K d, the change K d held at two limits, the stages at three
   (KX_LagStageLimit), not at the signal range. */
MEM_ATTRIBUTE void KX_LagStageInputs(long long w, SVartyp K, long long d, long long *w2, long long *w4)
{
  const long long most = KX_LagStageLimit(), kd = KX_LagWidenUpTo((long long)K * d, 2 * (int)FracPart, 2 * KX_LagLimit());
  const long long half = (2 * w + kd) / 2, whole = w + kd;
  *w2 = half > most ? most : half < -most ? -most : half;
  *w4 = whole > most ? most : whole < -most ? -most : whole;
}

/* The change per step of the chain at the states z for the input w: q[i] (z[i-1] - z[i]), the
   input in place of z[-1]. */
MEM_ATTRIBUTE void KX_LagSlope(const KXFixedLag *s, const long long *z, long long w, long long *k)
{
  int i;
  for (i = 0; i < s->n; ++i) k[i] = KX_LagProduct(s->q[i], (i == 0 ? w : z[i - 1]) - z[i]);
}

#ifdef SystemIntegration
/* E = e^M for the matrix M of order m (at most MAX_DYNAMIC_ORDER + 1) of the chain's bits, which
   the caller formed on the step h / 2^e: the series I + M + M^2/2! + ... (each term the previous
   one times M over k, until a term vanishes, at most 30 terms), then squared e times, each entry
   held within +-4 (a model that grows more than fourfold in a step leaves what the controller
   holds). */
MEM_ATTRIBUTE void KX_LagExponential(long long M[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1], int m, int e,
                                     long long E[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1])
{
  long long T[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1], N[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1];
  const long long one = (long long)1 << KX_LagBits(), most = 4 * one;
  int i, j, l, k, vanished;
  for (i = 0; i < m; ++i)
    for (j = 0; j < m; ++j) T[i][j] = E[i][j] = i == j ? one : 0;
  for (k = 1; k <= 30; ++k)
  {
    vanished = 1;
    for (i = 0; i < m; ++i)
      for (j = 0; j < m; ++j)
      {
        long long sum = 0;
        for (l = 0; l < m; ++l) sum = sum + KX_LagProduct(T[i][l], M[l][j]);
        N[i][j] = sum / k;
        if (N[i][j] != 0) vanished = 0;
      }
    if (vanished) break;
    for (i = 0; i < m; ++i)
      for (j = 0; j < m; ++j) T[i][j] = N[i][j], E[i][j] = E[i][j] + N[i][j];
  }
  for (; e > 0; --e)
  {
    for (i = 0; i < m; ++i)
      for (j = 0; j < m; ++j)
      {
        long long sum = 0;
        for (l = 0; l < m; ++l) sum = sum + KX_LagProduct(E[i][l], E[l][j]);
        N[i][j] = sum > most ? most : sum < -most ? -most : sum;
      }
    memcpy(E, N, sizeof N);
  }
}
#endif

/* Under the matrix exponential the discrete model of the step: Phi = e^(A) and H = (integral of
   e^(A s) over [0, 1]) b for the chain's matrix per step A (-q[i] on the diagonal, q[i] below
   it) and input column b = (q[0], 0, ...), as the exponential of the matrix [A b; 0 0] of order
   n + 1 scaled by 2^-e until no ratio exceeds 1/4 (KX_LagExponential; a ratio of 64 takes 8
   halvings). Every entry lies in [0, 1]. Without it nothing is formed. */
MEM_ATTRIBUTE void KX_LagRefresh(KXFixedLag *s)
{
#ifdef SystemIntegration
  long long M[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1], E[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1];
  const int n = s->n;
  const long long one = (long long)1 << KX_LagBits();
  long long most = 0;
  int i, j, e = 0;
  for (i = 0; i < n; ++i)
    if (s->q[i] > most) most = s->q[i];
  while (most > one / 4 && e < 16) most = most / 2, ++e;
  memset(M, 0, sizeof M);
  for (i = 0; i < n; ++i)
  {
    M[i][i] = -(s->q[i] >> e);
    if (i > 0) M[i][i - 1] = s->q[i] >> e;
  }
  if (n > 0) M[0][n] = s->q[0] >> e;
  KX_LagExponential(M, n + 1, e, E);
  for (i = 0; i < n; ++i)
  {
    for (j = 0; j < n; ++j) s->Phi[i][j] = E[i][j];
    s->H[i] = E[i][n];
  }
#else
  (void)s;
#endif
}

/* One step with the input u latched at the step start; gives the output. Euler adds the change
   per step once; Runge-Kutta takes the stages at z, z + k1/2 and z + k2/2 with w2 and at z + k3
   with w4 (the input extrapolated from the previous step's, as the floating-point stages do)
   and adds (k1 + 2 k2 + 2 k3 + k4) / 6; the matrix exponential takes Phi z + H w. */
MEM_ATTRIBUTE SVartyp KX_LagStep(KXFixedLag *s, SVartyp K, SVartyp u)
{
  const long long w = KX_LagInput(K, u, 0);
  const int n = s->n;
  long long x[MAX_DYNAMIC_ORDER] = {0};
  int i;
#if defined(SystemIntegration)
  int j;
  for (i = 0; i < n; ++i)
  {
    long long sum = 0;
    for (j = 0; j < n; ++j) sum = sum + KX_LagProduct(s->Phi[i][j], s->z[j]);
    x[i] = sum + KX_LagProduct(s->H[i], w);
  }
  for (i = 0; i < n; ++i) s->z[i] = KX_LagHold(x[i]);
#elif defined(KX_RUNGE_KUTTA_STAGES)
  long long k1[MAX_DYNAMIC_ORDER], k2[MAX_DYNAMIC_ORDER], k3[MAX_DYNAMIC_ORDER], k4[MAX_DYNAMIC_ORDER], w2, w4;
  if (!s->uPrevSet) s->uPrev = u;
  KX_LagStageInputs(w, K, (long long)u - s->uPrev, &w2, &w4);
  KX_LagSlope(s, s->z, w, k1);
  for (i = 0; i < n; ++i) x[i] = s->z[i] + k1[i] / 2;
  KX_LagSlope(s, x, w2, k2);
  for (i = 0; i < n; ++i) x[i] = s->z[i] + k2[i] / 2;
  KX_LagSlope(s, x, w2, k3);
  for (i = 0; i < n; ++i) x[i] = s->z[i] + k3[i];
  KX_LagSlope(s, x, w4, k4);
  for (i = 0; i < n; ++i) s->z[i] = KX_LagHold(s->z[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6);
  s->uPrev = u;
  s->uPrevSet = 1;
#else
  KX_LagSlope(s, s->z, w, x);
  for (i = 0; i < n; ++i) s->z[i] = KX_LagHold(s->z[i] + x[i]);
#endif
  return n < 1 ? 0 : KX_LagNarrow(s->z[n - 1]);
}

/* x T_new / T_old (the ratio in the format, rounded to the nearest), truncated towards zero,
   held: a state carried over a change of a time constant. */
MEM_ATTRIBUTE long long KX_LagRescale(long long x, SVartyp tNew, SVartyp tOld)
{
  if (tOld <= 0) return x;
  return KX_WideTimes(x, ((long long)tNew * One + tOld / 2) / tOld, (int)FracPart, 0, KX_LagLimit());
}
/*END*/

/*PT1-T2-element (fixed point)*/
#INSERTBLOCK /*Parameter value*/
#INSERTBLOCK /*Fixed-point lag form*/
/* (1 + s T1)(1 + s T2): the lag T1, then the lag T2, whose output the block shows. */
static void KX_PT1T2Factors(PT1T2Struct *p)
{
  p->f.n = 2;
  p->f.q[0] = KX_LagRatio(p->T1);
  p->f.q[1] = KX_LagRatio(p->T2);
  KX_LagRefresh(&p->f);
}
/* 1 K, 2 T1, 3 T2 (real values; the time constants at least one unit); the output and its
   derivative go on without a jump, as the floating-point rescaling of the states keeps them: the
   first lag's output is y + T2 y'. */
MEM_ATTRIBUTE int PT1T2_SetParam(void *v, int number, double value)
{
  PT1T2Struct *p = (PT1T2Struct *)v;
  const SVartyp x = KX_ParamValue(value), t2 = p->T2;
  if (number == 1) p->K = x;
  else if (number == 2) p->T1 = x < 1 ? 1 : x;
  else if (number == 3) p->T2 = x < 1 ? 1 : x;
  else return 1;
  if (p->T2 != t2) p->f.z[0] = KX_LagHold(p->f.z[1] + KX_LagRescale(p->f.z[0] - p->f.z[1], p->T2, t2));
  KX_PT1T2Factors(p);
  return 0;
}
MEM_ATTRIBUTE int PT1T2_GetParam(void *v, int number, double *value)
{
  const PT1T2Struct *p = (const PT1T2Struct *)v;
  if (number < 1 || number > 3) return 1;
  *value = KX_ParamReal(number == 1 ? p->K : number == 2 ? p->T1 : p->T2);
  return 0;
}
/* The output y0 and its derivative yp0: the second lag at y0, the first at y0 + T2 yp0. */
MEM_ATTRIBUTE SVartyp PT1T2_init(PT1T2Struct *p, SVartyp *u)
{
  (void)u;
  memset(&p->f, 0, sizeof p->f);
  KX_PT1T2Factors(p);
  if (p->K == 0) return p->y0; /* a zero gain starts from zero states: output 0 from the first step on */
  p->f.z[1] = KX_LagWiden(p->y0, (int)FracPart);
  p->f.z[0] = KX_LagHold(p->f.z[1] + KX_LagWiden((long long)p->yp0 * p->T2, 2 * (int)FracPart));
  return p->y0;
}
MEM_ATTRIBUTE SVartyp PT1T2_fct(PT1T2Struct *p, SVartyp *u) { return KX_LagStep(&p->f, p->K, *u); }
/*END*/

/*PTn-element (fixed point)*/
#include <stdlib.h>
#INSERTBLOCK /*Parameter value*/
#INSERTBLOCK /*Fixed-point lag form*/
/* (1 + s T)^n: n lags of the time constant T. False for an order outside 1..8. */
static int KX_PTnFactors(PTNStruct *p)
{
  int i;
  if (p->n < 1 || p->n > MAX_DYNAMIC_ORDER) return 0;
  p->f.n = p->n;
  for (i = 0; i < p->n; ++i) p->f.q[i] = KX_LagRatio(p->T);
  KX_LagRefresh(&p->f);
  return 1;
}
/* The chain's states from v[i] = T^i y^(i) (i = 0 .. n-1): the lag with c lags after it shows
   (1 + T d/dt)^c y = sum over i <= c of C(c, i) v[i]. */
static void KX_PTnChainOf(PTNStruct *p, const long long *v)
{
  int c, i;
  for (c = 0; c < p->n; ++c)
  {
    long long sum = 0, binomial = 1;
    for (i = 0; i <= c; ++i)
    {
      sum = sum + binomial * v[i];
      binomial = binomial * (c - i) / (i + 1);
    }
    p->f.z[p->n - 1 - c] = KX_LagHold(sum);
  }
}
/* K x / T^m in the chain's bits. 1/T^m magnifies every rounding before it, so the quotients
   carry as many fraction bits as long long holds: before each division the value is scaled to
   lie between 2^(61-F) and 2^(62-F) (its fraction bits counted), and the result is rounded to
   the chain's bits once. */
static long long KX_LagOverPower(SVartyp x, SVartyp K, SVartyp T, int m)
{
  const int f = (int)FracPart;
  const long long low = (long long)1 << (61 - f);
  long long v = (long long)x * K;
  int bits = 2 * f, k;
  if (v == 0) return 0;
  if (T <= 0) return v < 0 ? -KX_LagLimit() : KX_LagLimit();
  for (k = 0; k < m; ++k)
  {
    while ((v < 0 ? -v : v) < low && bits < 62) v = v * 2, ++bits;
    while ((v < 0 ? -v : v) >= 2 * low) v = v / 2, --bits;
    v = v * One / T;
  }
  if (bits < 0) return v < 0 ? -KX_LagLimit() : KX_LagLimit();
  return KX_LagWiden(v, bits);
}
/* The canonical start states X0 (y = K/T^n x_1, x_(i+1) = x_1^(i)) give
   v[i] = T^i y^(i) = K X0[i] / T^(n-i). */
MEM_ATTRIBUTE SVartyp PTn_init(PTNStruct *p, SVartyp *u)
{
  long long v[MAX_DYNAMIC_ORDER];
  int i;
  (void)u;
  memset(&p->f, 0, sizeof p->f);
  if (!KX_PTnFactors(p)) return 0;
  for (i = 0; i < p->n; ++i) v[i] = KX_LagOverPower(p->X0[i], p->K, p->T, p->n - i);
  KX_PTnChainOf(p, v);
  return KX_LagNarrow(p->f.z[p->n - 1]);
}
MEM_ATTRIBUTE SVartyp PTn_fct(PTNStruct *p, SVartyp *u) { return p->f.n < 1 ? 0 : KX_LagStep(&p->f, p->K, *u); }
/* 1 K, 2 T (real values, T at least one unit), 3 n (kept while the controller runs); the output
   and its derivatives go on without a jump: v[i] = T^i y^(i) of the chain (the inverse of
   KX_PTnChainOf: v[i] = sum over k <= i of (-1)^(i-k) C(i, k) z[n-1-k]) taken over to the new T
   as v[i] (T_new/T_old)^i. */
MEM_ATTRIBUTE int PTn_SetParam(void *v, int number, double value)
{
  PTNStruct *p = (PTNStruct *)v;
  const SVartyp x = KX_ParamValue(value), tOld = p->T;
  if (number == 1) p->K = x;
  else if (number == 2) p->T = x < 1 ? 1 : x;
  else if (number != 3) return 1;
  if (p->T != tOld && p->f.n == p->n && p->n >= 1 && p->n <= MAX_DYNAMIC_ORDER)
  {
    long long d[MAX_DYNAMIC_ORDER];
    int i, k;
    for (i = 0; i < p->n; ++i)
    {
      long long sum = 0, binomial = 1;
      for (k = i; k >= 0; --k)
      {
        sum = sum + ((i - k) % 2 == 0 ? binomial : -binomial) * p->f.z[p->n - 1 - k];
        binomial = binomial * k / (i - k + 1);
      }
      d[i] = KX_LagHold(sum);
      for (k = 0; k < i; ++k) d[i] = KX_LagRescale(d[i], p->T, tOld);
    }
    KX_PTnChainOf(p, d);
  }
  KX_PTnFactors(p);
  return 0;
}
MEM_ATTRIBUTE int PTn_GetParam(void *v, int number, double *value)
{
  const PTNStruct *p = (const PTNStruct *)v;
  if (number < 1 || number > 3) return 1;
  *value = number == 3 ? (double)p->n : KX_ParamReal(number == 1 ? p->K : p->T);
  return 0;
}
MEM_ATTRIBUTE void PTn_free(PTNStruct *p)
{
  free(p->A), free(p->CT), free(p->B), free(p->X), free(p->X0);
  p->A = p->CT = p->B = p->X = p->X0 = 0;
}
/*END*/

/*Differentiator (fixed point)*/
#INSERTBLOCK /*Time ratio*/
MEM_ATTRIBUTE SVartyp D_init(DStruct *p, SVartyp *u)
{
  (void)u;
  return p->y0;
}
/* The change of the input since the previous step times TD/h, the ratio and its product formed
   outside the signal range (a ratio TD/h above it is no signal value). */
MEM_ATTRIBUTE SVartyp D_fct(DStruct *p, SVartyp *u)
{
  return RANGE(KX_TimesRatio((long long)u[-1] - *u, KX_OverStep(p->TD)));
}
/*END*/
