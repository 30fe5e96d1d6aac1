/* Structures of the function blocks with state in generated controller code. The functions
   live in the library blocks of function.c. */
#ifndef FUNCTION_H
#define FUNCTION_H

typedef struct { int HIGH; } SWITCHING_FUNCTION1Struct;
typedef struct { int HIGH; } SWITCHING_FUNCTION2Struct;
/* ET: the time since the last sample (fixed point counts the steps in Steps instead); Started
   is 0 until the first call (the init function's), which takes the input without waiting. */
typedef struct { SVartyp ET, T, y; int Started; long long Steps; } SAMPLE_AND_HOLDStruct;
/* C0: the trigger input of the previous step; Y0: the held value. */
typedef struct { SVartyp C0, Y0; } CONDITIONAL_HOLDStruct;
/* n: the number of data inputs after the selector. */
typedef struct { int n; } MULTISWITCH_FUNCTIONStruct;
/* X0: the start value (SignalMax, SignalMin or 0 by the kind); Y: the extreme so far; Started
   is 0 until the first call (the init function's), which starts from X0. */
typedef struct { SVartyp X0, Y; int ResetHigh, Started; } EXTREMWERTStruct;
/* A signed integer of 128 bits in two words, two's complement: Hi the upper word with the sign,
   Lo the lower. The fixed-point statistics sum up to 2^63 samples of a 32-bit signal, or their
   squares (below 2^125), exactly in it: C99 has no integer type that wide. */
typedef struct { unsigned long long Lo; long long Hi; } KXWide;
/* T: the window time; the window holds the last `window` samples (allocated by the init
   function, freed by Statistic_free). Count: the samples taken (in a window: those it holds),
   in 64 bits, so that a controller that runs without end counts as long as it can run. Fixed
   point sums in ISum (units) and ISumSq (units^2). */
typedef struct
{
  SVartyp T, Sum, SumSq, PrevReset, y;
  long long Count;
  int RingIndex, window;
  SVartyp *Samples;
  KXWide ISum, ISumSq;
} STATISTICStruct;

#endif
