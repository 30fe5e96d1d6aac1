/* Library blocks of the static nonlinear blocks, each the simulator's operations in the
   simulator's order. Products and quotients go through the format's MUL and DIV and sums
   through RANGE, so one text serves floating point (where they are the plain operations) and
   fixed point. */

/*Limiter*/
MEM_ATTRIBUTE SVartyp Limiter(LIMITERStruct *p, SVartyp x)
{
  const SVartyp y = x < p->YMIN ? p->YMIN : x;
  return p->YMAX < y ? p->YMAX : y;
}
#INSERTBLOCK /*Band parameters*/
MEM_ATTRIBUTE int Limiter_SetParam(void *v, int number, double value)
{
  return KX_BandSet(&((LIMITERStruct *)v)->YMIN, &((LIMITERStruct *)v)->YMAX, number, value);
}
MEM_ATTRIBUTE int Limiter_GetParam(void *v, int number, double *value)
{
  return KX_BandGet(((LIMITERStruct *)v)->YMIN, ((LIMITERStruct *)v)->YMAX, number, value);
}
/*END*/

/*Band parameters*/
#INSERTBLOCK /*Parameter value*/
/* The limits of a limiter or a two-point element, exported as the block exports them: 1 yMin,
   2 yMax, in real units. */
static int KX_BandSet(SVartyp *yMin, SVartyp *yMax, int number, double value)
{
  if (number < 1 || number > 2) return 1;
  *(number == 1 ? yMin : yMax) = KX_ParamValue(value);
  return 0;
}
static int KX_BandGet(SVartyp yMin, SVartyp yMax, int number, double *value)
{
  if (number < 1 || number > 2) return 1;
  *value = KX_ParamReal(number == 1 ? yMin : yMax);
  return 0;
}
/*END*/

/*Preload*/
/* K x plus the offset of the input's sign; an input of 0 takes the negative offset. */
MEM_ATTRIBUTE SVartyp Preload(PRELOADStruct *p, SVartyp x) { return RANGE(MUL(p->K, x) + (x > 0 ? p->YP : p->YN)); }
/*END*/

/*Dead zone*/
/* Inner slope KI between XMIN and XMAX, outer slope KA outside, continuous at the edges
   (YN = (KI - KA) XMIN, YP = (KI - KA) XMAX). */
MEM_ATTRIBUTE SVartyp DeadZone(DEADZONEStruct *p, SVartyp x)
{
  if (x < p->XMIN) return RANGE(MUL(p->KA, x) + p->YN);
  if (x <= p->XMAX) return MUL(p->KI, x);
  return RANGE(MUL(p->KA, x) + p->YP);
}
/*END*/

/*Two-position-element*/
MEM_ATTRIBUTE SVartyp TwoPosElement(TWOPOSELEMENTStruct *p, SVartyp x) { return x >= 0 ? p->YMAX : p->YMIN; }
#INSERTBLOCK /*Band parameters*/
MEM_ATTRIBUTE int TwoPosElement_SetParam(void *v, int number, double value)
{
  return KX_BandSet(&((TWOPOSELEMENTStruct *)v)->YMIN, &((TWOPOSELEMENTStruct *)v)->YMAX, number, value);
}
MEM_ATTRIBUTE int TwoPosElement_GetParam(void *v, int number, double *value)
{
  return KX_BandGet(((TWOPOSELEMENTStruct *)v)->YMIN, ((TWOPOSELEMENTStruct *)v)->YMAX, number, value);
}
/*END*/

/*Three-position-element*/
MEM_ATTRIBUTE SVartyp ThreePosElement(THREEPOSELEMENTStruct *p, SVartyp x)
{
  return x < p->XMIN ? p->YMIN : (x <= p->XMAX ? p->YMID : p->YMAX);
}
/*END*/

/*Linear scale*/
#INSERTBLOCK /*Parameter value*/
MEM_ATTRIBUTE SVartyp linear_scale_fct(LINEARSCALEStruct *p, SVartyp x) { return RANGE(MUL(p->slope, x) + p->offset); }
/* 1 the slope a, 2 the offset b, in real units. */
MEM_ATTRIBUTE int linear_scale_SetParam(void *v, int number, double value)
{
  LINEARSCALEStruct *p = (LINEARSCALEStruct *)v;
  if (number == 1) p->slope = KX_ParamValue(value);
  else if (number == 2) p->offset = KX_ParamValue(value);
  else return 1;
  return 0;
}
MEM_ATTRIBUTE int linear_scale_GetParam(void *v, int number, double *value)
{
  const LINEARSCALEStruct *p = (const LINEARSCALEStruct *)v;
  if (number < 1 || number > 2) return 1;
  *value = KX_ParamReal(number == 1 ? p->slope : p->offset);
  return 0;
}
/*END*/

