/* Fixed-point library blocks of the state-space blocks (all-pass, DT1, lead/lag, transfer
   function, z-transfer function). The model is the one the generator writes: under Euler and
   Runge-Kutta the last companion row A[i] = -N[i], under the matrix exponential the balanced
   full matrix. The states and the discrete model carry the guard bits of the lag form
   (fixed_canonical.c) in the integration state's members z, GPhi and GH; x holds the states in
   the format. */

/*State space (fixed point)*/
#include <string.h>
#INSERTBLOCK /*Fixed-point lag form*/
/* The states, the discrete model of the matrix exponential and every change of a step carry the
   fraction bits of the lag form (KX_LagBits(), up to 16 more than the format): a change of a
   state per step is the derivative times h, which for slow models (h/T = 0.01 in 10.6) lies below
   the format's quantum, and a matrix exponential near the identity held to the format's quantum
   moves the poles by as much as they are from 1. The output is rounded to the format once. */

/* v h / 2^e for a value v of the chain's bits: from the quotient q and the rest r of v by INVDELTAT
   as q One / 2^e + r One / INVDELTAT / 2^e, each truncated towards zero (under a unit of the chain
   together, whatever e is); held at the chain's limit. A negative e multiplies by 2^-e: the rest
   is divided bit by bit, so that r One 2^-e never leaves long long. */
static long long KX_GuardSteps(long long v, int e)
{
  const long long limit = KX_LagLimit();
  const int f = (int)FracPart;
  long long q, r, whole, part;
  if (INVDELTAT <= 0) return 0;
  q = v / INVDELTAT, r = v % INVDELTAT;
  if (e <= f)
  {
    const long long scale = KX_Power2(f - e);
    if ((q < 0 ? -q : q) > limit / scale) return q < 0 ? -limit : limit;
    whole = q * scale;
  }
  else
    whole = e - f >= 62 ? 0 : q / KX_Power2(e - f);
  if (e >= 0) return KX_LagHold(whole + (e >= 62 ? 0 : r * One / INVDELTAT / KX_Power2(e)));
  {
    const long long num = r * One;
    long long rest = num % INVDELTAT;
    int k;
    part = num / INVDELTAT;
    for (k = 0; k < -e; ++k)
    {
      part = part * 2, rest = rest * 2;
      if (rest >= INVDELTAT) ++part, rest -= INVDELTAT;
      else if (rest <= -INVDELTAT) --part, rest += INVDELTAT;
    }
  }
  return KX_LagHold(whole + part);
}

/* a z / 2^bits for a coefficient a and a state z, both of the chain's bits, on two words,
   truncated towards zero, held at the chain's limit. */
static long long KX_ChainTimes(long long a, long long z) { return KX_WideTimes(a, z, KX_LagBits(), 0, KX_LagLimit()); }

/* x 2^k (k of either sign, a right shift rounded to the nearest), held within +-most. */
static long long KX_ChainShift(long long x, int k, long long most)
{
  if (k >= 0)
  {
    const long long m = k >= 62 ? 0 : most >> k;
    return x > m ? most : x < -m ? -most : x * KX_Power2(k);
  }
  if (-k >= 62) return 0;
  x = (x + KX_Power2(-k - 1)) >> -k;
  return x > most ? most : x < -most ? -most : x;
}

#ifndef SystemIntegration
/* The companion form on the model's time scale: with tau = 2^scale t the states z[i] = x_(i+1)
   2^(scale (n - i)) follow z[i]' = z[i+1] and z[n-1]' = w + sum gratio[i] z[i] in tau, gratio[i]
   = A[i] / 2^(scale (n - i)), all of them of the size of the input that holds them (a fast
   model's x_1 = y/N[0] lies far below the output, a slow one's far above), so that a guard unit
   lost in a step is a guard unit of the signals, not one divided by N[0]. The scale is the power
   of two nearest the n-th root of |N[0]| (the geometric mean of the poles): the least p with
   A[0]^2 <= One^2 2^(2 p n + n); without a constant term the least p with no |A[i]| above
   2^(p (n - i)). */
