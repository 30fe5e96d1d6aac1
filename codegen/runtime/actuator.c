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
/* Fixed point: the move of one step at the rate v, v h = DIV(v, INVDELTAT). */
static SVartyp KX_RateStep(SVartyp v) { return DIV(v, INVDELTAT); }
#endif
/*END*/

/*controlling element I*/
#ifdef FLOATINGPOINT
#INSERTBLOCK /*Step width*/
#endif
#INSERTBLOCK /*controlling element limits*/
MEM_ATTRIBUTE SVartyp ctrlele1_init(CTRLELE1Struct *p, SVartyp *u)
{
  return p->yPrev = KX_Limit(p->InitValue ? p->Y1 : *u, p->YMIN, p->YMAX);
}
/* Follows the input at most with the rates VNEG and VPOS; fixed point compares the change
   x - yPrev with the moves of one step. */
MEM_ATTRIBUTE SVartyp ctrlele1_fct(CTRLELE1Struct *p, SVartyp *u)
{
#ifndef FLOATINGPOINT
  const SVartyp up = KX_RateStep(p->VPOS), down = KX_RateStep(p->VNEG), x = *u;
  const long long change = (long long)x - (long long)p->yPrev;
  SVartyp y = x;
  if (change > up)
    y = RANGE(p->yPrev + up);
  else if (change < down)
    y = RANGE(p->yPrev + down);
  return p->yPrev = KX_Limit(y, p->YMIN, p->YMAX);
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
  return p->yPrev = KX_Limit(v, p->YMIN, p->YMAX);
}
/* Moves with the constant rate VNEG below -DX, VPOS above DX, holds in between. */
MEM_ATTRIBUTE SVartyp ctrlele2_fct(CTRLELE2Struct *p, SVartyp *u)
{
  const SVartyp x = *u;
  SVartyp y = p->yPrev;
#ifndef FLOATINGPOINT
  if (x < -p->DX)
    y = RANGE(p->yPrev + KX_RateStep(p->VNEG));
  else if (x > p->DX)
    y = RANGE(p->yPrev + KX_RateStep(p->VPOS));
#else
  const SVartyp h = KX_StepWidth();
  if (x < -p->DX)
    y = p->yPrev + p->VNEG * h;
  else if (x > p->DX)
    y = p->yPrev + p->VPOS * h;
#endif
  return p->yPrev = KX_Limit(y, p->YMIN, p->YMAX);
}
/*END*/