/*Hysteresis*/
/* A band of width 2 H_DIV_2 around the previous output over K: inside it the output holds, above
   and below it follows K (x -+ H_DIV_2); limited to [YMIN, YMAX]. */
MEM_ATTRIBUTE SVartyp Hysteresis(HYSTERESISStruct *p, SVartyp x)
{
  SVartyp b, y;
  if (!p->Started) p->yPrev = p->Y0, p->Started = 1;
  b = DIV(p->yPrev, p->K);
  if (x > b + p->H_DIV_2)
    y = MUL(x - p->H_DIV_2, p->K);
  else if (x >= b - p->H_DIV_2)
    y = p->yPrev;
  else
    y = MUL(x + p->H_DIV_2, p->K);
  y = y < p->YMAX ? y : p->YMAX;
  y = p->YMIN < y ? y : p->YMIN;
  return p->yPrev = y;
}
/*END*/

/*Three-position-hysteresis-element*/
/* +YA above XPMAX, -YA below XNMIN, 0 between XNMAX and XPMIN, the previous output in the two
   hysteresis bands. */
MEM_ATTRIBUTE SVartyp ThreePosHyst(THREEPOSHYSTStruct *p, SVartyp x)
{
  SVartyp y;
  if (!p->Started) p->yPrev = p->Y0, p->Started = 1;
  if (x > p->XPMAX)
    y = p->YA;
  else if (x < p->XNMIN)
    y = -p->YA;
  else if (x < p->XNMAX || x > p->XPMIN)
    y = p->yPrev;
  else
    y = 0;
  return p->yPrev = y;
}
/*END*/

/*Characteristic curve*/
#include <stdlib.h>
/* The segment holding x (the first or last beyond the ends): linear inter- and extrapolation,
   the left point's value, or the segment's slope. */
MEM_ATTRIBUTE SVartyp CharacCurve_fct(CHARACCURVEStruct *p, SVartyp x)
{
  const SVartypPoint *P = p->P;
  const int n = p->n;
  int k;
  if (x <= P[0].x) k = 1;
  else if (x >= P[n].x) k = n;
  else
    for (k = 1; x >= P[k].x; ++k) continue;
  if (p->mode == 0) return DIV(P[k].y - P[k - 1].y, P[k].x - P[k - 1].x);
  /* Fixed point forms the segment's fraction first, so no product leaves the signal range
     inside the segment. */
#ifdef FLOATINGPOINT
  if (p->interpolate) return (x - P[k - 1].x) / (P[k].x - P[k - 1].x) * (P[k].y - P[k - 1].y) + P[k - 1].y;
#else
  if (p->interpolate) return RANGE(MUL(DIV(x - P[k - 1].x, P[k].x - P[k - 1].x), P[k].y - P[k - 1].y) + P[k - 1].y);
#endif
  return x <= P[0].x ? P[0].y : (x >= P[n].x ? P[n].y : P[k - 1].y);
}
/* Frees the allocated points (a constant table stays). */
MEM_ATTRIBUTE void CharacCurve_free(CHARACCURVEStruct *p)
{
#ifndef USES_CONST_PARAMS
  free(p->P);
#endif
  p->P = 0;
}
/*END*/

/*Characteristic Field*/
#include <stdlib.h>
/* The 1-based grid index of a quotient: truncated, at least 1, at most last (NaN and huge
   quotients give last). */
#ifdef FLOATINGPOINT
static int KX_MapIndex(SVartyp q, int last)
{
  long long i;
  if (!(q < (SVartyp)2.0e9)) return last;
  if (q < 0) return 1;
  i = (long long)q + 1;
  return i > last ? last : (int)i;
}
#LOCALDEFINE KX_MAP_INDEX(d, step, last) KX_MapIndex((d) / (step), (last))
/* The offset d over the step as the simulator interpolates: (d (b - a)) / step. */
#LOCALDEFINE KX_MAP_PART(d, diff, step) ((d) * (diff) / (step))
#else
/* Fixed point: the index from the exact quotient of the two integers (a zero step: 1 below
   the start, else last), the offset as the format's fraction d / step times the difference. */
static int KX_FixMapIndex(long long d, long long step, int last)
{
  long long i;
  if (step == 0) return d < 0 ? 1 : last;
  if (d != 0 && (d < 0) != (step < 0)) return 1;
  i = d / step + 1;
  return i > last ? last : (int)i;
}
#LOCALDEFINE KX_MAP_INDEX(d, step, last) KX_FixMapIndex((d), (step), (last))
#LOCALDEFINE KX_MAP_PART(d, diff, step) MUL(DIV((d), (step)), (diff))
#endif
/* Bilinear interpolation (or the grid value of the cell) and the outside flag: HIGHLEVEL when
   the point lies beyond the grid. */
