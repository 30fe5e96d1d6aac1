/* Fixed-point library blocks of the state-space blocks (all-pass, DT1, lead/lag, transfer
   function, z-transfer function). The model is the one the generator writes: under Euler and
   Runge-Kutta the last companion row A[i] = -N[i], under the matrix exponential the balanced
   full matrix. Every product goes through the format's MUL; a change over one step is the
   derivative divided by INVDELTAT (DIV), which keeps more digits than a product with a
   quantised step width. The states live in the integration state of the floating-point form
   (x, ratio, c, Phi, H, uPrev), which needs no members of its own. */

/*State space (fixed point)*/
#include <string.h>
/* The derivative of the companion form at the states z for the input v. */
MEM_ATTRIBUTE void KX_FixedCompanionSlope(const KXCanonical *s, const SVartyp *z, SVartyp v, SVartyp *k)
{
  SVartyp last = v;
  int i;
  for (i = 0; i + 1 < s->n; ++i) k[i] = z[i + 1];
  for (i = 0; i < s->n; ++i) last = last + MUL(s->ratio[i], z[i]);
  k[s->n - 1] = last;
}

/* The change of the companion form's states over one step, the derivative at z over INVDELTAT. */
MEM_ATTRIBUTE void KX_FixedCompanionChange(const KXCanonical *s, const SVartyp *z, SVartyp v, SVartyp *k)
{
  int i;
  KX_FixedCompanionSlope(s, z, v, k);
  for (i = 0; i < s->n; ++i) k[i] = DIV(k[i], INVDELTAT);
}

/* L A into R: the sum of each entry over INVDELTAT (DIV), then divided by `divisor`. */
static void KX_FixedProduct(SVartyp L[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], const SVartyp *A, int n,
                            long divisor, SVartyp R[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER])
{
  int i, j, l;
  for (i = 0; i < n; ++i)
    for (j = 0; j < n; ++j)
    {
      SVartyp sum = 0;
      for (l = 0; l < n; ++l) sum = sum + MUL(L[i][l], A[l * n + j]);
      R[i][j] = DIV(sum, INVDELTAT) / divisor;
    }
}

/* Phi = e^(A h) and H = (integral of e^(A s) over [0, h]) B of the balanced model, first on
   t = h / 2^e with |A t| <= 4 (column sums; e the fewest halvings, at most 16): G, the mean of
   e^(A s) over [0, t], sums the terms T_k = DIV(T_(k-1) A, INVDELTAT) / (k 2^e) from T_1 = I until
   a term vanishes (at most 30 terms); Phi = I + DIV(G A, INVDELTAT) / 2^e and
   H = DIV(G B, INVDELTAT) / 2^e. Then e doublings H = H + Phi H, Phi = Phi Phi. Every matrix
   product is a sum of MULs. */
MEM_ATTRIBUTE void KX_FixedDiscretise(KXCanonical *s, const SVartyp *A, const SVartyp *B)
{
  SVartyp T[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], G[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER];
  SVartyp N[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], h[MAX_DYNAMIC_ORDER];
  const int n = s->n;
  SVartyp norm = 0;
  int i, j, l, k, e = 0;
  for (j = 0; j < n; ++j)
  {
    SVartyp sum = 0;
    for (i = 0; i < n; ++i) sum = sum + DIV(A[i * n + j] < 0 ? -A[i * n + j] : A[i * n + j], INVDELTAT);
    if (sum > norm) norm = sum;
  }
  while (norm > 4 * One && e < 16) norm = norm / 2, ++e;
  for (i = 0; i < n; ++i)
    for (j = 0; j < n; ++j) T[i][j] = G[i][j] = i == j ? One : 0;
  for (k = 2; k <= 30; ++k)
  {
    int nonzero = 0;
    KX_FixedProduct(T, A, n, (long)k << e, N);
    for (i = 0; i < n; ++i)
      for (j = 0; j < n; ++j) nonzero = nonzero || N[i][j] != 0;
    if (!nonzero) break;
    for (i = 0; i < n; ++i)
      for (j = 0; j < n; ++j) T[i][j] = N[i][j], G[i][j] = G[i][j] + N[i][j];
  }
  KX_FixedProduct(G, A, n, (long)1 << e, N);
  for (i = 0; i < n; ++i)
  {
    SVartyp sum = 0;
    for (j = 0; j < n; ++j) s->Phi[i][j] = (i == j ? One : 0) + N[i][j];
    for (l = 0; l < n; ++l) sum = sum + MUL(G[i][l], B[l]);
    s->H[i] = DIV(sum, INVDELTAT) / ((long)1 << e);
  }
  for (; e > 0; --e)
  {
    for (i = 0; i < n; ++i)
    {
      SVartyp sum = 0;
      for (l = 0; l < n; ++l) sum = sum + MUL(s->Phi[i][l], s->H[l]);
      h[i] = s->H[i] + sum;
      for (j = 0; j < n; ++j)
      {
        sum = 0;
        for (l = 0; l < n; ++l) sum = sum + MUL(s->Phi[i][l], s->Phi[l][j]);
        T[i][j] = sum;
      }
    }
    for (i = 0; i < n; ++i)
    {
      s->H[i] = h[i];
      for (j = 0; j < n; ++j) s->Phi[i][j] = T[i][j];
    }
  }
}

