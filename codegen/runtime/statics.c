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
