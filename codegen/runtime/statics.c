/* Library blocks of the static nonlinear blocks (floating point), each the simulator's
   operations in the simulator's order. */

/*Limiter*/
MEM_ATTRIBUTE SVartyp Limiter(LIMITERStruct *p, SVartyp x)
{
  const SVartyp y = x < p->YMIN ? p->YMIN : x;
  return p->YMAX < y ? p->YMAX : y;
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
/*END*/

/*Three-position-element*/
MEM_ATTRIBUTE SVartyp ThreePosElement(THREEPOSELEMENTStruct *p, SVartyp x)
{
  return x < p->XMIN ? p->YMIN : (x <= p->XMAX ? p->YMID : p->YMAX);
}
/*END*/

/*Linear scale*/
MEM_ATTRIBUTE SVartyp linear_scale_fct(LINEARSCALEStruct *p, SVartyp x) { return p->slope * x + p->offset; }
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