/* The output for the present states and the input v present now. */
MEM_ATTRIBUTE SVartyp KX_StateSpaceOutput(const KXCanonical *s, SVartyp v)
{
  SVartyp y = 0;
  int i;
  for (i = 0; i < s->n; ++i) y = y + MUL(s->c[i], s->x[i]);
  return RANGE(y + MUL(s->c[s->n], v));
}

/* The written model into the integration state; the output of the initial states. A model of
   order 0 is the gain d. `delayed` is the block's HasDelay, which chose u. */
MEM_ATTRIBUTE SVartyp KX_StateSpaceInit(KXCanonical *s, int n, const SVartyp *A, const SVartyp *B, const SVartyp *CT,
                                        SVartyp d, const SVartyp *X, int delayed, SVartyp *u)
{
  int i;
  memset(s, 0, sizeof *s);
  if (n < 0 || n > MAX_DYNAMIC_ORDER) return 0;
  s->n = n;
#ifdef SystemIntegration
  KX_FixedDiscretise(s, A, B);
#else
  (void)B;
  for (i = 0; i < n; ++i) s->ratio[i] = A[i];
#endif
  for (i = 0; i < n; ++i) s->c[i] = CT[i], s->x[i] = X[i];
  s->c[n] = d;
  return KX_StateSpaceOutput(s, KX_InputPair(u, delayed)[0]);
}

