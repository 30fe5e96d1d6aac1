/* Structures of the signal sources in generated controller code (floating point). The
   functions live in the library blocks of inputs.c. A source's sample k is its value at the
   time k h, h = 1/INVDELTAT; Counter counts the calls (the init function's call is sample 0). */
#ifndef INPUTS_H
#define INPUTS_H

typedef struct { SVartyp c; } CONSTANTStruct;
typedef struct { int Counter, mode; SVartyp SimT; } SIMTIMEStruct;
typedef struct
{
  int ZeroStart;
  SVartyp Amplitude, Offset, DelayTime, AngularFrequency, Counter, Phase;
} SINUSGENERATORStruct;
typedef struct
{
  int ZeroStart;
  SVartyp Amplitude, Offset, DelayTime, Counter, TWidth, TPeriod, TRise, TFall;
} PULSEGENERATORStruct;

typedef struct { SVartyp W, AM, OFFSET; int LINEAR; SVartyp phi; } VCOStruct;
typedef struct { SVartyp A, TH, TV, Counter; } DRIVINGCURVEStruct;
typedef struct
{
  int ZeroStart;
  SVartyp Amplitude, Offset, DelayTime, Counter;
} NOISEGENERATORStruct;
typedef struct { int ZeroStart; SVartyp Counter; } GENERATORFCTStruct;

#endif
