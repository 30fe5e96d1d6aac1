/* Library blocks of the lags of higher order and the differentiator in fixed point; the
   blocks the generator asks for (dynamic.c) insert them under #ifndef FLOATINGPOINT. A fixed-point
   canonical state of such a lag would lie far outside the signal range (x_1 = y T1 T2 / K), so
   these lags step their output and its derivatives scaled per step, which stay of the order of
   the signals. */

/*Fixed-point lag form*/
#include <string.h>
/* h/T in the format, as the first-order lag forms it. */
MEM_ATTRIBUTE SVartyp KX_LagStepRatio(SVartyp T) { return DIV(One, MUL(T, INVDELTAT)); }

/* The change per step of z for the states z and w = MUL(K, u): z[i + 1] for i < n - 1 and
   MUL(q[0], w - z[0]) - MUL(q[1], z[1]) - ... - MUL(q[n-1], z[n-1]) for the last. */
MEM_ATTRIBUTE void KX_LagSlope(const KXFixedLag *s, const SVartyp *z, SVartyp w, SVartyp *k)
{
  SVartyp last = MUL(s->q[0], w - z[0]);
  int i;
  for (i = 1; i < s->n; ++i)
  {
    k[i - 1] = z[i];
    last = last - MUL(s->q[i], z[i]);
  }
  k[s->n - 1] = last;
}

/* x held in the signal range whatever the range option: the factors and the series of a step
   the format cannot describe must not grow past the type of the products. */
MEM_ATTRIBUTE SVartyp KX_LagHeld(long long x)
{
  return x > SignalMax ? SignalMax : x < SignalMin ? SignalMin : (SVartyp)x;
}

/* Under the matrix exponential the discrete model of the step: A the companion matrix of the
   slope (One above the diagonal, last row -q), G = T_1 + T_2 + ... with T_1 = I and
   T_k = T_(k-1) A / k (each entry truncated towards zero) until a term vanishes (at most 24
   terms; terms and sums held in the signal range), Phi = I + G A and H = G (0, ..., 0, q[0]).
   Without it nothing is formed. */
MEM_ATTRIBUTE void KX_LagRefresh(KXFixedLag *s)
{
#ifdef SystemIntegration
  SVartyp T[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], G[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER];
  SVartyp N[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER];
  const int n = s->n;
  int i, j, k, vanished;
  for (i = 0; i < n; ++i)
    for (j = 0; j < n; ++j) T[i][j] = G[i][j] = i == j ? One : 0;
  for (k = 2; k <= 24; ++k)
  {
    vanished = 1;
    for (i = 0; i < n; ++i)
      for (j = 0; j < n; ++j)
      {
        N[i][j] = KX_LagHeld(((long long)(j > 0 ? T[i][j - 1] : 0) - MUL(T[i][n - 1], s->q[j])) / k);
        if (N[i][j] != 0) vanished = 0;
      }
    if (vanished) break;
    for (i = 0; i < n; ++i)
      for (j = 0; j < n; ++j) T[i][j] = N[i][j], G[i][j] = KX_LagHeld((long long)G[i][j] + N[i][j]);
  }
  for (i = 0; i < n; ++i)
  {
    for (j = 0; j < n; ++j) s->Phi[i][j] = (i == j ? One : 0) + (j > 0 ? G[i][j - 1] : 0) - MUL(G[i][n - 1], s->q[j]);
    s->H[i] = MUL(G[i][n - 1], s->q[0]);
  }
#else
  (void)s;
#endif
}

/* One step with the input u latched at the step start; gives the output z[0]. Euler adds the
   slope once; Runge-Kutta takes the stages at z, z + k1/2 and z + k2/2 with w2 and at z + k3
   with w4 (the input extrapolated from the previous step's, as the floating-point stages do)
   and adds (k1 + 2 k2 + 2 k3 + k4) / 6; the matrix exponential takes Phi z + H w. */