/* One step with the input u latched at the step start. */
MEM_ATTRIBUTE void KX_FixedStateStep(KXCanonical *s, SVartyp u)
{
  const int n = s->n;
  int i;
#if defined(SystemIntegration)
  SVartyp x[MAX_DYNAMIC_ORDER];
  for (i = 0; i < n; ++i)
  {
    SVartyp sum = 0;
    int j;
    for (j = 0; j < n; ++j) sum = sum + MUL(s->Phi[i][j], s->x[j]);
    x[i] = RANGE(sum + MUL(s->H[i], u));
  }
  for (i = 0; i < n; ++i) s->x[i] = x[i];
#elif defined(KX_RUNGE_KUTTA_STAGES)
  SVartyp k1[MAX_DYNAMIC_ORDER], k2[MAX_DYNAMIC_ORDER], k3[MAX_DYNAMIC_ORDER], k4[MAX_DYNAMIC_ORDER];
  SVartyp z[MAX_DYNAMIC_ORDER] = {0}, u2, u4;  /* set whole: the stages read n of them */
  if (!s->uPrevSet) s->uPrev = u;
  u2 = u + (u - s->uPrev) / 2;
  u4 = u + (u - s->uPrev);
  KX_FixedCompanionChange(s, s->x, u, k1);
  for (i = 0; i < n; ++i) z[i] = s->x[i] + k1[i] / 2;
  KX_FixedCompanionChange(s, z, u2, k2);
  for (i = 0; i < n; ++i) z[i] = s->x[i] + k2[i] / 2;
  KX_FixedCompanionChange(s, z, u2, k3);
  for (i = 0; i < n; ++i) z[i] = s->x[i] + k3[i];
  KX_FixedCompanionChange(s, z, u4, k4);
  for (i = 0; i < n; ++i) s->x[i] = RANGE(s->x[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6);
  s->uPrev = u;
  s->uPrevSet = 1;
#else
  SVartyp k[MAX_DYNAMIC_ORDER];
  KX_FixedCompanionChange(s, s->x, u, k);
  for (i = 0; i < n; ++i) s->x[i] = RANGE(s->x[i] + k[i]);
#endif
}

/* One step: the input latched at the step start is the pair's [1], the present one its [0]. */
MEM_ATTRIBUTE SVartyp KX_StateSpaceStep(KXCanonical *s, int delayed, SVartyp *u)
{
  const SVartyp *pair = KX_InputPair(u, delayed);
  if (s->n > 0) KX_FixedStateStep(s, pair[1]);
  return KX_StateSpaceOutput(s, pair[0]);
}
/*END*/

/*z-Transfer companion step (fixed point)*/
/* x(k+1) in the compact layout: the states shift, the last takes u + sum A[i] x[i]. */
MEM_ATTRIBUTE void KX_zNext(ZTRANSFCTStruct *p, SVartyp *xn)
{
  const int n = p->n;
  SVartyp last = p->UHeld;
  int i;
  for (i = 0; i + 1 < n; ++i) xn[i] = p->X[i + 1];
  for (i = 0; i < n; ++i) last = last + MUL(p->A[i], p->X[i]);
  if (n >= 1) xn[n - 1] = RANGE(last);
}
/*END*/

/*z-Transfer calculation (balanced, fixed point)*/
/* x(k+1) = A x(k) + B u in the balanced full layout. */
MEM_ATTRIBUTE void KX_zNext(ZTRANSFCTStruct *p, SVartyp *xn)
{
  const int n = p->n;
  int i, j;
  for (i = 0; i < n; ++i)
  {
    SVartyp sum = 0;
    for (j = 0; j < n; ++j) sum = sum + MUL(p->A[i * n + j], p->X[j]);
    xn[i] = RANGE(sum + MUL(p->B[i], p->UHeld));
  }
}
/*END*/

/*z-Transfer function (fixed point)*/
#include <stdlib.h>
#INSERTBLOCK /*Time ratio*/
/* The sample period in whole steps: T/h (KX_OverStep, outside the signal range) rounded to the
   nearest step (halves up), at least one, at most 2000000000; T counts them, Tau the steps since
   the last sample. */
static SVartyp KX_zOutput(const ZTRANSFCTStruct *p, const SVartyp *x, SVartyp now)
{
  SVartyp y = 0;
  int i;
  for (i = 0; i < p->n; ++i) y = y + MUL(p->CT[i], x[i]);
  return RANGE(y + MUL(p->d, now));
}

MEM_ATTRIBUTE SVartyp zTransferfct_init(ZTRANSFCTStruct *p, SVartyp *u)
{
  const long long steps = (KX_OverStep(p->SampleTime) + One / 2) / One;
  p->Tau = 0;
  p->T = steps < 1 ? 1 : steps > 2000000000 ? 2000000000 : (SVartyp)steps;
  p->UHeld = 0;
  return p->y = KX_zOutput(p, p->X, KX_InputPair(u, p->HasDelay)[0]);
}

MEM_ATTRIBUTE SVartyp zTransferfct_fct(ZTRANSFCTStruct *p, SVartyp *u)
{
  const SVartyp *pair = KX_InputPair(u, p->HasDelay);
  const SVartyp latched = pair[1], now = pair[0];
  SVartyp xn[MAX_DYNAMIC_ORDER];
  int i;
  if (p->Tau == 0) p->UHeld = latched;
  p->Tau = p->Tau + 1;
  if (p->Tau < p->T) return p->y;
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
/*END*/
