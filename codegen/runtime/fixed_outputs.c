/* Library blocks the display, file-output, operator and communication blocks share in every
   number format: the real value of a signal, the signal of a real and the time of a sample. A fixed-point signal is the integer
   v * 2^FracPart, so its value is exact as a long double; INVDELTAT is 1/h in the signal
   format, so h = One / INVDELTAT. Floating point keeps its own arithmetic for both. */

/*output values*/
#ifdef FLOATINGPOINT
#LOCALDEFINE KX_REAL(x) ((long double)(x))
#LOCALDEFINE KX_SAMPLE_TIME(k) ((long double)((SVartyp)(k) * (One / INVDELTAT)))
#LOCALDEFINE KX_STEP_TIME ((long double)(One / INVDELTAT))
#else
#LOCALDEFINE KX_REAL(x) ((long double)(x) / (long double)One)
#LOCALDEFINE KX_SAMPLE_TIME(k) ((long double)(k) * (long double)One / (long double)INVDELTAT)
#LOCALDEFINE KX_STEP_TIME ((long double)One / (long double)INVDELTAT)
#endif
/*END*/

/*signal and real*/
#include <math.h>
/* The signal of a real and back (fixed point: scaled by One, rounded to the nearest with halves
   away from zero and held in the signal range, so a large value cannot wrap; NaN is 0). */
MEM_ATTRIBUTE long double KX_SignalReal(SVartyp x) { return (long double)x / (long double)One; }
MEM_ATTRIBUTE SVartyp KX_RealSignal(long double v)
{
#ifdef FLOATINGPOINT
  return (SVartyp)v;
#else
  const long double s = v * (long double)One;
  if (s != s) return 0;
  if (s >= (long double)SignalMax) return SignalMax;
  if (s <= (long double)SignalMin) return SignalMin;
  return (SVartyp)llroundl(s);
#endif
}
/*END*/
