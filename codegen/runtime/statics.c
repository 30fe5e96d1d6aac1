/* Library blocks of the static nonlinear blocks (floating point), each the simulator's
   operations in the simulator's order. */

/*Limiter*/
MEM_ATTRIBUTE SVartyp Limiter(LIMITERStruct *p, SVartyp x)
{
  const SVartyp y = x < p->YMIN ? p->YMIN : x;
  return p->YMAX < y ? p->YMAX : y;
}
#INSERTBLOCK /*No exported parameters*/
MEM_ATTRIBUTE int Limiter_SetParam(void *v, int number, double value) { return KX_NoParamSet(v, number, value); }
MEM_ATTRIBUTE int Limiter_GetParam(void *v, int number, double *value) { return KX_NoParamGet(v, number, value); }
/*END*/

/*No exported parameters*/
/* The block exports no parameter: every number is refused. */
static int KX_NoParamSet(void *v, int number, double value)
{
  (void)v, (void)number, (void)value;
  return 1;
}
static int KX_NoParamGet(void *v, int number, double *value)
{
  (void)v, (void)number, (void)value;
  return 1;
}
/*END*/

/*Preload*/
/* K x plus the offset of the input's sign; an input of 0 takes the negative offset. */
MEM_ATTRIBUTE SVartyp Preload(PRELOADStruct *p, SVartyp x) { return p->K * x + (x > 0 ? p->YP : p->YN); }
/*END*/

/*Dead zone*/
/* Inner slope KI between XMIN and XMAX, outer slope KA outside, continuous at the edges
   (YN = (KI - KA) XMIN, YP = (KI - KA) XMAX). */
MEM_ATTRIBUTE SVartyp DeadZone(DEADZONEStruct *p, SVartyp x)
{
  if (x < p->XMIN) return p->KA * x + p->YN;
  if (x <= p->XMAX) return p->KI * x;
  return p->KA * x + p->YP;
}
/*END*/

/*Two-position-element*/
MEM_ATTRIBUTE SVartyp TwoPosElement(TWOPOSELEMENTStruct *p, SVartyp x) { return x >= 0 ? p->YMAX : p->YMIN; }
#INSERTBLOCK /*No exported parameters*/
MEM_ATTRIBUTE int TwoPosElement_SetParam(void *v, int number, double value) { return KX_NoParamSet(v, number, value); }
MEM_ATTRIBUTE int TwoPosElement_GetParam(void *v, int number, double *value) { return KX_NoParamGet(v, number, value); }
/*END*/

/*Three-position-element*/
MEM_ATTRIBUTE SVartyp ThreePosElement(THREEPOSELEMENTStruct *p, SVartyp x)
{
  return x < p->XMIN ? p->YMIN : (x <= p->XMAX ? p->YMID : p->YMAX);
}
/*END*/

/*Linear scale*/
MEM_ATTRIBUTE SVartyp linear_scale_fct(LINEARSCALEStruct *p, SVartyp x) { return p->slope * x + p->offset; }
/* 1 the slope a, 2 the offset b. */
MEM_ATTRIBUTE int linear_scale_SetParam(void *v, int number, double value)
{
  LINEARSCALEStruct *p = (LINEARSCALEStruct *)v;
  if (number == 1) p->slope = (SVartyp)value;
  else if (number == 2) p->offset = (SVartyp)value;
  else return 1;
  return 0;
}
MEM_ATTRIBUTE int linear_scale_GetParam(void *v, int number, double *value)
{
  const LINEARSCALEStruct *p = (const LINEARSCALEStruct *)v;
  if (number < 1 || number > 2) return 1;
  *value = (double)(number == 1 ? p->slope : p->offset);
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
  b = p->yPrev / p->K;
  if (x > b + p->H_DIV_2)
    y = (x - p->H_DIV_2) * p->K;
  else if (x >= b - p->H_DIV_2)
    y = p->yPrev;
  else
    y = (x + p->H_DIV_2) * p->K;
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
  if (p->mode == 0) return (P[k].y - P[k - 1].y) / (P[k].x - P[k - 1].x);
  if (p->interpolate) return (x - P[k - 1].x) / (P[k].x - P[k - 1].x) * (P[k].y - P[k - 1].y) + P[k - 1].y;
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
static int KX_MapIndex(SVartyp q, int last)
{
  long long i;
  if (!(q < (SVartyp)2.0e9)) return last;
  if (q < 0) return 1;
  i = (long long)q + 1;
  return i > last ? last : (int)i;
}
/* Bilinear interpolation (or the grid value of the cell) and the outside flag: HIGHLEVEL when
   the point lies beyond the grid. */
MEM_ATTRIBUTE void Field_fct(FIELDStruct *p, SVartyp x, SVartyp y, SVartyp *value, SVartyp *outside)
{
  const int ny = p->ny;
  const SVartyp *z = p->z;
  SVartyp v;
  if (p->interpolate != 1)
    v = z[(KX_MapIndex((x - p->xMin) / p->dx, p->nx) - 1) * ny + KX_MapIndex((y - p->yMin) / p->dy, ny) - 1];
  else
  {
    const int i = KX_MapIndex((x - p->xMin) / p->dx, p->nx - 1), j = KX_MapIndex((y - p->yMin) / p->dy, ny - 1);
    const SVartyp x1 = p->xMin + (i - 1) * p->dx, y1 = p->yMin + (j - 1) * p->dy;
    const SVartyp *r = z + (i - 1) * ny, *s = z + i * ny;
    const SVartyp za = r[j - 1] + (x - x1) * (s[j - 1] - r[j - 1]) / p->dx;
    const SVartyp zb = r[j] + (x - x1) * (s[j] - r[j]) / p->dx;
    v = za + (y - y1) * (zb - za) / p->dy;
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
#include <tgmath.h>
static SVartyp KX_WholePart(SVartyp q, int rounded) { return rounded == 1 ? nearbyint(q) : trunc(q); }
/* A resolution or range that gives no step keeps the last output (the simulator stops there). */
MEM_ATTRIBUTE SVartyp Quantizer_fct(QUANTIZERStruct *p, SVartyp x)
{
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
}
/*END*/