static void KX_CompanionScale(KXCanonical *s, const SVartyp *A)
{
  const int n = s->n, f = (int)FracPart, extra = KX_LagBits() - (int)FracPart;
  int i, p = -8;
  if (n > 0 && A[0] != 0)
  {
    const unsigned long long a0 = (unsigned long long)(A[0] < 0 ? -(long long)A[0] : (long long)A[0]);
    for (;; ++p)
    {
      const int e = 2 * (f + p * n) + n;
      if (p >= 30 || e >= 63 || (e >= 0 && a0 * a0 <= ((unsigned long long)1 << e))) break;
    }
  }
  else
    for (i = 0; i < n; ++i)
    {
      const long long a = A[i] < 0 ? -(long long)A[i] : (long long)A[i];
      const int d = n - i;
      /* the least p with |A[i]| <= One 2^(p d) */
      while (a != 0 && p * d < 62 - f && (p * d < -f ? a > 0 : a > KX_Power2(f + p * d))) ++p;
    }
  s->scale = n == 0 ? 0 : p;
  for (i = 0; i < n; ++i)
    s->gratio[i] = KX_ChainShift(A[i], extra - s->scale * (n - i), KX_Power2(51));
}

/* The derivative of the companion form on the model's time scale at the states z for the input
   w (both of the chain's bits), times h 2^scale. */
static void KX_GuardCompanionChange(const KXCanonical *s, const long long *z, long long w, long long *k)
{
  long long last = w;
  int i;
  for (i = 0; i < s->n; ++i) last = KX_LagHold(last + KX_ChainTimes(s->gratio[i], z[i]));
  for (i = 0; i + 1 < s->n; ++i) k[i] = KX_GuardSteps(z[i + 1], -s->scale);
  if (s->n > 0) k[s->n - 1] = KX_GuardSteps(last, -s->scale);
}

#else
/* Phi = e^(A h) and H = (integral of e^(A s) over [0, h]) B of the balanced model in the chain's
   bits, as the exponential of the matrix M = [A h, B h; 0 0] of order n + 1 (KX_LagExponential),
   M formed on the step h / 2^e with e the halvings until no column sum exceeds a quarter (at most
   40). */
static void KX_GuardDiscretise(KXCanonical *s, const SVartyp *A, const SVartyp *B)
{
  long long M[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1], E[MAX_DYNAMIC_ORDER + 1][MAX_DYNAMIC_ORDER + 1];
  const int n = s->n, m = n + 1;
  const long long one = KX_Power2(KX_LagBits());
  long long norm = 0;
  int i, j, e = 0;
  memset(M, 0, sizeof M);
  for (i = 0; i < n; ++i)
  {
    for (j = 0; j < n; ++j) M[i][j] = KX_GuardSteps(KX_LagWiden(A[i * n + j], (int)FracPart), 0);
    M[i][n] = KX_GuardSteps(KX_LagWiden(B[i], (int)FracPart), 0);
  }
  for (j = 0; j < m; ++j)
  {
    long long sum = 0;
    for (i = 0; i < m; ++i) sum = KX_LagHold(sum + (M[i][j] < 0 ? -M[i][j] : M[i][j]));
    if (sum > norm) norm = sum;
  }
  while (norm > one / 4 && e < 40) norm = norm / 2, ++e;
  /* M on the step h / 2^e, formed anew from the model so that the halvings lose no bits */
  for (i = 0; i < n; ++i)
  {
    for (j = 0; j < n; ++j) M[i][j] = KX_GuardSteps(KX_LagWiden(A[i * n + j], (int)FracPart), e);
    M[i][n] = KX_GuardSteps(KX_LagWiden(B[i], (int)FracPart), e);
  }
  KX_LagExponential(M, m, e, E);
  for (i = 0; i < n; ++i)
  {
    for (j = 0; j < n; ++j) s->GPhi[i][j] = E[i][j];
    s->GH[i] = E[i][n];
  }
}
#endif