MEM_ATTRIBUTE void Field_fct(FIELDStruct *p, SVartyp x, SVartyp y, SVartyp *value, SVartyp *outside)
{
  const int ny = p->ny;
  const SVartyp *z = p->z;
  SVartyp v;
  if (p->interpolate != 1)
    v = z[(KX_MAP_INDEX(x - p->xMin, p->dx, p->nx) - 1) * ny + KX_MAP_INDEX(y - p->yMin, p->dy, ny) - 1];
  else
  {
    const int i = KX_MAP_INDEX(x - p->xMin, p->dx, p->nx - 1), j = KX_MAP_INDEX(y - p->yMin, p->dy, ny - 1);
    const SVartyp x1 = RANGE(p->xMin + (i - 1) * p->dx), y1 = RANGE(p->yMin + (j - 1) * p->dy);
    const SVartyp *r = z + (i - 1) * ny, *s = z + i * ny;
    const SVartyp za = RANGE(r[j - 1] + KX_MAP_PART(x - x1, s[j - 1] - r[j - 1], p->dx));
    const SVartyp zb = RANGE(r[j] + KX_MAP_PART(x - x1, s[j] - r[j], p->dx));
    v = RANGE(za + KX_MAP_PART(y - y1, zb - za, p->dy));
  }
  if (outside != 0)
    *outside = x < p->xMin || x > p->xMax || y < p->yMin || y > p->yMax ? HIGHLEVEL : LOWLEVEL;
  if (value != 0) *value = v;
}
MEM_ATTRIBUTE void Field_free(FIELDStruct *p)
{
#ifndef USES_CONST_PARAMS
  free(p->z);
#endif
  p->z = 0;
}
/*END*/

/*Quantizer*/
#ifdef FLOATINGPOINT
#include <tgmath.h>
static SVartyp KX_WholePart(SVartyp q, int rounded) { return rounded == 1 ? nearbyint(q) : trunc(q); }
#else
/* Fixed point: the whole part of the exact quotient n / d of two integers (d > 0 when rounded:
   halves to the even neighbour), the level count without floating point. */
static long long KX_WholeQuotient(long long n, long long d, int rounded)
{
  long long q = n / d, r = n % d;
  if (rounded == 1)
  {
    const long long ar = r < 0 ? -r : r, ad = d < 0 ? -d : d, s = (r < 0) != (d < 0) ? -1 : 1;
    if (2 * ar > ad || (2 * ar == ad && q % 2 != 0)) q += s;
  }
  return q;
}
/* The converter in fixed point: D = Max - Min > 0 and L = 2^Bits - 1 levels; inside the range
   the level W((x - Min) L / D) (exact, unsigned) and the output Min + level D / L truncated;
   a step below one unit (L > D) passes the input; D < 0 gives Max as the simulator does. */
static SVartyp KX_FixConverter(QUANTIZERStruct *p, SVartyp x)
{
  const long long d = (long long)p->Max - (long long)p->Min;
  unsigned long long levels, n, rest;
  if (d < 0) return p->Max;
  if (x <= p->Min) return p->Min;
  if (x >= p->Max) return p->Max;
  if (p->Bits >= 40 || ((1ULL << p->Bits) - 1) > (unsigned long long)d) return x;
  levels = (1ULL << p->Bits) - 1;
  n = (unsigned long long)((long long)x - (long long)p->Min) * levels;
  rest = n % (unsigned long long)d;
  n /= (unsigned long long)d;
  if (p->TypOfQuantization == 1 && (2 * rest > (unsigned long long)d || (2 * rest == (unsigned long long)d && n % 2 != 0))) ++n;
  return (SVartyp)((long long)p->Min + (long long)(n * (unsigned long long)d / levels));
}
#endif
/* A resolution or range that gives no step keeps the last output (the simulator stops there). */
MEM_ATTRIBUTE SVartyp Quantizer_fct(QUANTIZERStruct *p, SVartyp x)
{
#ifndef FLOATINGPOINT
  if (p->Mode == 0)
  {
    if (p->Res != 0) p->y = RANGE(KX_WholeQuotient(x, p->Res, p->TypOfQuantization) * p->Res);
  }
  else if (p->Mode == 1 && p->Max != p->Min && p->Bits >= 1)
    p->y = KX_FixConverter(p, x);
  return p->y;
#else
  if (p->Mode == 0)
  {
    if (p->Res != 0) p->y = KX_WholePart(x / p->Res, p->TypOfQuantization) * p->Res;
  }
  else if (p->Mode == 1)
  {
    const SVartyp s = (p->Max - p->Min) / (ldexp((SVartyp)1, p->Bits) - 1);
    if (s != 0 && isfinite(s))
    {
      SVartyp y = p->Min + KX_WholePart((x - p->Min) / s, p->TypOfQuantization) * s;
      if (p->Min > y) y = p->Min;
      if (y > p->Max) y = p->Max;
      p->y = y;
    }
  }
  return p->y;
#endif
}
/*END*/