MEM_ATTRIBUTE SVartyp KX_LagStep(KXFixedLag *s, SVartyp K, SVartyp u)
{
  const SVartyp w = MUL(K, u);
  const int n = s->n;
  SVartyp x[MAX_DYNAMIC_ORDER] = {0};
  int i;
#if defined(SystemIntegration)
  int j;
  for (i = 0; i < n; ++i)
  {
    SVartyp sum = 0;
    for (j = 0; j < n; ++j) sum = sum + MUL(s->Phi[i][j], s->z[j]);
    x[i] = sum + MUL(s->H[i], w);
  }
  for (i = 0; i < n; ++i) s->z[i] = RANGE(x[i]);
#elif defined(KX_RUNGE_KUTTA_STAGES)
  SVartyp k1[MAX_DYNAMIC_ORDER], k2[MAX_DYNAMIC_ORDER], k3[MAX_DYNAMIC_ORDER], k4[MAX_DYNAMIC_ORDER], w2, w4;
  if (!s->uPrevSet) s->uPrev = u;
  w2 = MUL(K, u + (u - s->uPrev) / 2);
  w4 = MUL(K, u + (u - s->uPrev));
  KX_LagSlope(s, s->z, w, k1);
  for (i = 0; i < n; ++i) x[i] = s->z[i] + k1[i] / 2;
  KX_LagSlope(s, x, w2, k2);
  for (i = 0; i < n; ++i) x[i] = s->z[i] + k2[i] / 2;
  KX_LagSlope(s, x, w2, k3);
  for (i = 0; i < n; ++i) x[i] = s->z[i] + k3[i];
  KX_LagSlope(s, x, w4, k4);
  for (i = 0; i < n; ++i) s->z[i] = RANGE(s->z[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6);
  s->uPrev = u;
  s->uPrevSet = 1;
#else
  KX_LagSlope(s, s->z, w, x);
  for (i = 0; i < n; ++i) s->z[i] = RANGE(s->z[i] + x[i]);
#endif
  return s->z[0];
}
/*END*/

/*PT1-T2-element (fixed point)*/
#INSERTBLOCK /*Parameter value*/
#INSERTBLOCK /*Fixed-point lag form*/
/* a(s) = (1 + s T1)(1 + s T2) / (T1 T2): q[0] = MUL(h/T1, h/T2), q[1] = h/T1 + h/T2 (held). */
static void KX_PT1T2Factors(PT1T2Struct *p)
{
  const SVartyp a1 = KX_LagStepRatio(p->T1), a2 = KX_LagStepRatio(p->T2);
  p->f.n = 2;
  p->f.q[0] = KX_LagHeld(MUL(a1, a2));
  p->f.q[1] = KX_LagHeld((long long)a1 + a2);
  KX_LagRefresh(&p->f);
}
/* 1 K, 2 T1, 3 T2 (real values; the time constants at least one unit); the output and its
   derivative go on without a jump, as the floating-point rescaling of the states keeps them. */
MEM_ATTRIBUTE int PT1T2_SetParam(void *v, int number, double value)
{
  PT1T2Struct *p = (PT1T2Struct *)v;
  const SVartyp x = KX_ParamValue(value);
  if (number == 1) p->K = x;
  else if (number == 2) p->T1 = x < 1 ? 1 : x;
  else if (number == 3) p->T2 = x < 1 ? 1 : x;
  else return 1;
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
MEM_ATTRIBUTE SVartyp PT1T2_init(PT1T2Struct *p, SVartyp *u)
{
  (void)u;
  memset(&p->f, 0, sizeof p->f);
  KX_PT1T2Factors(p);
  p->f.z[0] = p->y0;
  p->f.z[1] = DIV(p->yp0, INVDELTAT);
  return p->y0;
}
MEM_ATTRIBUTE SVartyp PT1T2_fct(PT1T2Struct *p, SVartyp *u) { return KX_LagStep(&p->f, p->K, *u); }
/*END*/

/*PTn-element (fixed point)*/
#include <stdlib.h>
#INSERTBLOCK /*Parameter value*/
#INSERTBLOCK /*Fixed-point lag form*/
/* a(s) = (1 + s T)^n / T^n: q[i] = C(n, i) (h/T)^(n-i) (powers and factors held). False for an
   order outside 1..8. */
static int KX_PTnFactors(PTNStruct *p)
{
  const SVartyp a = KX_LagStepRatio(p->T);
  SVartyp power = One;
  long binomial = 1;
  int i;
  if (p->n < 1 || p->n > MAX_DYNAMIC_ORDER) return 0;
  p->f.n = p->n;
  for (i = p->n - 1; i >= 0; --i)
  {
    power = KX_LagHeld(MUL(power, a));
    binomial = binomial * (i + 1) / (p->n - i);
    p->f.q[i] = KX_LagHeld((long long)binomial * power);
  }
  KX_LagRefresh(&p->f);
  return 1;
}
/* The canonical start states X0 (y = K/T^n x_1, x_(i+1) = x_1^(i)) become
   z[i] = MUL(K, X0[i] / T^(n-i) (h/T)^i): n - i DIVs by T, then i MULs by h/T (each held). */
MEM_ATTRIBUTE SVartyp PTn_init(PTNStruct *p, SVartyp *u)
{
  int i, k;
  (void)u;
  memset(&p->f, 0, sizeof p->f);
  if (!KX_PTnFactors(p)) return 0;
  for (i = 0; i < p->n; ++i)
  {
    SVartyp x = p->X0[i];
    for (k = i; k < p->n; ++k) x = KX_LagHeld(DIV(x, p->T));
    for (k = 0; k < i; ++k) x = KX_LagHeld(MUL(x, KX_LagStepRatio(p->T)));
    p->f.z[i] = KX_LagHeld(MUL(p->K, x));
  }
  return p->f.z[0];
}
MEM_ATTRIBUTE SVartyp PTn_fct(PTNStruct *p, SVartyp *u) { return p->f.n < 1 ? 0 : KX_LagStep(&p->f, p->K, *u); }
/* 1 K, 2 T (real values, T at least one unit), 3 n (kept while the controller runs); the output
   and its derivatives go on without a jump. */
MEM_ATTRIBUTE int PTn_SetParam(void *v, int number, double value)
{
  PTNStruct *p = (PTNStruct *)v;
  const SVartyp x = KX_ParamValue(value);
  if (number == 1) p->K = x;
  else if (number == 2) p->T = x < 1 ? 1 : x;
  else if (number != 3) return 1;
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
MEM_ATTRIBUTE SVartyp D_init(DStruct *p, SVartyp *u)
{
  (void)u;
  return p->y0;
}
/* The change of the input since the previous step times TD/h = MUL(TD, INVDELTAT). */
MEM_ATTRIBUTE SVartyp D_fct(DStruct *p, SVartyp *u) { return MUL(u[-1] - *u, MUL(p->TD, INVDELTAT)); }
/*END*/
