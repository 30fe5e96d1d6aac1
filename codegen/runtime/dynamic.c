/* Library blocks of the dynamic blocks (floating point). Each function repeats the simulator's
   operations in the same order, so that a long double controller gives the simulator's values
   to the last bit under Euler and Runge-Kutta. The step width is 1/INVDELTAT. */

/*Step width*/
/* One/INVDELTAT, formed again only when INVDELTAT changes (a division per call is the larger
   part of a first-order block's step). */
MEM_ATTRIBUTE SVartyp KX_StepWidth(void)
{
  static SVartyp inverse = 0, width = 0;
  if (!(INVDELTAT == inverse)) inverse = INVDELTAT, width = One / INVDELTAT;
  return width;
}
/*END*/

/*Input pair*/
#include <stdint.h>
/* The two values of an input signal lie together, [0] the present step's and [1] the previous
   step's. A block that runs with delay gets the address of [1], one without delay that of [0];
   `delayed` says which. The pair's start is found through the address's integer value, so that
   the branch a block never takes forms no address before the first signal's pair that the
   compiler would flag. */
static const SVartyp *KX_InputPair(const SVartyp *u, int delayed)
{
  return delayed ? (const SVartyp *)((uintptr_t)u - sizeof *u) : u;
}
/*END*/

/*Sample due*/
#ifdef FLOATINGPOINT
#include <float.h>
#include <tgmath.h>
/* Whether the sample of a time-discrete block is due once tau, a sum of steps of width h, has
   reached its period t: past it, or within 1e-15 of it, or within the rounding the summed steps
   can hold, whichever is larger. Each addition may round by half a unit in the last place of the
   sum, so the bound grows with the number of steps and the precision of the signal type, and
   no further: a whole multiple of the step samples on time, an uneven period waits for the
   first step after t has passed. */
MEM_ATTRIBUTE int KX_SampleDue(SVartyp tau, SVartyp t, SVartyp h)
{
  const SVartyp eps = sizeof(SVartyp) == sizeof(float)    ? (SVartyp)FLT_EPSILON
                      : sizeof(SVartyp) == sizeof(double) ? (SVartyp)DBL_EPSILON
                                                          : (SVartyp)LDBL_EPSILON;
  const SVartyp steps = h != 0 ? fabs(tau / h) + 1 : 1;
  const SVartyp rounding = steps * (fabs(t) + fabs(h)) * 2 * eps;
  return tau > t || fabs(tau - t) < fmax((SVartyp)1e-15, rounding);
}
#endif
/*END*/

/*Canonical form*/
#INSERTBLOCK /*Step width*/
/* The quotients and output weights of b(s)/a(s) (degree m <= n), the state cleared; under the
   matrix exponential also the discrete model. */
MEM_ATTRIBUTE void KX_CanonicalRefresh(KXCanonical *s, int n, const SVartyp *a, const SVartyp *b, int m)
{
  SVartyp bb[MAX_DYNAMIC_ORDER + 1];
  int i;
  s->n = n;
  for (i = 0; i <= n; ++i) s->a[i] = a[i];
  for (i = 0; i <= n; ++i) bb[i] = i <= m ? b[i] : 0;
  for (i = 1; i <= n; ++i) s->ratio[i - 1] = a[i - 1] / a[n];
  for (i = 1; i <= n; ++i) s->c[i - 1] = bb[i - 1] / a[n] - bb[n] * a[i - 1] / (a[n] * a[n]);
  s->c[n] = bb[n] / a[n];
#ifdef SystemIntegration
  KX_Discretise(s);
#endif
}

/* The same from a cleared state. */
MEM_ATTRIBUTE void KX_CanonicalForm(KXCanonical *s, int n, const SVartyp *a, const SVartyp *b, int m)
{
  memset(s, 0, sizeof *s);
  KX_CanonicalRefresh(s, n, a, b, m);
}

/* The output for the present states and the input v present now. */
MEM_ATTRIBUTE SVartyp KX_CanonicalOutput(const KXCanonical *s, SVartyp v)
{
  SVartyp y = 0;
  int i;
  if (s->n == 1) return (y + s->c[0] * s->x[0]) + s->c[1] * v;
  for (i = 0; i < s->n; ++i) y += s->c[i] * s->x[i];
  return y + s->c[s->n] * v;
}

#ifdef KX_RUNGE_KUTTA_STAGES
/* A Runge-Kutta step of one state, inlined into the step of a first-order block (a chain of
   lags spends its time here). The simulator's sums start from 0; adding that 0 only turns -0
   into +0, and a signed zero never changes a value that is not zero (x + 0 = x, x * 0 = 0), so
   the stages leave it out: the states may differ from the simulator's in the sign of a zero,
   the outputs (whose sum keeps its 0) not at all. */
static inline void KX_RungeKutta1(KXCanonical *s, SVartyp r, SVartyp u, SVartyp h)
{
  const SVartyp half = (SVartyp)0.5, sixth = (SVartyp)1 / (SVartyp)6;
  const SVartyp uPrev = s->uPrevSet ? s->uPrev : u, x = s->x[0];
  const SVartyp u2 = u + (u - uPrev) * half, u4 = u + (u - uPrev);
  const SVartyp a1 = u - r * x;
  const SVartyp a2 = u2 - r * (x + h * half * a1);
  const SVartyp a3 = u2 - r * (x + h * half * a2);
  const SVartyp a4 = u4 - r * (x + h * a3);
  s->x[0] = x + h * (a2 * 2 + a1 + a3 * 2 + a4) * sixth;
  s->uPrev = u;
  s->uPrevSet = 1;
}
#endif

/* One step with the input latched at the step start, then the output. */
MEM_ATTRIBUTE SVartyp KX_CanonicalStep(KXCanonical *s, SVartyp u, SVartyp v)
{
#ifdef KX_RUNGE_KUTTA_STAGES
  if (s->n == 1)
  {
    KX_RungeKutta1(s, s->ratio[0], u, KX_StepWidth());
    return (0 + s->c[0] * s->x[0]) + s->c[1] * v;
  }
#endif
  IntMethod(s, u);
  return KX_CanonicalOutput(s, v);
}
/*END*/

/*Integration Euler*/
#include <string.h>
#INSERTBLOCK /*Canonical form*/
MEM_ATTRIBUTE void Euler(KXCanonical *s, SVartyp u)
{
  const int n = s->n;
  const SVartyp h = KX_StepWidth();
  SVartyp last;
  int i;
  if (n < 1) return;
  last = s->x[n - 1] + h * u;
  for (i = 1; i <= n; ++i) last = last - (h * s->a[i - 1] / s->a[n]) * s->x[i - 1];
  for (i = 1; i < n; ++i) s->x[i - 1] = s->x[i - 1] + h * s->x[i];
  s->x[n - 1] = last;
}
/*END*/

/*Integration Runge-Kutta*/
#include <string.h>
/* Tells the fixed-point blocks, which step without the canonical form, to take the stages. */
#define KX_RUNGE_KUTTA_STAGES
#INSERTBLOCK /*Canonical form*/
static void KX_Derivative(const KXCanonical *s, const SVartyp *z, SVartyp v, SVartyp *k)
{
  SVartyp sum = 0;
  int i;
  for (i = 1; i < s->n; ++i) k[i - 1] = z[i];
  for (i = 1; i <= s->n; ++i) sum += s->ratio[i - 1] * z[i - 1];
  k[s->n - 1] = v - sum;
}

/* Classic fourth order; the input is extrapolated linearly from the previous step's input. */
MEM_ATTRIBUTE void Runge_Kutta(KXCanonical *s, SVartyp u)
{
  SVartyp k1[MAX_DYNAMIC_ORDER], k2[MAX_DYNAMIC_ORDER], k3[MAX_DYNAMIC_ORDER], k4[MAX_DYNAMIC_ORDER];
  SVartyp z[MAX_DYNAMIC_ORDER];
  const SVartyp h = KX_StepWidth(), half = (SVartyp)0.5, sixth = (SVartyp)1 / (SVartyp)6;
  SVartyp u2, u4;
  int i;
  const int n = s->n;
  if (n < 1) return;
  if (n == 1)
  {
    KX_RungeKutta1(s, s->ratio[0], u, h);
    return;
  }
  if (!s->uPrevSet) s->uPrev = u;
  u2 = u + (u - s->uPrev) * half;
  u4 = u + (u - s->uPrev);
  KX_Derivative(s, s->x, u, k1);
  for (i = 0; i < n; ++i) z[i] = s->x[i] + h * half * k1[i];
  KX_Derivative(s, z, u2, k2);
  for (i = 0; i < n; ++i) z[i] = s->x[i] + h * half * k2[i];
  KX_Derivative(s, z, u2, k3);
  for (i = 0; i < n; ++i) z[i] = s->x[i] + h * k3[i];
  KX_Derivative(s, z, u4, k4);
  for (i = 0; i < n; ++i) s->x[i] = s->x[i] + h * (k2[i] * 2 + k1[i] + k3[i] * 2 + k4[i]) * sixth;
  s->uPrev = u;
  s->uPrevSet = 1;
}
/*END*/

/*Matrix exponential*/
#INSERTBLOCK /*Step width*/
static SVartyp KX_Norm1(SVartyp m[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], int n)
{
  SVartyp best = 0;
  int i, j;
  for (j = 0; j < n; ++j)
  {
    SVartyp sum = 0;
    for (i = 0; i < n; ++i) sum += fabs(m[i][j]);
    if (sum > best) best = sum;
  }
  return best;
}

static void KX_MatMul(SVartyp a[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], SVartyp b[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER],
                      SVartyp r[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], int n)
{
  SVartyp t[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER];
  int i, j, k;
  for (i = 0; i < n; ++i)
    for (j = 0; j < n; ++j)
    {
      SVartyp sum = 0;
      for (k = 0; k < n; ++k) sum += a[i][k] * b[k][j];
      t[i][j] = sum;
    }
  memcpy(r, t, sizeof t);
}

