/* Structures of the signal sources in generated controller code. The functions live in the
   library blocks of inputs.c (fixed point: fixed_inputs.c). A source's sample k is its value at
   the time k h, h = 1/INVDELTAT; Counter counts the calls (the init function's call is sample 0),
   a long long, so that it counts in every format as long as a controller can run (2^31 steps
   are 25 days at 1 ms). */
#ifndef INPUTS_H
#define INPUTS_H

typedef struct { SVartyp c; } CONSTANTStruct;
typedef struct { long long Counter; int mode; SVartyp SimT; } SIMTIMEStruct;
typedef struct
{
  int ZeroStart;
  SVartyp Amplitude, Offset, DelayTime, AngularFrequency;
  long long Counter;
  SVartyp Phase;
} SINUSGENERATORStruct;
typedef struct
{
  int ZeroStart;
  SVartyp Amplitude, Offset, DelayTime;
  long long Counter;
  SVartyp TWidth, TPeriod, TRise, TFall;
} PULSEGENERATORStruct;

/* The oscillator: phi the phase (floating point), Angle the phase with 2 FracPart fraction bits
   (fixed point). */
typedef struct { SVartyp W, AM, OFFSET; int LINEAR; SVartyp phi; long long Angle; } VCOStruct;
typedef struct { SVartyp A, TH, TV; long long Counter; } DRIVINGCURVEStruct;
typedef struct
{
  int ZeroStart;
  SVartyp Amplitude, Offset, DelayTime;
  long long Counter;
} NOISEGENERATORStruct;
typedef struct { int ZeroStart; SVartyp Counter; } GENERATORFCTStruct;
/* A source's time: in floating point long double, formed as the simulator forms it. */
#ifdef FLOATINGPOINT
typedef long double KXSourceTime;
#else
typedef SVartyp KXSourceTime;
#endif
/* A file input's times: floating point long double, as the simulator forms them; fixed point in
   parts of a unit (KX_FixSub), so that a value between two lines is taken at the time's parts. */
#ifdef FLOATINGPOINT
typedef long double KXLineTime;
#else
typedef long long KXLineTime;
#endif
/* The file input: the file's samples t[0..n-1], y[0..n-1] read by the init function; the two
   current lines (T1, Y1), (T2, Y2); Counter counts the calls (the time is Counter h). A line's
   time is reached in the simulator's step. */
typedef struct
{
  char filename[260];
  int interpolate, AtEnd;
  long long Counter;
  long n, next;
  KXLineTime T1, T2;
  SVartyp Y1, Y2;
  KXLineTime *t;
  SVartyp *y;
} FILEINPUTStruct;
/* The controllable driving curve: run-up, braking, dwell and the two rounding times; Tau the
   time since the start, TriggerPrev the previous trigger input, YPrev the previous profile;
   Steps the steps since the start (fixed point). */
typedef struct { SVartyp TH, TB, TW, TV1, TV2; KXSourceTime Tau; SVartyp TriggerPrev, YPrev; long long Steps; } FKGENStruct;
/* The clock: the alarm time and the time of day of the previous call (seconds). */
typedef struct { int Alarmh, Alarmmin, Alarmsec; long last; } CLOCKStruct;
/* The table-file input: SepMode 0 TAB, 1 ";", 2 SepChar; the table from line FirstLine on,
   column TimeCol the time; n the number of outputs the call fills; data[r cols + k] the value of
   column k in row r (64-bit reals, as the simulator keeps them); last the outputs of the previous
   call, which a step without a row to take leaves as they are. */
typedef struct
{
  char filename[260];
  int SepMode, FirstLine, TimeCol, n, rows, cols;
  long long Counter;
  char SepChar;
  double *data;
  SVartyp last[50];
} TABFILEINPUTStruct;

#endif