/* The output for the present states and the input v present now, rounded to the format once. */
MEM_ATTRIBUTE SVartyp KX_StateSpaceOutput(const KXCanonical *s, SVartyp v)
{
  long long y = KX_LagWiden((long long)s->c[s->n] * v, 2 * (int)FracPart);
  int i;
  for (i = 0; i < s->n; ++i)
    y = KX_LagHold(y + (s->scale == 0 ? KX_GuardTimes(s->c[i], s->z[i]) : KX_ChainTimes(s->gc[i], s->z[i])));
  return KX_LagNarrow(y);
}

/* State i set to the value x of the format (a block that starts a state of its own), on the
   model's time scale. */
MEM_ATTRIBUTE void KX_StateSpaceSet(KXCanonical *s, int i, SVartyp x)
{
  s->x[i] = x;
  s->z[i] = KX_LagWiden(x, (int)FracPart - s->scale * (s->n - i));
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
  KX_GuardDiscretise(s, A, B);
#else
  (void)B;
  for (i = 0; i < n; ++i) s->ratio[i] = A[i];
  KX_CompanionScale(s, A);
#endif
  for (i = 0; i < n; ++i)
  {
    s->c[i] = CT[i], KX_StateSpaceSet(s, i, X[i]);
    s->gc[i] = KX_ChainShift(CT[i], KX_LagBits() - (int)FracPart - s->scale * (n - i), KX_Power2(51));
  }
  s->c[n] = d;
  return KX_StateSpaceOutput(s, KX_InputPair(u, delayed)[0]);
}

/* One step with the input u latched at the step start. Euler adds the change once; Runge-Kutta
   takes the stages at z, z + k1/2 and z + k2/2 with u2 and at z + k3 with u4 (the input
   extrapolated from the previous step's) and adds (k1 + 2 k2 + 2 k3 + k4) / 6; the matrix
   exponential takes Phi z + H u. */