/* Diagonal balancing of A in place by powers of two (the simulator's, matrix only): d receives
   the scales, A becomes D^-1 A D. */
static void KX_Balance(SVartyp A[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], int n, SVartyp *d)
{
  int i, j, changed = n > 1;
  for (i = 0; i < n; ++i) d[i] = 1;
  while (changed)
  {
    changed = 0;
    for (i = 0; i < n; ++i)
    {
      SVartyp r = 0, c = 0, f = 1, sum;
      for (j = 0; j < n; ++j)
        if (j != i)
        {
          r += fabs(A[i][j]);
          c += fabs(A[j][i]);
        }
      sum = c + r;
      while (c < r * (SVartyp)0.5L && c != 0)
      {
        f *= 2;
        c *= 4;
      }
      while (!(c < r * 2) && r != 0)
      {
        f *= (SVartyp)0.5L;
        c /= 4;
      }
      if (!((c + r) / f < sum * (SVartyp)0.95L)) continue;
      d[i] = f * d[i];
      for (j = 0; j < n; ++j) A[i][j] *= 1 / f;
      for (j = 0; j < n; ++j) A[j][i] *= f;
      changed = 1;
    }
  }
}

/* Phi = e^(A h) and H = (integral of e^(A s) over [0, h]) b, as the simulator discretises: A
   balanced, the Taylor series of the integral on h / 2^k with |A| h / 2^k < 1, k doublings
   (G(2s) = 2 G + G A G), the scales undone. The series stops once its error estimate (the
   remainder's bound times the scaled step) is below 1e-10, after at most 21 terms. */
MEM_ATTRIBUTE void KX_DiscretiseMatrix(KXCanonical *s, SVartyp A0[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER],
                                       const SVartyp *b)
{
  SVartyp A[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], T[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER];
  SVartyp G[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], W[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER];
  SVartyp d[MAX_DYNAMIC_ORDER];
  const int n = s->n;
  const SVartyp h = KX_StepWidth();
  SVartyp step = h, v, e;
  int i, j, k = 0, term = 1;
  memcpy(A, A0, sizeof A);
  KX_Balance(A, n, d);
  v = h * KX_Norm1(A, n);
  while (v >= 1)
  {
    v *= (SVartyp)0.5L;
    step *= (SVartyp)0.5L;
    ++k;
  }
  memset(T, 0, sizeof T);
  memset(G, 0, sizeof G);
  for (i = 0; i < n; ++i) T[i][i] = G[i][i] = step;
  do
  {
    ++term;
    KX_MatMul(A, T, T, n);
    for (i = 0; i < n; ++i)
      for (j = 0; j < n; ++j)
      {
        T[i][j] = T[i][j] * (step / term);
        G[i][j] = T[i][j] + G[i][j];
      }
    e = KX_Norm1(T, n) * v * ((term + (SVartyp)2) / (term + 1)) * step / (term + 1);
  } while (!((SVartyp)1e-10L > e || term > 20));
  while (k-- > 0)
  {
    KX_MatMul(A, G, W, n);
    KX_MatMul(G, W, W, n);
    for (i = 0; i < n; ++i)
      for (j = 0; j < n; ++j) G[i][j] = W[i][j] + G[i][j] + G[i][j];
  }
  KX_MatMul(A, G, s->Phi, n);
  for (i = 0; i < n; ++i) s->Phi[i][i] = s->Phi[i][i] + 1;
  for (i = 0; i < n; ++i)
    for (j = 0; j < n; ++j)
    {
      s->Phi[i][j] = d[i] * s->Phi[i][j] / d[j];
      G[i][j] = d[i] * G[i][j] / d[j];
    }
  for (i = 0; i < n; ++i)
  {
    SVartyp sum = 0;
    for (j = 0; j < n; ++j) sum += G[i][j] * b[j];
    s->H[i] = sum;
  }
}

/* The companion matrix of the canonical form with the input on the last state. */
MEM_ATTRIBUTE void KX_Discretise(KXCanonical *s)
{
  SVartyp A[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], b[MAX_DYNAMIC_ORDER];
  const int n = s->n;
  int i, j;
  memset(A, 0, sizeof A);
  memset(b, 0, sizeof b);
  for (i = 0; i + 1 < n; ++i) A[i][i + 1] = 1;
  for (j = 0; j < n; ++j) A[n - 1][j] = -(s->a[j] / s->a[n]);
  if (n > 0) b[n - 1] = 1;
  KX_DiscretiseMatrix(s, A, b);
}
/*END*/

/*Integration Matrix-Exponential*/
#include <string.h>
#include <tgmath.h>
#INSERTBLOCK /*Matrix exponential*/
#INSERTBLOCK /*Canonical form*/
MEM_ATTRIBUTE void IntegrationMethod(KXCanonical *s, SVartyp u)
{
  SVartyp x[MAX_DYNAMIC_ORDER];
  int i, j;
  for (i = 0; i < s->n; ++i)
  {
    SVartyp sum = 0;
    for (j = 0; j < s->n; ++j) sum += s->Phi[i][j] * s->x[j];
    x[i] = sum;
  }
  for (i = 0; i < s->n; ++i) s->x[i] = x[i] + s->H[i] * u;
}
/*END*/

/*P-Element*/
#INSERTBLOCK /*Parameter value*/
/* Also in fixed point: MUL is the format's product. */
MEM_ATTRIBUTE SVartyp P_fct(PStruct *p, SVartyp u) { return MUL(u, p->K); }
/* Parameter access by the block's export number (1 K), values in real units; the result is 0,
   or 1 for a number the block does not export. */
MEM_ATTRIBUTE int P_SetParam(void *v, int number, double value)
{
  (void)number;
  ((PStruct *)v)->K = KX_ParamValue(value);
  return 0;
}
MEM_ATTRIBUTE int P_GetParam(void *v, int number, double *value)
{
  if (number != 1) return 1;
  *value = KX_ParamReal(((PStruct *)v)->K);
  return 0;
}
/*END*/

/*PT1-element*/
#INSERTBLOCK /*Parameter value*/
#INSERTBLOCK /*Time ratio*/
#ifdef FLOATINGPOINT
static void KX_PT1Form(PT1Struct *p)
{
  SVartyp a[2], b[1];
  b[0] = p->K / p->T;
  a[0] = 1 / p->T;
  a[1] = 1;
  KX_CanonicalRefresh(&p->s, 1, a, b, 0);
  p->ratio = p->s.ratio[0];
  p->weight = p->s.c[0];
}
#else
#INSERTBLOCK /*Fixed-point lag form*/
/* Fixed point: the chain of the lag form (fixed_canonical.c) of one lag, its state the output
   with the chain's guard bits, so that a change per step h/T (K u - y) below the format's
   quantum (h/T = 0.01 in 10.6) is kept; the output is rounded to the format once. */
static void KX_PT1Factors(PT1Struct *p)
{
  p->f.n = 1;
  p->f.q[0] = KX_LagRatio(p->T);
  KX_LagRefresh(&p->f);
}
#endif
MEM_ATTRIBUTE SVartyp PT1_init(PT1Struct *p, SVartyp *u)
{
  (void)u;
  memset(&p->s, 0, sizeof p->s);
#ifdef FLOATINGPOINT
  KX_PT1Form(p);
  /* A zero gain starts from a zero state (the output is 0 whatever y0 says), not from 0/0. */
  p->s.x[0] = p->K != 0 ? p->y0 * p->T / p->K : 0;
#else
  memset(&p->f, 0, sizeof p->f);
  KX_PT1Factors(p);
  /* The state is the output itself here; a zero gain still starts from a zero state, so the
     output is 0 from the first step on, as with the floating-point form. */
  if (p->K != 0) p->f.z[0] = KX_LagWiden(p->y0, (int)FracPart);
#endif
  return p->y0;
}
/* 1 K, 2 T (at least 1e-30, in fixed point one unit; values in real units); floating point
   rescales the state, fixed point keeps the output, so that it goes on without a jump. */
MEM_ATTRIBUTE int PT1_SetParam(void *v, int number, double value)
{
  PT1Struct *p = (PT1Struct *)v;
#ifdef FLOATINGPOINT
  const SVartyp kOld = p->K, tOld = p->T;
  if (number == 1) p->K = (SVartyp)value;
  else if (number == 2) p->T = (SVartyp)value;
  else return 1;
  if (p->T < (SVartyp)1e-30) p->T = (SVartyp)1e-30;
  KX_PT1Form(p);
  if (p->K != 0) p->s.x[0] = kOld * p->s.x[0] / p->K * p->T / tOld;
#else
  const SVartyp x = KX_ParamValue(value);
  if (number == 1) p->K = x;
  else if (number == 2) p->T = x < 1 ? 1 : x;
  else return 1;
  KX_PT1Factors(p);
#endif
  return 0;
}
MEM_ATTRIBUTE int PT1_GetParam(void *v, int number, double *value)
{
  const PT1Struct *p = (const PT1Struct *)v;
  if (number < 1 || number > 2) return 1;
  *value = KX_ParamReal(number == 1 ? p->K : p->T);
  return 0;
}
/* The input latched at the step start; fixed-point Runge-Kutta extrapolates it from the previous
   one as the floating-point stages do (KX_LagStep). Under Runge-Kutta the floating-point step
   is the first-order stages themselves: the order is always 1, and a lag is strictly proper, so
   its output is the state's alone and the present input (u[-1]) is not read. The output's sum
   starts from 0 as the simulator's does, so that a product of -0 gives +0. */
