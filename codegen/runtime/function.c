/* Library blocks of the function blocks. */

/*switching function 1*/
/* Passes x while the control input's level (at or above THRESHOLD is high) is the one HIGH
   names, else 0. */
MEM_ATTRIBUTE SVartyp switching_function1(SWITCHING_FUNCTION1Struct *p, SVartyp x, SVartyp s)
{
  return p->HIGH == (s >= THRESHOLD) ? x : 0;
}
/*END*/

/*switching function 2*/
/* Input 1 while the control input's level is the one HIGH names, else input 3. */
MEM_ATTRIBUTE SVartyp switching_function2(SWITCHING_FUNCTION2Struct *p, SVartyp x1, SVartyp s, SVartyp x3)
{
  return p->HIGH == (s >= THRESHOLD) ? x1 : x3;
}
/*END*/

/*sample and hold*/
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
/* Takes the input every T (within a millionth of a step) and holds it in between. */
MEM_ATTRIBUTE SVartyp sample_and_hold(SAMPLE_AND_HOLDStruct *p, SVartyp x)
{
  const SVartyp h = KX_StepWidth(), tolerance = fmax((SVartyp)1e-15, (SVartyp)1e-6 * fabs(h));
  if (!p->Started)
  {
    p->Started = 1;
    p->ET = 0;
    return p->y = x;
  }
  p->ET = p->ET + h;
  if (p->ET > p->T || fabs(p->ET - p->T) < tolerance)
  {
    p->y = x;
    p->ET = 0;
  }
  return p->y;
}
/*END*/

/*conditional hold*/
/* Takes x when the trigger input rises above THRESHOLD; the initialising function stores the
   trigger's first value in C0 and starts from 0. */
MEM_ATTRIBUTE SVartyp conditional_hold(CONDITIONAL_HOLDStruct *p, SVartyp x, SVartyp c)
{
  if (c > THRESHOLD && !(p->C0 > THRESHOLD)) p->Y0 = x;
  p->C0 = c;
  return p->Y0;
}
/*END*/

/*multi switch-function*/
#include <tgmath.h>
#INSERTBLOCK /*Variadic signal*/
/* The data input the selector s names (rounded, halves to even); data input 1 when s names
   none of the n inputs or lies beyond the 32-bit range. */
MEM_ATTRIBUTE SVartyp multi_switch_fct(MULTISWITCH_FUNCTIONStruct *p, SVartyp s, ...)
{
#ifdef FLOATINGPOINT
  const SVartyp selector = s;
#else
  const double selector = (double)s / (double)One;
#endif
  const long k = fabs(selector) < 2147483647.0 ? lrint(selector) : 0;
  SVartyp y = 0;
  va_list ap;
  int i;
  va_start(ap, s);
  for (i = 1; i <= p->n; ++i)
  {
    const SVartyp x = KX_VaSignal(&ap);
    if (i == 1 || i == k) y = x;
  }
  va_end(ap);
  return y;
}
/*END*/

/*X^Y (floatingpoint)*/
#include <tgmath.h>
/* x^y as exp(y ln x); 0^y is 1 for y = 0, else 0; a negative base takes the sign of the
   nearest whole exponent (halves to even). */
MEM_ATTRIBUTE SVartyp x_Pow_y(SVartyp x, SVartyp y)
{
  SVartyp magnitude, nearest;
  if (x > 0) return exp(y * log(x));
  if (x == 0) return y == 0 ? 1 : 0;
  magnitude = exp(y * log(-x));
  nearest = nearbyint(y);
  return fmod(nearest, (SVartyp)2) != 0 ? -magnitude : magnitude;
}
/*END*/

/*X^(1/Y) (floatingpoint)*/
#INSERTBLOCK /*X^Y (floatingpoint)*/
/* The y-th root of x; where it cannot be formed (y = 0, out of range) +-1e20 by the sign of x. */
MEM_ATTRIBUTE SVartyp yndSqroot(SVartyp x, SVartyp y)
{
  const SVartyp p = y != 0 ? x_Pow_y(x, 1 / y) : 0;
  if (y != 0 && isfinite(p)) return p;
  return x > 0 ? (SVartyp)1e20 : (SVartyp)-1e20;
}
/*END*/
