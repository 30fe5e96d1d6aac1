/* Library blocks of the controlling elements. The input comes by address (its present value). */

/*controlling element limits*/
static SVartyp KX_Limit(SVartyp y, SVartyp lo, SVartyp hi)
{
  if (y < lo) y = lo;
  if (y > hi) y = hi;
  return y;
}
/*END*/

/*controlling element I*/
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*controlling element limits*/
MEM_ATTRIBUTE SVartyp ctrlele1_init(CTRLELE1Struct *p, SVartyp *u)
{
  return p->yPrev = KX_Limit(p->InitValue ? p->Y1 : *u, p->YMIN, p->YMAX);
}
/* Follows the input at most with the rates VNEG and VPOS. */
MEM_ATTRIBUTE SVartyp ctrlele1_fct(CTRLELE1Struct *p, SVartyp *u)
{
  const SVartyp h = KX_StepWidth(), x = *u, rate = (x - p->yPrev) / h;
  SVartyp y;
  if (rate > p->VPOS)
    y = p->yPrev + p->VPOS * h;
  else if (rate < p->VNEG)
    y = p->yPrev + p->VNEG * h;
  else
    y = x;
  return p->yPrev = KX_Limit(y, p->YMIN, p->YMAX);
}
/*END*/

/*controlling element II*/
#INSERTBLOCK /*Step width*/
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
  const SVartyp h = KX_StepWidth(), x = *u;
  SVartyp y = p->yPrev;
  if (x < -p->DX)
    y = p->yPrev + p->VNEG * h;
  else if (x > p->DX)
    y = p->yPrev + p->VPOS * h;
  return p->yPrev = KX_Limit(y, p->YMIN, p->YMAX);
}
/*END*/
