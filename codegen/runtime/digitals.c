/* Library blocks of the logic blocks, deciding as the simulator's blocks do. */

/*Logic 1*/
/* mode 0 NOT (high at or below THRESHOLD), 1 TRUE, 2 FALSE; any other mode gives low. */
MEM_ATTRIBUTE SVartyp Logic1_fct(LOGIC1Struct *p, SVartyp x)
{
  int high = 0;
  if (p->mode == 0) high = x <= THRESHOLD;
  else if (p->mode == 1) high = 1;
  return high ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Logic 2*/
/* mode 0 AND, 1 OR, 2 NAND, 3 NOR, 4 equivalence, 5 antivalence. */
MEM_ATTRIBUTE SVartyp Logic2_fct(LOGIC2Struct *p, SVartyp x1, SVartyp x2)
{
  const int a = x1 > THRESHOLD, b = x2 > THRESHOLD;
  int r = 0;
  switch (p->mode)
  {
    case 0: r = a && b; break;
    case 1: r = a || b; break;
    case 2: r = !(a && b); break;
    case 3: r = !(a || b); break;
    case 4: r = a == b; break;
    case 5: r = a != b; break;
    default: break;
  }
  return r ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Logic N*/
#include <stdarg.h>
/* mode 0 AND, 1 OR, 2 NAND, 3 NOR over the n + 1 inputs that follow. */
MEM_ATTRIBUTE SVartyp LogicN_fct(LOGICNStruct *p, ...)
{
  const int conjunction = p->mode == 0 || p->mode == 2;
  int r = conjunction, i;
  va_list ap;
  if (p->mode > 3) return LOWLEVEL;
  va_start(ap, p);
  for (i = 0; i <= p->n; ++i)
  {
    /* A signal passed through "..." arrives promoted: float as double, small integers as int. */
    SVartyp x;
    if ((SVartyp)0.5 != 0)
      x = sizeof(SVartyp) <= sizeof(double) ? (SVartyp)va_arg(ap, double) : (SVartyp)va_arg(ap, long double);
    else
      x = sizeof(SVartyp) <= sizeof(int) ? (SVartyp)va_arg(ap, int) : (SVartyp)va_arg(ap, long);
    if (r == conjunction) r = x > THRESHOLD;
  }
  va_end(ap);
  if (p->mode == 2 || p->mode == 3) r = !r;
  return r ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Comparator*/
/* High when input 1 stands to input 2 as mode says: 0 <, 1 <=, 2 =, 3 >=, 4 >. */
MEM_ATTRIBUTE SVartyp Comparator_fct(COMPARATORStruct *p, SVartyp e1, SVartyp e2)
{
  int r = 0;
  switch (p->mode)
  {
    case 0: r = e1 < e2; break;
    case 1: r = e1 <= e2; break;
    case 2: r = e1 == e2; break;
    case 3: r = e1 >= e2; break;
    case 4: r = e1 > e2; break;
    default: break;
  }
  return r ? HIGHLEVEL : LOWLEVEL;
}
/*END*/
