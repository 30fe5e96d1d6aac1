/* Library blocks the display, file-output and operator blocks share in every number format:
   the real value of a signal and the time of a sample. A fixed-point signal is the integer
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
