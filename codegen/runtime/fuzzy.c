/* Library block of the fuzzy controller: fuzzification, rule firing and defuzzification as the
   simulator's block does them. In fixed point the controller converts its inputs and tables to
   reals (value / One) and its outputs back (rounded to the nearest), computing in double. */

/*fuzzy controller*/
#include <tgmath.h>
#include <stdlib.h>
#ifdef FLOATINGPOINT
typedef SVartyp KX_FcReal;
#localdefine KX_FC_REAL(v) (v)
#localdefine KX_FC_SIGNAL(v) (v)
#else
typedef double KX_FcReal;
#localdefine KX_FC_REAL(v) ((KX_FcReal)(v) / (KX_FcReal)One)
#localdefine KX_FC_SIGNAL(v) ((SVartyp)lrint((v) * (KX_FcReal)One))
#endif

/* The points of a set as left foot a, left top b, right top c, right foot d and height h. */
typedef struct { KX_FcReal a, b, c, d, h; int n; } KX_FcShape;

static KX_FcShape KX_FcShapeOf(const TFCSetStruct *s)
{
  KX_FcShape f;
  const int last = s->n - 1;
  f.n = s->n;
  f.a = KX_FC_REAL(s->p[0].x);
  f.h = KX_FC_REAL(s->p[s->n > 1 ? 1 : 0].y);
  f.b = KX_FC_REAL(s->p[s->n > 1 ? 1 : 0].x);
  f.c = KX_FC_REAL(s->p[s->n > 3 ? 2 : (s->n > 1 ? 1 : 0)].x);
  f.d = KX_FC_REAL(s->p[last].x);
  return f;
}

static KX_FcReal KX_FcGuard(KX_FcReal w) { return w > (KX_FcReal)1e-20 ? w : (KX_FcReal)1e-20; }

/* Membership of x: 0 outside the feet, a singleton only at its position; the guard keeps a
   vertical edge from dividing by zero. */
static KX_FcReal KX_FcMembership(const KX_FcShape *f, KX_FcReal x)
{
  if (f->n == 1) return x == f->a ? f->h : 0;
  if (x < f->a || x > f->d) return 0;
  if (x < f->b) return (x - f->a) / KX_FcGuard(f->b - f->a) * f->h;
  if (f->n == 3)
  {
    if (x == f->b) return f->h;
    return (f->d - x) / KX_FcGuard(f->d - f->b) * f->h;
  }
  if (x <= f->c) return f->h;
  return (f->d - x) / KX_FcGuard(f->d - f->c) * f->h;
}

/* The point a set stands for: the middle of a trapezoid's top, a triangle's peak, a singleton's
   position. */
static KX_FcReal KX_FcPoint(const KX_FcShape *f)
{
  if (f->n == 4) return (f->b + f->c) / 2;
  if (f->n == 3) return f->b;
  return f->a;
}

static KX_FcReal KX_FcImplied(int inf, KX_FcReal m, KX_FcReal degree)
{
  return inf == 0 ? (m < degree ? m : degree) : m * degree;
}

/* Centroid over `steps` samples between the outer feet of the fired sets; with `mirrored` the
   first and last set also count mirrored outward about their outer foot. 0 when nothing weighs. */
static int KX_FcCentroid(const TFCStruct *p, const TFCLingVarOutStruct *v, const KX_FcReal *d, int mirrored,
                         KX_FcReal *out)
{
  KX_FcReal lo = 0, hi = 0, step, xw = 0, w = 0;
  const int samples = (int)lrint(KX_FC_REAL(p->steps));
  int first = 1, i, k;
  for (k = 0; k < v->n; ++k)
  {
    KX_FcShape f;
    if (!(d[k] > 0)) continue;
    f = KX_FcShapeOf(&v->s[k]);
    if (first || f.a < lo) lo = f.a;
    if (first || f.d > hi) hi = f.d;
    first = 0;
  }
  step = (hi - lo) / (samples - 1);
  for (i = 0; i < samples; ++i)
  {
    const KX_FcReal x = lo + i * step;
    KX_FcReal agg = 0;
    for (k = 0; k < v->n; ++k)
    {
      KX_FcShape f;
      KX_FcReal m;
      if (!(d[k] > 0)) continue;
      f = KX_FcShapeOf(&v->s[k]);
      m = KX_FcMembership(&f, x);
      if (m > 0)
      {
        const KX_FcReal y = KX_FcImplied(p->inf, m, d[k]);
        if (y > agg) agg = y;
      }
    }
    xw += x * agg;
    w += agg;
  }
  for (k = 0; mirrored && k < 2 && v->n >= 1; ++k)
  {
    const int j = k == 0 ? 0 : v->n - 1, left = k == 0;
    const KX_FcShape f = KX_FcShapeOf(&v->s[j]);
    const KX_FcReal e = (f.d - f.a) / 30;
    if (!(d[j] > 0) || f.n == 1) continue;
    for (i = 0; i <= 30; ++i)
    {
      const KX_FcReal m = KX_FcMembership(&f, left ? f.a + i * e : f.d - i * e);
      const KX_FcReal y = KX_FcImplied(p->inf, m, d[j]);
      const KX_FcReal x = left ? f.a - i * e : f.d + i * e;
      xw += y * (e / step) * x;
      w += y * (e / step);
    }
  }
  if (!(w > 0)) return 0;
  *out = xw / w;
  return isfinite(*out);
}

