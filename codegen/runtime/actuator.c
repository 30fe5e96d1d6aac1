/* Library blocks of the controlling elements, in floating and fixed point. The input comes by
   address (its present value). */

/*controlling element limits*/
static SVartyp KX_Limit(SVartyp y, SVartyp lo, SVartyp hi)
{
  if (y < lo) y = lo;
  if (y > hi) y = hi;
  return y;
}
#ifndef FLOATINGPOINT
#INSERTBLOCK /*Fixed-point guard bits*/
/* Fixed point: the move of one step at the rate v, v h = v / INVDELTAT with the lag form's guard
   bits, rounded to the nearest: at the steps users take it lies below the format's quantum (a
   rate of 1 at h = 10 ms is 0.01, less than a unit of 10.6), where the element would never move.
   The output z carries the same bits and is rounded to the format once. */
MEM_ATTRIBUTE long long KX_RateStep(SVartyp v)
{
  if (INVDELTAT <= 0) return v < 0 ? -KX_LagLimit() : KX_LagLimit();
  return KX_WideOver(v, KX_LagBits(), INVDELTAT, KX_LagLimit());
}
/* z held within the limits, and the output: z rounded to the format. */
MEM_ATTRIBUTE SVartyp KX_RateLimit(long long *z, SVartyp lo, SVartyp hi)
{
  const long long l = KX_LagWiden(lo, (int)FracPart), u = KX_LagWiden(hi, (int)FracPart);
  if (*z < l) *z = l;
  if (*z > u) *z = u;
  return KX_LagNarrow(*z);
}
#endif
/*END*/

/*controlling element I*/
#ifdef FLOATINGPOINT
#INSERTBLOCK /*Step width*/
#endif
#INSERTBLOCK /*controlling element limits*/
MEM_ATTRIBUTE SVartyp ctrlele1_init(CTRLELE1Struct *p, SVartyp *u)
{
  p->yPrev = KX_Limit(p->InitValue ? p->Y1 : *u, p->YMIN, p->YMAX);
#ifndef FLOATINGPOINT
  p->z = KX_LagWiden(p->yPrev, (int)FracPart);
#endif
  return p->yPrev;
}
/* Follows the input at most with the rates VNEG and VPOS; fixed point compares the change
   x - z with the moves of one step, both with the guard bits. */
MEM_ATTRIBUTE SVartyp ctrlele1_fct(CTRLELE1Struct *p, SVartyp *u)
{
#ifndef FLOATINGPOINT
  const long long up = KX_RateStep(p->VPOS), down = KX_RateStep(p->VNEG), x = KX_LagWiden(*u, (int)FracPart);
  const long long change = x - p->z;
  if (change > up)
    p->z = KX_LagHold(p->z + up);
  else if (change < down)
    p->z = KX_LagHold(p->z + down);
  else
    p->z = x;
  return p->yPrev = KX_RateLimit(&p->z, p->YMIN, p->YMAX);
#else
  const SVartyp h = KX_StepWidth(), x = *u, rate = (x - p->yPrev) / h;
  SVartyp y;
  if (rate > p->VPOS)
    y = p->yPrev + p->VPOS * h;
  else if (rate < p->VNEG)
    y = p->yPrev + p->VNEG * h;
  else
    y = x;
  return p->yPrev = KX_Limit(y, p->YMIN, p->YMAX);
#endif
}
/*END*/

/*controlling element II*/
#ifdef FLOATINGPOINT
#INSERTBLOCK /*Step width*/
#endif
#INSERTBLOCK /*controlling element limits*/
/* An input value taken as start inside the dead zone starts at 0. */
MEM_ATTRIBUTE SVartyp ctrlele2_init(CTRLELE2Struct *p, SVartyp *u)
{
  SVartyp v = p->InitValue ? p->Y1 : *u;
  if (!p->InitValue && -p->DX < v && v < p->DX) v = 0;
  p->yPrev = KX_Limit(v, p->YMIN, p->YMAX);
#ifndef FLOATINGPOINT
  p->z = KX_LagWiden(p->yPrev, (int)FracPart);
#endif
  return p->yPrev;
}
/* Moves with the constant rate VNEG below -DX, VPOS above DX, holds in between. */
MEM_ATTRIBUTE SVartyp ctrlele2_fct(CTRLELE2Struct *p, SVartyp *u)
{
  const SVartyp x = *u;
#ifndef FLOATINGPOINT
  if (x < -p->DX)
    p->z = KX_LagHold(p->z + KX_RateStep(p->VNEG));
  else if (x > p->DX)
    p->z = KX_LagHold(p->z + KX_RateStep(p->VPOS));
  return p->yPrev = KX_RateLimit(&p->z, p->YMIN, p->YMAX);
#else
  SVartyp y = p->yPrev;
  const SVartyp h = KX_StepWidth();
  if (x < -p->DX)
    y = p->yPrev + p->VNEG * h;
  else if (x > p->DX)
    y = p->yPrev + p->VPOS * h;
  return p->yPrev = KX_Limit(y, p->YMIN, p->YMAX);
#endif
}
/*END*/