MEM_ATTRIBUTE SVartyp PT1_fct(PT1Struct *p, SVartyp *u)
{
#if defined(FLOATINGPOINT) && defined(KX_RUNGE_KUTTA_STAGES)
  KX_RungeKutta1(&p->s, p->ratio, *u, KX_StepWidth());
  return 0 + p->weight * p->s.x[0];
#elif defined(FLOATINGPOINT)
  return KX_CanonicalStep(&p->s, *u, u[-1]);
#else
  return KX_LagStep(&p->f, p->K, *u);
#endif
}
/*END*/

/*PT2-element*/
#INSERTBLOCK /*Parameter value*/
#ifdef FLOATINGPOINT
static void KX_PT2Form(PT2Struct *p)
{
  SVartyp a[3], b[1];
  b[0] = p->K * p->Omega * p->Omega;
  a[0] = p->Omega * p->Omega;
  a[1] = 2 * p->Zeta * p->Omega;
  a[2] = 1;
  KX_CanonicalRefresh(&p->s, 2, a, b, 0);
}
#else
#INSERTBLOCK /*Fixed-point lag form*/
/* Fixed point, in steps of h, on the time scale of the lag (tau = omega t, a step is r = h omega
   of it): y' = omega v, v' = omega (w - y) - 2 zeta omega v with w = K u, so that per step
   y gains r v and v gains r (w - y) - Q v, Q = 2 zeta r. v = y'/omega has the size of the signal,
   and every factor of a step is the one ratio r (not its square: at h omega = 5e-4, (h omega)^2
   is a single unit of the guard bits, and the lag would never see its input). States and
   factors carry the lag form's guard bits, the output is rounded once. Euler and Runge-Kutta
   hold h omega at 4 (beyond their stable region, the simulator's lag diverges as well; P times a
   state stays within long long); the matrix exponential, exact for every omega, only at the
   chain's limit: its model is formed on h / 2^e. */
static void KX_PT2Factors(PT2Struct *p)
{
  const int bits = KX_LagBits();
  const long long one = KX_Power2(bits);
#ifdef SystemIntegration
  const long long most = KX_LagLimit();
#else
  const long long most = 4 * one;
#endif
  long long hw = INVDELTAT > 0 ? KX_WideOver(p->Omega, bits, INVDELTAT, most) : most;
  if (hw > most) hw = most;
  if (hw < 0) hw = 0;
  p->P = hw;
  p->Q = KX_LagHold(2 * KX_GuardTimes(p->Zeta, hw));
#ifdef SystemIntegration
  {
    /* A = r (0 1; -1 -2 zeta) per step and the input column (0, r), as the exponential of the
       matrix [A b; 0 0] of order 3 on the step h / 2^e, e the halvings until no column sum
       exceeds a quarter (KX_LagExponential); each entry rounded to the chain's bits once. */
    long long M[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1], E[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1];
    long long norm = hw + (p->Q < 0 ? -p->Q : p->Q);
    int i, e = 0;
    while (norm > one / 4 && e < 40) norm = norm / 2, ++e;
    memset(M, 0, sizeof M);
    M[0][1] = KX_LagWiden(hw, bits + e);
    M[1][0] = -M[0][1];
    M[1][1] = -KX_LagWiden(p->Q, bits + e);
    M[1][2] = M[0][1];
    KX_LagExponential(M, 3, e, E);
    for (i = 0; i < 2; ++i) p->Phi[i][0] = E[i][0], p->Phi[i][1] = E[i][1], p->H[i] = E[i][2];
  }
#endif
}
/* x a / b (b > 0) rounded to the nearest, held: from the quotient and the rest of x by b, so that
   x a does not leave long long. */
static long long KX_PT2Scale(long long x, long long a, long long b)
{
  const long long limit = KX_LagLimit(), q = x / b, rest = x % b, aa = a < 0 ? -a : a;
  long long tail;
  if (b <= 0) return x;
  if (aa != 0 && (q < 0 ? -q : q) > limit / aa) return (q < 0) == (a < 0) ? limit : -limit;
  tail = rest * a;
  tail = (tail + (tail < 0 ? -b / 2 : b / 2)) / b;
  return KX_LagHold(q * a + tail);
}
#ifndef SystemIntegration
/* The change per step of y and v at the states z for the input w. */
static void KX_PT2Slope(const PT2Struct *p, const long long *z, long long w, long long *k)
{
  k[0] = KX_LagProduct(p->P, z[1]);
  k[1] = KX_LagHold(KX_LagProduct(p->P, w - z[0]) - KX_LagProduct(p->Q, z[1]));
}
#endif
#endif
/* 1 K, 2 Zeta, 3 Omega (at least 1e-30, in fixed point one unit); floating point rescales the
   states, fixed point keeps y and y', so that the output goes on without a jump. */
MEM_ATTRIBUTE int PT2_SetParam(void *v, int number, double value)
{
  PT2Struct *p = (PT2Struct *)v;
#ifdef FLOATINGPOINT
  const SVartyp kOld = p->K, omegaOld = p->Omega;
  SVartyp r;
  int k;
  if (number == 1) p->K = (SVartyp)value;
  else if (number == 2) p->Zeta = (SVartyp)value;
  else if (number == 3) p->Omega = (SVartyp)value;
  else return 1;
  if (p->Omega < (SVartyp)1e-30) p->Omega = (SVartyp)1e-30;
  KX_PT2Form(p);
  if (p->K == 0) return 0;
  r = omegaOld / p->Omega;
  for (k = 0; k < 2; ++k) p->s.x[k] = r * r * (kOld * p->s.x[k] / p->K);
#else
  const SVartyp x = KX_ParamValue(value), omegaOld = p->Omega;
  if (number == 1) p->K = x;
  else if (number == 2) p->Zeta = x;
  else if (number == 3) p->Omega = x < 1 ? 1 : x;
  else return 1;
  /* y' = omega v goes on: v takes the factor omega_old / omega. */
  if (p->Omega != omegaOld && omegaOld > 0) p->z[1] = KX_PT2Scale(p->z[1], omegaOld, p->Omega);
  KX_PT2Factors(p);
#endif
  return 0;
}
MEM_ATTRIBUTE int PT2_GetParam(void *v, int number, double *value)
{
  const PT2Struct *p = (const PT2Struct *)v;
  if (number < 1 || number > 3) return 1;
  *value = KX_ParamReal(number == 1 ? p->K : number == 2 ? p->Zeta : p->Omega);
  return 0;
}
MEM_ATTRIBUTE SVartyp PT2_init(PT2Struct *p, SVartyp *u)
{
  (void)u;
  memset(&p->s, 0, sizeof p->s);
#ifdef FLOATINGPOINT
  KX_PT2Form(p);
  /* A zero gain starts from zero states, not from 0/0. */
  p->s.x[0] = p->K != 0 ? p->y0 / p->K / p->Omega / p->Omega : 0;
  p->s.x[1] = p->K != 0 ? p->yp0 / p->K / p->Omega / p->Omega : 0;
#else
  KX_PT2Factors(p);
  /* A zero gain starts from zero states (output 0 from the first step on). */
  p->z[0] = p->K != 0 ? KX_LagWiden(p->y0, (int)FracPart) : 0;
  p->z[1] = p->K != 0 && p->Omega > 0 ? KX_PT2Scale(KX_LagWiden(p->yp0, (int)FracPart), One, p->Omega) : 0;
  p->uPrevSet = 0;
#endif
  return p->y0;
}
/* Fixed point: Euler adds the change per step once; Runge-Kutta takes the stages at z, z + k1/2
   and z + k2/2 with w2 and at z + k3 with w4 (the input extrapolated from the previous step's) and
   adds (k1 + 2 k2 + 2 k3 + k4) / 6; the matrix exponential takes Phi z + H w. */