/* The set with the largest degree: the first of equal maxima, or the last. */
static int KX_FcTop(const TFCLingVarOutStruct *v, const KX_FcReal *d, int last)
{
  int best = -1, k;
  for (k = 0; k < v->n; ++k)
    if (best < 0 || d[k] > d[best] || (last && d[k] == d[best])) best = k;
  return best;
}

/* The crisp value of output variable v from its set degrees; 0 when the method has nothing to
   average. */
static int KX_FcDefuzzify(const TFCStruct *p, const TFCLingVarOutStruct *v, const KX_FcReal *d, int method,
                          KX_FcReal *out)
{
  int k;
  if (method == 0 || method == 1) return KX_FcCentroid(p, v, d, method == 1, out);
  if (method == 2)
  {
    KX_FcReal xw = 0, w = 0;
    for (k = 0; k < v->n; ++k)
    {
      const KX_FcShape f = KX_FcShapeOf(&v->s[k]);
      xw += KX_FcPoint(&f) * d[k];
      w += d[k];
    }
    if (!(w > 0)) return 0;
    *out = xw / w;
    return 1;
  }
  k = KX_FcTop(v, d, method == 4);
  if (k < 0) return 0;
  {
    const KX_FcShape f = KX_FcShapeOf(&v->s[k]);
    const KX_FcReal y = d[k];
    if (method == 3 || method == 4) *out = KX_FcPoint(&f);
    else if (f.n == 1) *out = f.a;
    else if (method == 5) *out = y * (f.b - f.a) / f.h + f.a;
    else *out = f.d - y * (f.d - (f.n == 4 ? f.c : f.b)) / f.h;
  }
  return 1;
}

/* Firing degree of rule r: the minimum over its input terms (a negated term counts 1 - m),
   times the rule's weight. */
static KX_FcReal KX_FcFiring(const TFCStruct *p, int r, const SVartyp *e)
{
  KX_FcReal f = 1;
  int i;
  for (i = 0; i < p->nI; ++i)
  {
    const int t = p->pre[r * p->nI + i];
    KX_FcShape s;
    KX_FcReal m;
    if (t == 0) continue;
    s = KX_FcShapeOf(&p->iL[i].s[abs(t) - 1]);
    m = KX_FcMembership(&s, KX_FC_REAL(e[i]));
    if (t < 0) m = 1 - m;
    if (m < f) f = m;
  }
  return f * KX_FC_REAL(p->w[r]);
}

/* e: the inputs, a: the outputs. A method 0 or 1 on a variable with a singleton set takes the
   weighted mean; when no rule fires an output keeps its previous value or takes its default. */
MEM_ATTRIBUTE void FC_fct(TFCStruct *p, SVartyp *e, SVartyp *a)
{
  KX_FcReal firing[FC_MAX_RULES];
  int o, r, k;
  for (r = 0; r < p->nR && r < FC_MAX_RULES; ++r) firing[r] = KX_FcFiring(p, r, e);
  for (o = 0; o < p->nO && o < FC_MAX_OUTPUTS; ++o)
  {
    const TFCLingVarOutStruct *v = &p->oL[o];
    KX_FcReal d[FC_MAX_SETS] = {0}, y = 0;
    int fired = 0, method = p->defuzzy;
    for (r = 0; r < p->nR && r < FC_MAX_RULES; ++r)
    {
      const int t = abs(p->con[r * p->nO + o]);
      if (t == 0 || t > v->n || t > FC_MAX_SETS) continue;
      if (firing[r] > d[t - 1]) d[t - 1] = firing[r];
    }
    for (k = 0; k < v->n && k < FC_MAX_SETS; ++k) fired = fired || d[k] > 0;
    if (method <= 1)
      for (k = 0; k < v->n; ++k)
        if (v->s[k].n == 1) method = 2;
    if (fired && method <= 6 && KX_FcDefuzzify(p, v, d, method, &y)) p->held[o] = KX_FC_SIGNAL(y);
    else if (!(fired && method > 6) && p->OnNoHitChooseDefault) p->held[o] = v->defaultvalue;
    a[o] = p->held[o];
  }
}

/* Frees what the initialising function allocated (nothing for constant tables) and starts the
   held outputs again from 0. */
MEM_ATTRIBUTE void FC_free(TFCStruct *p)
{
  int i, j;
#ifndef USES_CONST_PARAMS
  for (i = 0; p->iL != 0 && i < p->nI; ++i)
  {
    for (j = 0; p->iL[i].s != 0 && j < p->iL[i].n; ++j) free(p->iL[i].s[j].p);
    free(p->iL[i].s);
  }
  for (i = 0; p->oL != 0 && i < p->nO; ++i)
  {
    for (j = 0; p->oL[i].s != 0 && j < p->oL[i].n; ++j) free(p->oL[i].s[j].p);
    free(p->oL[i].s);
  }
  free(p->iL), free(p->oL), free(p->pre), free(p->con), free(p->w);
#endif
  (void)i, (void)j;
  p->iL = 0, p->oL = 0, p->pre = 0, p->con = 0, p->w = 0;
  for (i = 0; i < FC_MAX_OUTPUTS; ++i) p->held[i] = 0;
}
/*END*/