MEM_ATTRIBUTE void KX_FixedStateStep(KXCanonical *s, SVartyp u)
{
  const int n = s->n;
  const long long w = KX_LagWiden(u, (int)FracPart);
  long long x[MAX_DYNAMIC_ORDER] = {0};
  int i;
#if defined(SystemIntegration)
  int j;
  for (i = 0; i < n; ++i)
  {
    long long sum = KX_LagProduct(s->GH[i], w);
    for (j = 0; j < n; ++j) sum = KX_LagHold(sum + KX_LagProduct(s->GPhi[i][j], s->z[j]));
    x[i] = sum;
  }
  for (i = 0; i < n; ++i) s->z[i] = x[i];
#elif defined(KX_RUNGE_KUTTA_STAGES)
  long long k1[MAX_DYNAMIC_ORDER], k2[MAX_DYNAMIC_ORDER], k3[MAX_DYNAMIC_ORDER], k4[MAX_DYNAMIC_ORDER], w2, w4;
  if (!s->uPrevSet) s->uPrev = u;
  w2 = KX_LagWidenUpTo(2 * (long long)u + ((long long)u - s->uPrev), (int)FracPart + 1, KX_LagStageLimit());
  w4 = KX_LagWidenUpTo(2 * (long long)u - s->uPrev, (int)FracPart, KX_LagStageLimit());
  KX_GuardCompanionChange(s, s->z, w, k1);
  for (i = 0; i < n; ++i) x[i] = KX_LagHold(s->z[i] + k1[i] / 2);
  KX_GuardCompanionChange(s, x, w2, k2);
  for (i = 0; i < n; ++i) x[i] = KX_LagHold(s->z[i] + k2[i] / 2);
  KX_GuardCompanionChange(s, x, w2, k3);
  for (i = 0; i < n; ++i) x[i] = KX_LagHold(s->z[i] + k3[i]);
  KX_GuardCompanionChange(s, x, w4, k4);
  for (i = 0; i < n; ++i) s->z[i] = KX_LagHold(s->z[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6);
  s->uPrev = u;
  s->uPrevSet = 1;
#else
  KX_GuardCompanionChange(s, s->z, w, x);
  for (i = 0; i < n; ++i) s->z[i] = KX_LagHold(s->z[i] + x[i]);
#endif
  for (i = 0; i < n; ++i) s->x[i] = KX_LagNarrow(KX_ChainShift(s->z[i], -s->scale * (n - i), KX_LagLimit()));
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
#INSERTBLOCK /*Fixed-point guard bits*/
/* z(k+1) in the compact layout, the states with the lag form's guard bits: they shift, the last
   takes u + sum A[i] z[i]. A product truncated to the format's quantum lost up to a quantum a
   sample, which a slowly decaying model summed over its response (four quanta in 24.8 from the
   third order on); truncated to a guard unit it loses that share of a quantum. */
MEM_ATTRIBUTE void KX_zNext(ZTRANSFCTStruct *p, long long *zn)
{
  const int n = p->n;
  long long last = KX_LagWiden(p->UHeld, (int)FracPart);
  int i;
  for (i = 0; i + 1 < n; ++i) zn[i] = p->Z[i + 1];
  for (i = 0; i < n; ++i) last = KX_LagHold(last + KX_GuardTimes(p->A[i], p->Z[i]));
  if (n >= 1) zn[n - 1] = last;
}
/*END*/

/*z-Transfer calculation (balanced, fixed point)*/
#INSERTBLOCK /*Fixed-point guard bits*/
/* z(k+1) = A z(k) + B u in the balanced full layout, the states with the lag form's guard bits
   (B u exact before it is rounded to them). */
MEM_ATTRIBUTE void KX_zNext(ZTRANSFCTStruct *p, long long *zn)
{
  const int n = p->n;
  int i, j;
  for (i = 0; i < n; ++i)
  {
    long long sum = KX_LagWiden((long long)p->B[i] * p->UHeld, 2 * (int)FracPart);
    for (j = 0; j < n; ++j) sum = KX_LagHold(sum + KX_GuardTimes(p->A[i * n + j], p->Z[j]));
    zn[i] = sum;
  }
}
/*END*/

/*z-Transfer function (fixed point)*/
#include <stdlib.h>
#INSERTBLOCK /*Time ratio*/
#INSERTBLOCK /*Fixed-point guard bits*/
/* The sample period in whole steps (KX_SampleSteps: the first step whose summed time reaches
   it); T counts them, Tau the steps since the last sample. The states Z carry the lag form's
   guard bits (X holds them in the format); the output is rounded to the format once. */
static SVartyp KX_zOutput(const ZTRANSFCTStruct *p, const long long *z, SVartyp now)
{
  long long y = KX_LagWiden((long long)p->d * now, 2 * (int)FracPart);
  int i;
  for (i = 0; i < p->n; ++i) y = KX_LagHold(y + KX_GuardTimes(p->CT[i], z[i]));
  return KX_LagNarrow(y);
}

MEM_ATTRIBUTE SVartyp zTransferfct_init(ZTRANSFCTStruct *p, SVartyp *u)
{
  int i;
  p->Tau = 0;
  p->T = KX_SampleSteps(p->SampleTime);
  p->UHeld = 0;
  for (i = 0; i < p->n && i < MAX_DYNAMIC_ORDER; ++i) p->Z[i] = KX_LagWiden(p->X[i], (int)FracPart);
  return p->y = KX_zOutput(p, p->Z, KX_InputPair(u, p->HasDelay)[0]);
}

MEM_ATTRIBUTE SVartyp zTransferfct_fct(ZTRANSFCTStruct *p, SVartyp *u)
{
  const SVartyp *pair = KX_InputPair(u, p->HasDelay);
  const SVartyp latched = pair[1], now = pair[0];
  long long zn[MAX_DYNAMIC_ORDER];
  int i;
  if (p->Tau == 0) p->UHeld = latched;
  p->Tau = p->Tau + 1;
  if (p->Tau < p->T) return p->y;
  KX_zNext(p, zn);
  p->y = KX_zOutput(p, zn, now);
  for (i = 0; i < p->n; ++i) p->Z[i] = zn[i], p->X[i] = KX_LagNarrow(zn[i]);
  p->Tau = 0;
  return p->y;
}

MEM_ATTRIBUTE void zTransferfct_free(ZTRANSFCTStruct *p)
{
  free(p->A), free(p->CT), free(p->B), free(p->X);
  p->A = p->CT = p->B = p->X = 0;
}
/*END*/