MEM_ATTRIBUTE SVartyp PT2_fct(PT2Struct *p, SVartyp *u)
{
#ifdef FLOATINGPOINT
  return KX_CanonicalStep(&p->s, *u, u[-1]);
#else
  const long long w = KX_LagInput(p->K, *u, 0);
  long long x[2];
  int i;
#if defined(SystemIntegration)
  for (i = 0; i < 2; ++i)
    x[i] = KX_LagHold(KX_LagProduct(p->Phi[i][0], p->z[0]) + KX_LagProduct(p->Phi[i][1], p->z[1]) + KX_LagProduct(p->H[i], w));
  for (i = 0; i < 2; ++i) p->z[i] = x[i];
#elif defined(KX_RUNGE_KUTTA_STAGES)
  long long k1[2], k2[2], k3[2], k4[2], w2, w4;
  if (!p->uPrevSet) p->uPrev = *u;
  KX_LagStageInputs(w, p->K, (long long)*u - p->uPrev, &w2, &w4);
  KX_PT2Slope(p, p->z, w, k1);
  for (i = 0; i < 2; ++i) x[i] = p->z[i] + k1[i] / 2;
  KX_PT2Slope(p, x, w2, k2);
  for (i = 0; i < 2; ++i) x[i] = p->z[i] + k2[i] / 2;
  KX_PT2Slope(p, x, w2, k3);
  for (i = 0; i < 2; ++i) x[i] = p->z[i] + k3[i];
  KX_PT2Slope(p, x, w4, k4);
  for (i = 0; i < 2; ++i) p->z[i] = KX_LagHold(p->z[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6);
  p->uPrev = *u;
  p->uPrevSet = 1;
#else
  KX_PT2Slope(p, p->z, w, x);
  for (i = 0; i < 2; ++i) p->z[i] = KX_LagHold(p->z[i] + x[i]);
#endif
  return KX_LagNarrow(p->z[0]);
#endif
}
/*END*/

/*PT1-T2-element*/
#INSERTBLOCK /*Parameter value*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*PT1-T2-element (fixed point)*/
#else
static void KX_PT1T2Form(PT1T2Struct *p)
{
  SVartyp a[3], b[1];
  b[0] = p->K / p->T1 / p->T2;
  a[0] = 1 / p->T1 / p->T2;
  a[1] = (p->T1 + p->T2) / p->T1 / p->T2;
  a[2] = 1;
  KX_CanonicalRefresh(&p->s, 2, a, b, 0);
}
/* 1 K, 2 T1, 3 T2 (at least 1e-30); the states are rescaled. */
MEM_ATTRIBUTE int PT1T2_SetParam(void *v, int number, double value)
{
  PT1T2Struct *p = (PT1T2Struct *)v;
  const SVartyp kOld = p->K, t1Old = p->T1, t2Old = p->T2;
  int k;
  if (number == 1) p->K = (SVartyp)value;
  else if (number == 2) p->T1 = (SVartyp)value;
  else if (number == 3) p->T2 = (SVartyp)value;
  else return 1;
  if (p->T1 < (SVartyp)1e-30) p->T1 = (SVartyp)1e-30;
  if (p->T2 < (SVartyp)1e-30) p->T2 = (SVartyp)1e-30;
  KX_PT1T2Form(p);
  if (p->K == 0) return 0;
  for (k = 0; k < 2; ++k) p->s.x[k] = kOld * p->s.x[k] / p->K * p->T1 / t1Old * p->T2 / t2Old;
  return 0;
}
MEM_ATTRIBUTE int PT1T2_GetParam(void *v, int number, double *value)
{
  const PT1T2Struct *p = (const PT1T2Struct *)v;
  if (number < 1 || number > 3) return 1;
  *value = (double)(number == 1 ? p->K : number == 2 ? p->T1 : p->T2);
  return 0;
}
MEM_ATTRIBUTE SVartyp PT1T2_init(PT1T2Struct *p, SVartyp *u)
{
  (void)u;
  memset(&p->s, 0, sizeof p->s);
  KX_PT1T2Form(p);
  /* A zero gain starts from zero states, not from 0/0. */
  p->s.x[0] = p->K != 0 ? p->y0 / p->K * p->T1 * p->T2 : 0;
  p->s.x[1] = p->K != 0 ? p->yp0 / p->K * p->T1 * p->T2 : 0;
  return p->y0;
}
MEM_ATTRIBUTE SVartyp PT1T2_fct(PT1T2Struct *p, SVartyp *u) { return KX_CanonicalStep(&p->s, *u, u[-1]); }
#endif
/*END*/

/*PTn-element*/
#INSERTBLOCK /*Parameter value*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*PTn-element (fixed point)*/
#else
#include <tgmath.h>
/* T^k as exp(k ln T), the way the simulator forms it. */
static SVartyp KX_PowerOf(SVartyp t, int k) { return exp((SVartyp)k * log(t)); }

MEM_ATTRIBUTE SVartyp PTn_init(PTNStruct *p, SVartyp *u)
{
  SVartyp a[MAX_DYNAMIC_ORDER + 1], b[1];
  long binomial = 1;
  int d, i;
  (void)u;
  if (p->n < 1 || p->n > MAX_DYNAMIC_ORDER) return 0;
  b[0] = p->K / KX_PowerOf(p->T, p->n);
  for (d = 0; d < p->n; ++d)
  {
    a[d] = (SVartyp)binomial / KX_PowerOf(p->T, p->n - d);
    binomial = binomial * (p->n - d) / (d + 1);
  }
  a[p->n] = 1;
  KX_CanonicalForm(&p->s, p->n, a, b, 0);
  for (i = 0; i < p->n; ++i) p->s.x[i] = p->X0[i];
  return KX_CanonicalOutput(&p->s, 0);
}
MEM_ATTRIBUTE SVartyp PTn_fct(PTNStruct *p, SVartyp *u) { return KX_CanonicalStep(&p->s, *u, u[-1]); }
/* 1 K, 2 T (at least 1e-30), 3 n (kept while the controller runs); the states are rescaled. */
MEM_ATTRIBUTE int PTn_SetParam(void *v, int number, double value)
{
  PTNStruct *p = (PTNStruct *)v;
  SVartyp a[MAX_DYNAMIC_ORDER + 1], b[1];
  const SVartyp kOld = p->K, tOld = p->T;
  long binomial = 1;
  int d, k;
  if (number == 1) p->K = (SVartyp)value;
  else if (number == 2) p->T = (SVartyp)value;
  else if (number != 3) return 1;
  if (p->T < (SVartyp)1e-30) p->T = (SVartyp)1e-30;
  if (p->n < 1 || p->n > MAX_DYNAMIC_ORDER) return 0;
  b[0] = p->K / KX_PowerOf(p->T, p->n);
  for (d = 0; d < p->n; ++d)
  {
    a[d] = (SVartyp)binomial / KX_PowerOf(p->T, p->n - d);
    binomial = binomial * (p->n - d) / (d + 1);
  }
  a[p->n] = 1;
  KX_CanonicalRefresh(&p->s, p->n, a, b, 0);
  if (p->K == 0) return 0;
  for (k = 0; k < p->n; ++k) p->s.x[k] = KX_PowerOf(p->T, p->n) * (kOld * p->s.x[k] / p->K) / KX_PowerOf(tOld, p->n);
  return 0;
}
MEM_ATTRIBUTE int PTn_GetParam(void *v, int number, double *value)
{
  const PTNStruct *p = (const PTNStruct *)v;
  if (number < 1 || number > 3) return 1;
  *value = number == 1 ? (double)p->K : number == 2 ? (double)p->T : (double)p->n;
  return 0;
}
MEM_ATTRIBUTE void PTn_free(PTNStruct *p)
{
  free(p->A), free(p->CT), free(p->B), free(p->X), free(p->X0);
  p->A = p->CT = p->B = p->X = p->X0 = 0;
}
#endif
/*END*/

/*Parameter value*/
/* Parameter values from the outside are reals; fixed point scales them by One, rounds to the
   nearest (halves away from zero) and holds them in the signal range. */
MEM_ATTRIBUTE SVartyp KX_ParamValue(double value)
{
#ifdef FLOATINGPOINT
  return (SVartyp)value;
#else
  const double scaled = value * (double)One;
  if (!(scaled < (double)SignalMax)) return scaled != scaled ? 0 : SignalMax;
  if (!(scaled > (double)SignalMin)) return SignalMin;
  return (SVartyp)(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
#endif
}
MEM_ATTRIBUTE double KX_ParamReal(SVartyp v) { return (double)v / (double)One; }
/*END*/

/*Integrator core*/
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*Time ratio*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Fixed-point lag form*/
#endif
/* What the four integrators share, on their members. A step is left out while the output stands
   on a limit and the input drives it further out; a step that crosses a limit stops there (a
   value that starts outside the limits is not pulled in). Fixed point steps z, the output with
   the lag form's guard bits (a change h/Tn u below the format's quantum, 0.015 at h/Tn = 0.01 in
   10.6, is kept), against the limits in those bits, and rounds y from it once per step. */
#ifdef FLOATINGPOINT
static KXIntValue KX_IntOf(SVartyp v) { return v; }
static SVartyp KX_IntOut(KXIntValue z) { return z; }
#else
static KXIntValue KX_IntOf(SVartyp v) { return KX_LagWiden(v, (int)FracPart); }
static SVartyp KX_IntOut(KXIntValue z) { return KX_LagNarrow(z); }
/* h/Tn u in the chain's bits: the ratio h/Tn with the chain's bits (held at the chain's limit,
   not at 4: an integrator's step may be longer than Tn) times u of the format. */
static KXIntValue KX_IntDelta(SVartyp Tn, SVartyp u) { return KX_GuardTimes(u, KX_LagRatioUpTo(Tn, KX_LagLimit())); }
#endif
static void KX_IntLimitedStep(SVartyp *y, KXIntValue *z, KXIntValue next, KXIntValue delta, SVartyp ymin, SVartyp ymax)
{
  const KXIntValue zOld = *z, lo = KX_IntOf(ymin), hi = KX_IntOf(ymax);
  if ((zOld <= lo && delta < 0) || (zOld >= hi && delta > 0)) return;
  *z = next;
  if (zOld > lo && *z < lo) *z = lo;
  if (zOld < hi && *z > hi) *z = hi;
  *y = KX_IntOut(*z);
}
/* The output set to v (start, reset). */
static void KX_IntSet(SVartyp *y, KXIntValue *z, SVartyp v)
{
  *y = v;
  *z = KX_IntOf(v);
}
/*END*/

/*Integrator step (Euler)*/
#INSERTBLOCK /*Integrator core*/
/* Euler: y + h/Tn u. */
static void KX_IntEuler(SVartyp *y, KXIntValue *z, SVartyp Tn, SVartyp u, SVartyp ymin, SVartyp ymax)
{
#ifdef FLOATINGPOINT
  const SVartyp h = KX_StepWidth();
  KX_IntLimitedStep(y, z, *z + h / Tn * u, h / Tn * u, ymin, ymax);
#else
  const KXIntValue delta = KX_IntDelta(Tn, u);
  KX_IntLimitedStep(y, z, KX_LagHold(*z + delta), delta, ymin, ymax);
#endif
}
/*END*/

/*Integrator step (Runge-Kutta)*/
#INSERTBLOCK /*Integrator core*/
/* Runge-Kutta: the input extrapolated from the previous step's input, y + h/Tn (9 u - 3 u_prev) / 6
   (fixed point: z + (3 h/Tn u - h/Tn u_prev) / 2 of the guard bits: the extrapolated input is an
   intermediate, neither truncated to the format's quantum nor held in its range); the previous
   input is kept only when the step is taken. */
static void KX_IntRungeKutta(SVartyp *y, KXIntValue *z, SVartyp *uPrev, int *uPrevSet, SVartyp Tn, SVartyp u, SVartyp ymin,
                             SVartyp ymax)
{
#ifdef FLOATINGPOINT
  const SVartyp h = KX_StepWidth(), delta = h / Tn * u;
#else
  const KXIntValue delta = KX_IntDelta(Tn, u);
#endif
  if ((*z <= KX_IntOf(ymin) && delta < 0) || (*z >= KX_IntOf(ymax) && delta > 0)) return;
  if (!*uPrevSet) *uPrev = u;
#ifdef FLOATINGPOINT
  KX_IntLimitedStep(y, z, *z + h / Tn * (9 * u - 3 * *uPrev) * ((SVartyp)1 / (SVartyp)6), delta, ymin, ymax);
#else
  KX_IntLimitedStep(y, z, KX_LagHold(*z + (3 * delta - KX_IntDelta(Tn, *uPrev)) / 2), delta, ymin, ymax);
#endif
  *uPrev = u;
  *uPrevSet = 1;
}
/*END*/

/*Integrator reset*/
/* A rising reset input (present value above THRESHOLD) sets y0. */
static void KX_IntReset(SVartyp *y, KXIntValue *z, SVartyp y0, int *wasHigh, SVartyp r)
{
  if (!*wasHigh && r > THRESHOLD) KX_IntSet(y, z, y0);
  *wasHigh = r > THRESHOLD;
}
/*END*/

/*Integrator parameters*/
#INSERTBLOCK /*Parameter value*/
/* 1 Tn (at least 1e-30, in fixed point one unit), 2 y0, 3 ymin, 4 ymax; the output is brought
   into the new limits. */
static int KX_IntSetParam(SVartyp *Tn, SVartyp *y0, SVartyp *ymin, SVartyp *ymax, SVartyp *y, KXIntValue *z, int number,
                          double value)
{
  const SVartyp x = KX_ParamValue(value);
  if (number == 1) *Tn = x;
  else if (number == 2) *y0 = x;
  else if (number == 3) *ymin = x;
  else if (number == 4) *ymax = x;
  else return 1;
#ifdef FLOATINGPOINT
  if (*Tn < (SVartyp)1e-30) *Tn = (SVartyp)1e-30;
#else
  if (*Tn < 1) *Tn = 1;
#endif
  if (*z < KX_IntOf(*ymin)) KX_IntSet(y, z, *ymin);
  if (*z > KX_IntOf(*ymax)) KX_IntSet(y, z, *ymax);
  return 0;
}
static int KX_IntGetParam(SVartyp Tn, SVartyp y0, SVartyp ymin, SVartyp ymax, int number, double *value)
{
  if (number < 1 || number > 4) return 1;
  *value = KX_ParamReal(number == 1 ? Tn : number == 2 ? y0 : number == 3 ? ymin : ymax);
  return 0;
}
#localdefine KX_INT_PARAMS(Tag, Struct) MEM_ATTRIBUTE int Tag##_SetParam(void *v, int number, double value) { Struct *p = (Struct *)v; return KX_IntSetParam(&p->Tn, &p->y0, &p->ymin, &p->ymax, &p->y, &p->z, number, value); } MEM_ATTRIBUTE int Tag##_GetParam(void *v, int number, double *value) { const Struct *p = (const Struct *)v; return KX_IntGetParam(p->Tn, p->y0, p->ymin, p->ymax, number, value); }
/*END*/

/*Integrator (Euler)*/
#INSERTBLOCK /*Integrator step (Euler)*/
#INSERTBLOCK /*Integrator parameters*/
MEM_ATTRIBUTE SVartyp I_init(IStruct *p, SVartyp *u)
{
  (void)u;
  KX_IntSet(&p->y, &p->z, p->y0);
  return p->y;
}
MEM_ATTRIBUTE SVartyp I_fct(IStruct *p, SVartyp *u)
{
  KX_IntEuler(&p->y, &p->z, p->Tn, *u, p->ymin, p->ymax);
  return p->y;
}
KX_INT_PARAMS(I, IStruct)
/*END*/

/*Integrator (Runge-Kutta)*/
#INSERTBLOCK /*Integrator step (Runge-Kutta)*/
#INSERTBLOCK /*Integrator parameters*/
MEM_ATTRIBUTE SVartyp RKI_init(RKIStruct *p, SVartyp *u)
{
  (void)u;
  p->uPrevSet = 0;
  KX_IntSet(&p->y, &p->z, p->y0);
  return p->y;
}
MEM_ATTRIBUTE SVartyp RKI_fct(RKIStruct *p, SVartyp *u)
{
  KX_IntRungeKutta(&p->y, &p->z, &p->uPrev, &p->uPrevSet, p->Tn, *u, p->ymin, p->ymax);
  return p->y;
}
KX_INT_PARAMS(RKI, RKIStruct)
/*END*/

/*Resetable Integrator (Euler)*/
#INSERTBLOCK /*Integrator step (Euler)*/
#INSERTBLOCK /*Integrator reset*/
#INSERTBLOCK /*Integrator parameters*/
MEM_ATTRIBUTE SVartyp RESI_init(RESIStruct *p, SVartyp *u, SVartyp *r)
{
  (void)u, (void)r;
  p->resetWasHigh = 0;
  KX_IntSet(&p->y, &p->z, p->y0);
  return p->y;
}
/* The integrator step, then the reset (its present value lies before the address given). */
MEM_ATTRIBUTE SVartyp RESI_fct(RESIStruct *p, SVartyp *u, SVartyp *r)
{
  KX_IntEuler(&p->y, &p->z, p->Tn, *u, p->ymin, p->ymax);
  KX_IntReset(&p->y, &p->z, p->y0, &p->resetWasHigh, r[-1]);
  return p->y;
}
KX_INT_PARAMS(RESI, RESIStruct)
/*END*/

/*Resetable Integrator (Runge-Kutta)*/
#INSERTBLOCK /*Integrator step (Runge-Kutta)*/
#INSERTBLOCK /*Integrator reset*/
#INSERTBLOCK /*Integrator parameters*/
MEM_ATTRIBUTE SVartyp RKRESI_init(RKRESIStruct *p, SVartyp *u, SVartyp *r)
{
  (void)u, (void)r;
  p->resetWasHigh = 0;
  p->uPrevSet = 0;
  KX_IntSet(&p->y, &p->z, p->y0);
  return p->y;
}
MEM_ATTRIBUTE SVartyp RKRESI_fct(RKRESIStruct *p, SVartyp *u, SVartyp *r)
{
  KX_IntRungeKutta(&p->y, &p->z, &p->uPrev, &p->uPrevSet, p->Tn, *u, p->ymin, p->ymax);
  KX_IntReset(&p->y, &p->z, p->y0, &p->resetWasHigh, r[-1]);
  return p->y;
}
KX_INT_PARAMS(RKRESI, RKRESIStruct)
/*END*/

/*Differentiator*/
#INSERTBLOCK /*Step width*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Differentiator (fixed point)*/
#else
MEM_ATTRIBUTE SVartyp D_init(DStruct *p, SVartyp *u)
{
  (void)u;
  return p->y0;
}
/* The difference quotient of the present and the previous input. */
MEM_ATTRIBUTE SVartyp D_fct(DStruct *p, SVartyp *u) { return (u[-1] - *u) * p->TD / KX_StepWidth(); }
#endif
/*END*/

/*PID parts*/
#include <tgmath.h>
/* The limited sum of the parts; the anti-windup mode AW 1 clamps the integral part, 2 takes the
   limited sum less the proportional part, another leaves it as the block does. */
static SVartyp KX_PidSum(SVartyp yp, SVartyp *yi, SVartyp yd, int limOn, int iOn, int aw, SVartyp lo, SVartyp hi)
{
  SVartyp y;
  if (!limOn) return yp + *yi + yd;
  y = fmin(hi, fmax(lo, yp + *yi));
  if (iOn && aw == 1) *yi = fmin(hi, fmax(lo, *yi));
  else if (iOn && aw == 2) *yi = y - yp;
  return fmin(hi, fmax(lo, y + yd));
}
/*END*/

/*PID-controller (floatingpoint)*/
#include <stdint.h>
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*PID parts*/
static SVartyp KX_CombinePid(PIDT1Struct *p)
{
  return KX_PidSum(p->YP, &p->YI, p->YD, p->LimOn, p->IOn, p->AW, p->ymin, p->ymax);
}


/* The step factors of the parts; exp(-h/TVz) while it is representable, else 0. */
static void KX_PidFactors(PIDT1Struct *p)
{
  const SVartyp h = KX_StepWidth();
  p->Alpha = h * p->INVTvz < log((SVartyp)1.7e38) ? exp(-h * p->INVTvz) : 0;
  p->CI = fabs(p->Tn) > (SVartyp)1e-20 ? p->Kr * h / p->Tn : p->Kr * h * (SVartyp)1e20;
  p->CD = p->Kr * p->Tv / h * (1 - p->Alpha);
}
/* 1 Kr, 2 Tn (at least 1e-30), 3 Tv. */
MEM_ATTRIBUTE int PIDT1_SetParam(void *v, int number, double value)
{
  PIDT1Struct *p = (PIDT1Struct *)v;
  if (number == 1) p->Kr = (SVartyp)value;
  else if (number == 2) p->Tn = (SVartyp)value;
  else if (number == 3) p->Tv = (SVartyp)value;
  else return 1;
  if (p->Tn < (SVartyp)1e-30) p->Tn = (SVartyp)1e-30;
  KX_PidFactors(p);
  return 0;
}
MEM_ATTRIBUTE int PIDT1_GetParam(void *v, int number, double *value)
{
  const PIDT1Struct *p = (const PIDT1Struct *)v;
  if (number < 1 || number > 3) return 1;
  *value = (double)(number == 1 ? p->Kr : number == 2 ? p->Tn : p->Tv);
  return 0;
}

/* u is the input's address: with a P or D part the present value [0], the previous one [1]
   beside it; without both the controller has a delay and gets the previous value's address, so
   the integral reads it at [0]. P and D take the present value, the integral the previous one. */
MEM_ATTRIBUTE SVartyp PIDT1_init(PIDT1Struct *p, SVartyp *u)
{
  const SVartyp e = u[0];
  KX_PidFactors(p);
  p->YP = p->POn ? p->Kr * e : 0;
  p->YI = p->IOn ? p->y0 : 0;
  p->YD = p->DOn ? e * p->CD : 0;
  return KX_CombinePid(p);
}
MEM_ATTRIBUTE SVartyp PIDT1_fct(PIDT1Struct *p, SVartyp *u)
{
  /* With P or D on the pointer is the present value's, and the previous one follows it; the
     address is formed through its integer value so that the branch taken when the pointer already
     names the previous value forms no address past the last signal's pair for the compiler to flag. */
  const SVartyp e = u[0], uPrev = p->POn || p->DOn ? *(const SVartyp *)((uintptr_t)u + sizeof *u) : u[0];
  if (p->POn) p->YP = p->Kr * e;
  p->YI = p->IOn ? p->YI + p->CI * uPrev : 0;
  p->YD = p->DOn ? p->YD * p->Alpha + (e - uPrev) * p->CD : 0;
  return KX_CombinePid(p);
}
/*END*/

/*Dead time*/
#include <stdio.h>
#include <stdlib.h>
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*Delay steps*/
#INSERTBLOCK /*Parameter value*/
/* Parameter access (1 K, 2 Tt, in real units). A new Tt is kept but, as in the simulated block,
   the ring keeps the length the run started with; K weighs the next output. */
MEM_ATTRIBUTE int DeadTime_SetParam(void *v, int number, double value)
{
  DEADTIMEStruct *p = (DEADTIMEStruct *)v;
  if (number == 1) p->K = KX_ParamValue(value);
  else if (number == 2) p->Tt = KX_ParamValue(value);
  else return 1;
  return 0;
}
MEM_ATTRIBUTE int DeadTime_GetParam(void *v, int number, double *value)
{
  const DEADTIMEStruct *p = (const DEADTIMEStruct *)v;
  if (number < 1 || number > 2) return 1;
  *value = KX_ParamReal(number == 1 ? p->K : p->Tt);
  return 0;
}
/* A ring of round(Tt/h) values (halves to even); up to half a step the block passes K u without
   delay and then gets the present value's address ([0]), else the previous one's ([1]). Which of
   the two it is was decided with the diagram's order from the dead time as typed (HasDelay);
   the count comes from Tt as the controller holds it, which can fall on the other side of half
   a step (a fixed-point quantum, a ten-digit constant). The order wins: a block ordered as
   feeding through delays no step, one ordered with delay at least one, else its input would be
   read a step late or its first output would be y0 instead of K u. */
MEM_ATTRIBUTE SVartyp DeadTime_init(DEADTIMEStruct *p, SVartyp *u)
{
  int i;
#ifdef FLOATINGPOINT
  const SVartyp ratio = p->Tt / KX_StepWidth();
  p->length = ratio >= 0 ? (int)rint(ratio <= KX_MAX_DELAY_STEPS ? ratio : (SVartyp)KX_MAX_DELAY_STEPS) : 0;
  if (ratio > (SVartyp)KX_MAX_DELAY_STEPS + (SVartyp)0.5)
#else
  p->length = KX_DelaySteps(p->Tt);
  if (KX_OverStep(p->Tt) > (long long)KX_MAX_DELAY_STEPS * One + One / 2)
#endif
    fprintf(stderr, "dead time: a delay of more than %d steps is held at that length\n", KX_MAX_DELAY_STEPS);
  if (!p->HasDelay) p->length = 0;
  else if (p->length < 1) p->length = 1;
  p->pos = 1;
  p->buffer = p->length > 0 ? (SVartyp *)malloc(sizeof(SVartyp) * (size_t)p->length) : 0;
  /* Without its ring the block cannot delay: said at the start, and the output stays what the
     ring gives before the input reaches its end (K y0) rather than passing the input on as if
     there were no dead time. */
  if (p->length > 0 && p->buffer == 0)
    fprintf(stderr, "dead time: no memory for a delay of %d steps\n", p->length);
  for (i = 0; p->buffer != 0 && i < p->length; ++i) p->buffer[i] = p->y0;
  return p->length <= 0 ? MUL(p->K, *u) : p->y0;
}
MEM_ATTRIBUTE SVartyp DeadTime_fct(DEADTIMEStruct *p, SVartyp *u)
{
  if (p->length == 0) return MUL(p->K, *u);
  if (p->buffer == 0) return MUL(p->K, p->y0);
  p->buffer[p->pos - 1] = *u;
  if (++p->pos > p->length) p->pos = 1;
  return MUL(p->K, p->buffer[p->pos - 1]);
}
MEM_ATTRIBUTE void DeadTime_free(DEADTIMEStruct *p)
{
  free(p->buffer);
  p->buffer = 0;
}
/*END*/

/*Unit delay*/
#include <stdarg.h>
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*Sample due*/
#INSERTBLOCK /*Delay steps*/
/* Arguments after the held values: the n input addresses, then the n output addresses. */
MEM_ATTRIBUTE void UnitDelay_init(UNITDELAYStruct *p, SVartyp *held, ...)
{
  va_list ap;
  int i;
  p->Tau = 0;
#ifdef FLOATINGPOINT
  p->T = p->EqualsDT != 0 ? KX_StepWidth() : p->SampleTime;
#else
  /* Fixed point counts steps: Tau the steps of the period so far, T the period's steps. */
  p->T = p->EqualsDT != 0 ? 1 : KX_SampleSteps(p->SampleTime);
#endif
  va_start(ap, held);
  for (i = 0; i < p->n; ++i) (void)va_arg(ap, SVartyp *);
  for (i = 0; i < p->n; ++i)
  {
    held[i] = 0;
    *va_arg(ap, SVartyp *) = p->y0;
  }
  va_end(ap);
}
/* Holds the inputs latched at the start of a sample period and puts them out when it is due. */
MEM_ATTRIBUTE void UnitDelay_fct(UNITDELAYStruct *p, SVartyp *held, ...)
{
#ifdef FLOATINGPOINT
  const SVartyp h = KX_StepWidth();
#endif
  va_list ap;
  int i, due;
  va_start(ap, held);
  for (i = 0; i < p->n; ++i)
  {
    SVartyp *in = va_arg(ap, SVartyp *);
    if (p->Tau == 0) held[i] = *in;
  }
#ifdef FLOATINGPOINT
  p->Tau = p->Tau + h;
  due = KX_SampleDue(p->Tau, p->T, h);
#else
  p->Tau = p->Tau + 1;
  due = p->Tau >= p->T;
#endif
  for (i = 0; i < p->n; ++i)
  {
    SVartyp *out = va_arg(ap, SVartyp *);
    if (due) *out = held[i];
  }
  if (due) p->Tau = 0;
  va_end(ap);
}
/*END*/

/*State space*/
#include <string.h>
#INSERTBLOCK /*Input pair*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*State space (fixed point)*/
#else
/* The written model into the integration state: under Euler and Runge-Kutta the companion
   form with a_n = 1 and a_i = -A[i]; under the matrix exponential the balanced matrix
   discretised. The output weights are CT and d; the result is the output of the initial states.
   A model of order 0 is the gain d. `delayed` is the block's HasDelay, which chose u. */
MEM_ATTRIBUTE SVartyp KX_StateSpaceInit(KXCanonical *s, int n, const SVartyp *A, const SVartyp *B, const SVartyp *CT,
                                        SVartyp d, const SVartyp *X, int delayed, SVartyp *u)
{
  int i;
  memset(s, 0, sizeof *s);
  if (n < 0 || n > MAX_DYNAMIC_ORDER) return 0;
  s->n = n;
#ifdef SystemIntegration
  if (n > 0)
  {
    SVartyp full[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER];
    int j;
    memset(full, 0, sizeof full);
    for (i = 0; i < n; ++i)
      for (j = 0; j < n; ++j) full[i][j] = A[i * n + j];
    KX_DiscretiseMatrix(s, full, B);
  }
#else
  (void)B;
  for (i = 0; i < n; ++i) s->a[i] = -A[i], s->ratio[i] = s->a[i];
  s->a[n] = 1;
#endif
  for (i = 0; i < n; ++i) s->c[i] = CT[i], s->x[i] = X[i];
  s->c[n] = d;
  return KX_CanonicalOutput(s, KX_InputPair(u, delayed)[0]);
}

/* One step: the input latched at the step start is the pair's [1], the present one its [0]. */
MEM_ATTRIBUTE SVartyp KX_StateSpaceStep(KXCanonical *s, int delayed, SVartyp *u)
{
  const SVartyp *pair = KX_InputPair(u, delayed);
  return KX_CanonicalStep(s, pair[1], pair[0]);
}
#endif
/*END*/

/*All-pass type 1*/
#INSERTBLOCK /*State space*/
MEM_ATTRIBUTE SVartyp Allpass1_init(ALLPASS1Struct *p, SVartyp *u)
{
  return KX_StateSpaceInit(&p->s, p->n, p->A, p->B, p->CT, p->d, p->X, p->HasDelay, u);
}
MEM_ATTRIBUTE SVartyp Allpass1_fct(ALLPASS1Struct *p, SVartyp *u) { return KX_StateSpaceStep(&p->s, p->HasDelay, u); }
/*END*/

/*All-pass type 2*/
#INSERTBLOCK /*State space*/
MEM_ATTRIBUTE SVartyp Allpass2_init(ALLPASS2Struct *p, SVartyp *u)
{
  return KX_StateSpaceInit(&p->s, p->n, p->A, p->B, p->CT, p->d, p->X, p->HasDelay, u);
}
MEM_ATTRIBUTE SVartyp Allpass2_fct(ALLPASS2Struct *p, SVartyp *u) { return KX_StateSpaceStep(&p->s, p->HasDelay, u); }
/*END*/

/*DT1-element*/
#INSERTBLOCK /*State space*/
MEM_ATTRIBUTE SVartyp DT1_init(DT1Struct *p, SVartyp *u)
{
  return KX_StateSpaceInit(&p->s, p->n, p->A, p->B, p->CT, p->d, p->X, p->HasDelay, u);
}
MEM_ATTRIBUTE SVartyp DT1_fct(DT1Struct *p, SVartyp *u) { return KX_StateSpaceStep(&p->s, p->HasDelay, u); }
/*END*/

/*Lead/lag-element*/
#INSERTBLOCK /*State space*/
/* The simulator starts its state at x1(0) and shows x1(0) b0 + d u, b0 = CT[0] - d A[0] the
   numerator's constant term (order 1: no balancing, A[0] is -N[0] in both layouts). */
MEM_ATTRIBUTE SVartyp LeadLag_init(LEADLAGStruct *p, SVartyp *u)
{
  const SVartyp now = KX_InputPair(u, p->HasDelay)[0];
  KX_StateSpaceInit(&p->s, p->n, p->A, p->B, p->CT, p->d, p->X, p->HasDelay, u);
#ifdef FLOATINGPOINT
  p->s.x[0] = p->x1;
  return p->x1 * (p->CT[0] - p->d * p->A[0]) + p->d * now;
#else
  KX_StateSpaceSet(&p->s, 0, p->x1);
  return RANGE(MUL(p->x1, p->CT[0] - MUL(p->d, p->A[0])) + MUL(p->d, now));
#endif
}
MEM_ATTRIBUTE SVartyp LeadLag_fct(LEADLAGStruct *p, SVartyp *u) { return KX_StateSpaceStep(&p->s, p->HasDelay, u); }
/*END*/

/*Transfer function*/
#include <stdlib.h>
#INSERTBLOCK /*State space*/
MEM_ATTRIBUTE SVartyp Transferfct_init(TRANSFERFCTStruct *p, SVartyp *u)
{
  return KX_StateSpaceInit(&p->s, p->n, p->A, p->B, p->CT, p->d, p->X, p->HasDelay, u);
}
MEM_ATTRIBUTE SVartyp Transferfct_fct(TRANSFERFCTStruct *p, SVartyp *u) { return KX_StateSpaceStep(&p->s, p->HasDelay, u); }
MEM_ATTRIBUTE void Transferfct_free(TRANSFERFCTStruct *p)
{
  free(p->A), free(p->CT), free(p->B), free(p->X);
  p->A = p->CT = p->B = p->X = 0;
}
/*END*/

/*z-Transfer calculation (RNF, Euler)*/
#INSERTBLOCK /*z-Transfer companion step*/
/*END*/

/*z-Transfer calculation (RNF, Runge-Kutta)*/
#INSERTBLOCK /*z-Transfer companion step*/
/*END*/

/*z-Transfer companion step*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*z-Transfer companion step (fixed point)*/
#else
/* x(k+1) in the compact layout: the states shift, the last takes u - sum N[i] x[i]. */
MEM_ATTRIBUTE void KX_zNext(ZTRANSFCTStruct *p, SVartyp *xn)
{
  const int n = p->n;
  SVartyp last = p->UHeld;
  int i;
  for (i = 0; i + 1 < n; ++i) xn[i] = p->X[i + 1];
  for (i = 0; i < n; ++i) last -= -p->A[i] * p->X[i];
  if (n >= 1) xn[n - 1] = last;
}
#endif
/*END*/

/*z-Transfer calculation (balanced)*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*z-Transfer calculation (balanced, fixed point)*/
#else
/* x(k+1) = A x(k) + B u in the balanced full layout. */
MEM_ATTRIBUTE void KX_zNext(ZTRANSFCTStruct *p, SVartyp *xn)
{
  const int n = p->n;
  int i, j;
  for (i = 0; i < n; ++i)
  {
    SVartyp sum = 0;
    for (j = 0; j < n; ++j) sum += p->A[i * n + j] * p->X[j];
    xn[i] = sum + p->B[i] * p->UHeld;
  }
}
#endif
/*END*/

/*z-Transfer function*/
#include <stdlib.h>
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*Sample due*/
#INSERTBLOCK /*Input pair*/
#ifndef FLOATINGPOINT
#INSERTBLOCK /*z-Transfer function (fixed point)*/
#else
/* u is the address HasDelay chose (the previous value's with delay, else the present one's);
   the sample latches the previous value, the output is formed from the new states and the
   present input. */
static SVartyp KX_zOutput(const ZTRANSFCTStruct *p, const SVartyp *x, SVartyp now)
{
  SVartyp y = 0;
  int i;
  for (i = 0; i < p->n; ++i) y += p->CT[i] * x[i];
  return y + p->d * now;
}

MEM_ATTRIBUTE SVartyp zTransferfct_init(ZTRANSFCTStruct *p, SVartyp *u)
{
  p->Tau = 0;
  p->T = p->SampleTime;
  p->UHeld = 0;
  return p->y = KX_zOutput(p, p->X, KX_InputPair(u, p->HasDelay)[0]);
}

MEM_ATTRIBUTE SVartyp zTransferfct_fct(ZTRANSFCTStruct *p, SVartyp *u)
{
  const SVartyp h = KX_StepWidth();
  const SVartyp *pair = KX_InputPair(u, p->HasDelay);
  const SVartyp latched = pair[1], now = pair[0];
  SVartyp xn[MAX_DYNAMIC_ORDER];
  int i;
  if (p->Tau == 0) p->UHeld = latched;
  p->Tau = p->Tau + h;
  if (!KX_SampleDue(p->Tau, p->T, h)) return p->y;
  KX_zNext(p, xn);
  p->y = KX_zOutput(p, xn, now);
  for (i = 0; i < p->n; ++i) p->X[i] = xn[i];
  p->Tau = 0;
  return p->y;
}

MEM_ATTRIBUTE void zTransferfct_free(ZTRANSFCTStruct *p)
{
  free(p->A), free(p->CT), free(p->B), free(p->X);
  p->A = p->CT = p->B = p->X = 0;
}
#endif
/*END*/

/*DGL-Integrationmethod (Euler)*/
#include <stdlib.h>
#INSERTBLOCK /*Step width*/
MEM_ATTRIBUTE void EulerDGL(DGLSYSStruct *p)
{
  const SVartyp h = KX_StepWidth();
  int i;
  if (!p->Started)
  {
    for (i = 0; i < p->n; ++i) p->XD[i] = p->X[i];
    p->Started = 1;
    return;
  }
  for (i = 0; i < p->n; ++i) p->XD[i] = p->X[i] + h * p->XD[i];
}
/*END*/

/*DGL-Runge-Kutta*/
#include <stdlib.h>
#INSERTBLOCK /*Step width*/
/* Classic fourth order with the inputs held over the step: k1 is XD, the other stages come from
   the derivative function. */
MEM_ATTRIBUTE void Runge_KuttaDGL(DGLSYSStruct *p)
{
  SVartyp k2[MAX_DGLSYS_ORDER] = {0}, k3[MAX_DGLSYS_ORDER] = {0}, k4[MAX_DGLSYS_ORDER] = {0};
  SVartyp z[MAX_DGLSYS_ORDER] = {0};
  const SVartyp h = KX_StepWidth(), sixth = (SVartyp)1 / (SVartyp)6;
  const int n = p->n;
  int i;
  if (!p->Started || p->Der == 0)
  {
    for (i = 0; i < n; ++i) p->XD[i] = p->X[i];
    p->Started = 1;
    return;
  }
  for (i = 0; i < n; ++i) z[i] = p->X[i] + h / 2 * p->XD[i];
  p->Der(p, z, k2);
  for (i = 0; i < n; ++i) z[i] = p->X[i] + h / 2 * k2[i];
  p->Der(p, z, k3);
  for (i = 0; i < n; ++i) z[i] = p->X[i] + h * k3[i];
  p->Der(p, z, k4);
  for (i = 0; i < n; ++i) p->XD[i] = p->X[i] + h * sixth * (p->XD[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
}
/*END*/

/*DGL-Integrationmethod (Runge-Kutta)*/
#INSERTBLOCK /*DGL-Runge-Kutta*/
/*END*/

/*DGL-Integrationmethod*/
#INSERTBLOCK /*DGL-Runge-Kutta*/
/* The simulator steps ODE systems with Runge-Kutta under the matrix exponential too. */
MEM_ATTRIBUTE void DGLIntegrationMethod(DGLSYSStruct *p) { Runge_KuttaDGL(p); }
/*END*/

/*Adapt functions (floatingpoint)*/
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*PID parts*/
/* The present value of an input: without P and D part the controller has a delay and gets the
   previous value's address ([1]), the present one lying before it. */
static SVartyp KX_AdaNow(const ADAPIDT1Struct *p, const SVartyp *u) { return !p->POn && !p->DOn ? u[-1] : u[0]; }

/* The step's parameters from the adaptation inputs. */
static void KX_AdaFactors(ADAPIDT1Struct *p, const SVartyp *kr, const SVartyp *tn, const SVartyp *tv)
{
  const SVartyp h = KX_StepWidth();
  p->Alpha = h * p->INVTvz < log((SVartyp)1.7e38) ? exp(-h * p->INVTvz) : 0;
  if (p->adapt == 0)
    p->KrEff = KX_AdaNow(p, kr) * p->Kr, p->TnEff = KX_AdaNow(p, tn) * p->Tn, p->TvEff = KX_AdaNow(p, tv) * p->Tv;
  else
    p->KrEff = KX_AdaNow(p, kr) + p->Kr, p->TnEff = KX_AdaNow(p, tn) + p->Tn, p->TvEff = KX_AdaNow(p, tv) + p->Tv;
  if (fabs(p->TnEff) < (SVartyp)1e-20) p->TnEff = (SVartyp)1e-20;
  p->CI = p->KrEff * h / p->TnEff;
  p->CD = p->KrEff * p->TvEff / h * (1 - p->Alpha);
}

static SVartyp KX_AdaSum(ADAPIDT1Struct *p, const SVartyp *s)
{
  const SVartyp scale = KX_AdaNow(p, s);
  return KX_PidSum(p->YP, &p->YI, p->YD, p->LimOn, p->IOn, p->AW, scale * p->ymin, scale * p->ymax);
}

/* The integral part: its start value, and a step with the previous error u. */
static void KX_AdaIntegralStart(ADAPIDT1Struct *p) { p->YI = p->IOn ? p->y0 : 0; }
static void KX_AdaIntegral(ADAPIDT1Struct *p, SVartyp u) { p->YI = p->IOn ? p->YI + p->CI * u : 0; }
/* The derivative part from the present error x and the previous one u. */
static void KX_AdaDerivativeStart(ADAPIDT1Struct *p, SVartyp x) { p->YD = p->DOn ? x * p->CD : 0; }
static void KX_AdaDerivative(ADAPIDT1Struct *p, SVartyp x, SVartyp u) { p->YD = p->DOn ? p->YD * p->Alpha + (x - u) * p->CD : 0; }
/*END*/

/*Adaptive PID-controller*/
#INSERTBLOCK /*Parameter value*/
/* Parameter access as the PID controller's (1 Kr, 2 Tn, 3 Tv, in real units; Tn at least 1e-30,
   in fixed point at least one unit); the factors follow at the next step, which forms them from
   the adaptation inputs anyway. */
MEM_ATTRIBUTE int ADAPIDT1_SetParam(void *v, int number, double value)
{
  ADAPIDT1Struct *p = (ADAPIDT1Struct *)v;
  const SVartyp x = KX_ParamValue(value);
#ifdef FLOATINGPOINT
  const SVartyp floor = (SVartyp)1e-30;
#else
  const SVartyp floor = 1;
#endif
  if (number == 1) p->Kr = x;
  else if (number == 2) p->Tn = x < floor ? floor : x;
  else if (number == 3) p->Tv = x;
  else return 1;
  return 0;
}
MEM_ATTRIBUTE int ADAPIDT1_GetParam(void *v, int number, double *value)
{
  const ADAPIDT1Struct *p = (const ADAPIDT1Struct *)v;
  if (number < 1 || number > 3) return 1;
  *value = KX_ParamReal(number == 1 ? p->Kr : number == 2 ? p->Tn : p->Tv);
  return 0;
}
/* Inputs: the error, Kr, Tn and Tv factors (or offsets), the limit factor. MUL and RANGE serve
   both number formats; the adaptation functions of the format form the factors and step the
   integral part. */
MEM_ATTRIBUTE SVartyp ADAPIDT1_init(ADAPIDT1Struct *p, SVartyp *e, SVartyp *kr, SVartyp *tn, SVartyp *tv, SVartyp *s)
{
  const SVartyp x = KX_AdaNow(p, e);
  KX_AdaFactors(p, kr, tn, tv);
  p->YP = p->POn ? MUL(x, p->KrEff) : 0;
  KX_AdaIntegralStart(p);
  KX_AdaDerivativeStart(p, x);
  return KX_AdaSum(p, s);
}
MEM_ATTRIBUTE SVartyp ADAPIDT1_fct(ADAPIDT1Struct *p, SVartyp *e, SVartyp *kr, SVartyp *tn, SVartyp *tv, SVartyp *s)
{
  const SVartyp x = KX_AdaNow(p, e), u = !p->POn && !p->DOn ? e[0] : e[1];
  KX_AdaFactors(p, kr, tn, tv);
  if (p->POn) p->YP = MUL(p->KrEff, x);
  KX_AdaIntegral(p, u);
  KX_AdaDerivative(p, x, u);
  return KX_AdaSum(p, s);
}
/*END*/

/*Variable Delay*/
#include <stdio.h>
#include <stdlib.h>
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*Delay steps*/
static SVartyp KX_VarEntry(const VARDELAYStruct *p, int k)
{
  if (p->ring == 0 || k < 0 || k >= p->size) return 0;
  return p->ring[(p->head + k) % p->size];
}

/* Troubles a controller cannot end its run for: each is told once on stderr. */
#define KX_VAR_NO_MEMORY 1
#define KX_VAR_TOO_LONG 2
#define KX_VAR_NOT_A_NUMBER 4
static void KX_VarSay(VARDELAYStruct *p, int trouble, const char *text, int steps)
{
  if (p->said & trouble) return;
  p->said |= trouble;
  fprintf(stderr, text, steps);
}

/* The delay in steps: at least one step, rounded (halves to even). A delay of more than 10^7
   steps is held at 10^7 and a delay that is not a number keeps the delay the ring has (one step
   at the start): a controller cannot stop, so it says so once and goes on with a defined delay. */
static int KX_VarSteps(VARDELAYStruct *p, SVartyp tt)
{
#ifdef FLOATINGPOINT
  const SVartyp h = KX_StepWidth(), ratio = (tt < h ? h : tt) / h;
  SVartyp c;
  if (ratio != ratio)
  {
    KX_VarSay(p, KX_VAR_NOT_A_NUMBER, "variable dead time: the delay input is not a number, the delay stays %d steps\n",
              p->n > 0 ? p->n : 1);
    return p->n > 0 ? p->n : 1;
  }
  if (ratio > (SVartyp)KX_MAX_DELAY_STEPS + (SVartyp)0.5)
  {
    KX_VarSay(p, KX_VAR_TOO_LONG, "variable dead time: a delay of more than %d steps is held at that length\n",
              KX_MAX_DELAY_STEPS);
    return KX_MAX_DELAY_STEPS;
  }
  c = nearbyint(ratio);
  return c < 1 ? 1 : (int)c;
#else
  const int c = KX_DelaySteps(tt);
  if (KX_OverStep(tt) > (long long)KX_MAX_DELAY_STEPS * One + One / 2)
    KX_VarSay(p, KX_VAR_TOO_LONG, "variable dead time: a delay of more than %d steps is held at that length\n",
              KX_MAX_DELAY_STEPS);
  return c < 1 ? 1 : c;
#endif
}

/* A new history of c + 1 entries, the old one stretched or compressed onto it; 0 when there is
   no memory for it (the old history and its delay stay). */
static int KX_VarResample(VARDELAYStruct *p, int c)
{
  SVartyp *next = (SVartyp *)calloc((size_t)c + 1, sizeof(SVartyp));
  const int n = p->n;
  int d = 0, i;
  if (next == 0) return 0;
  if (c <= n)
  {
    for (i = 1; i <= n; ++i)
    {
      const int e = (int)((long long)i * c / n);
      if (e > d) d = e, next[e] = KX_VarEntry(p, i);
    }
  }
  else
    for (i = 1; i <= c; ++i)
    {
      const int f = (int)(((long long)i * n - 1) / c);
      if (f > d) d = f;
      next[i] = KX_VarEntry(p, d + 1);
    }
  next[0] = KX_VarEntry(p, 0);
  free(p->ring);
  p->ring = next, p->size = c + 1, p->head = 0;
  return 1;
}

/* The init function shows y0; the history starts with the first step. */
MEM_ATTRIBUTE SVartyp VarDelay_init(VARDELAYStruct *p, SVartyp u, SVartyp tt)
{
  (void)u, (void)tt;
  free(p->ring);
  p->ring = 0, p->n = 0, p->size = 0, p->head = 0, p->said = 0;
  return p->y0;
}
/* K u delayed by tt (both the previous step's values). Without memory for the first history
   the output stays K y0, what the history would give before the input reaches its end; when a
   changed delay finds no memory the old history keeps its delay (tried again the next step). */
MEM_ATTRIBUTE SVartyp VarDelay_fct(VARDELAYStruct *p, SVartyp u, SVartyp tt)
{
  int c = KX_VarSteps(p, tt);
  int i;
  if (p->n == 0)
  {
    if (p->said & KX_VAR_NO_MEMORY) return MUL(p->K, p->y0);
    p->ring = (SVartyp *)malloc(sizeof(SVartyp) * ((size_t)c + 1));
    if (p->ring == 0)
    {
      KX_VarSay(p, KX_VAR_NO_MEMORY, "variable dead time: no memory for a delay of %d steps\n", c);
      return MUL(p->K, p->y0);
    }
    for (i = 0; i <= c; ++i) p->ring[i] = p->y0;
    p->size = c + 1, p->head = 0;
    p->ring[0] = u;
  }
  else
  {
    p->head = (p->head + p->size - 1) % p->size;
    p->ring[p->head] = u;
    if (c != p->n && !KX_VarResample(p, c))
    {
      KX_VarSay(p, KX_VAR_NO_MEMORY, "variable dead time: no memory for a delay of %d steps\n", c);
      c = p->n;
    }
  }
  p->n = c;
  return MUL(p->K, KX_VarEntry(p, c - 1));
}
MEM_ATTRIBUTE void VarDelay_free(VARDELAYStruct *p)
{
  free(p->ring);
  p->ring = 0, p->n = 0, p->size = 0;
}
/*END*/
