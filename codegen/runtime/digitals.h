/* Structures of the logic blocks in generated controller code. The functions live in the
   library blocks of digitals.c; levels are HIGHLEVEL and LOWLEVEL, an input is high above
   THRESHOLD. Input memories (X0, X1, ...) hold a level; output states (Y) hold 1 for high and
   0 for low, except where the field is a signal value (mono-flop, counter). */
#ifndef DIGITALS_H
#define DIGITALS_H

/* The time a timer has run (ET): in floating point the summed step widths, in long double as
   the simulator sums them, in fixed point the steps it has counted (h held in the format would
   be off by up to half a unit a step). KXTime: a time a timer or a delay compares with. */
#ifdef FLOATINGPOINT
typedef long double KXTimerValue;
typedef long double KXTime;
#else
typedef long long KXTimerValue;
typedef SVartyp KXTime;
#endif

typedef struct { int mode; } LOGIC1Struct;
typedef struct { int mode; } LOGIC2Struct;
typedef struct { int mode, n; } LOGICNStruct;
typedef struct { int mode; } COMPARATORStruct;

/* X0, X1: the S and R inputs of the previous step; dynamic 1: set and reset on rising edges. */
typedef struct { SVartyp X0, X1; int Y0, Y, dynamic; } RS_FLIP_FLOPStruct;
/* X1: the clock of the previous step. */
typedef struct { SVartyp X1; int Y; } D_FLIP_FLOPStruct;
typedef struct { SVartyp X1; int Y; } JK_FLIP_FLOPStruct;
/* Y: the output; ET: the time since the pulse began; T: the pulse duration. */
typedef struct { SVartyp X1, Y; KXTimerValue ET; SVartyp T; } MONO_FLOPStruct;
/* MODE 1 up, -1 down, 0 as input D says; Y: the count; XC, XR: count and reset input of the
   previous step. */
typedef struct { int MODE; SVartyp INITCOUNTER, Y, XC, XR; } COUNTERStruct;
/* mode 0 high inside [XMIN, XMAX], 1 outside; ET: how long the condition has held. */
typedef struct { int mode; SVartyp XMIN, XMAX; KXTimerValue ET; SVartyp T; } DISCRIMINATORStruct;
/* MODE 0 positive to negative, 1 negative to positive, 2 both; X1: the previous input;
   Started: 0 until the first call (the init function's), which only takes the input. */
typedef struct { int MODE; SVartyp X1; int Started; } ZERODETECTORStruct;
/* MODE 0 both edges, 1 rising, 2 falling; Y: the initial and then the present output state;
   X1: the previous input as a level. */
typedef struct { int MODE, Y; SVartyp X1; } LOGCHANGEStruct;
/* x0: the input of the full pulse width; T0: the period; ET: the time in the period; TD: the
   pulse width of the period (fixed point: the input at the period's start, whose width
   x T0 / x0 the library compares on the integers); Y: the output state. */
typedef struct { SVartyp x0, T0; KXTimerValue ET; KXTime TD; int Y; } PWMStruct;
/* The delays count the steps (Counter): a pending switch is due at the time SwitchTime (OnTime,
   OffTime) in floating point, at the step Due (OnDue, OffDue) in fixed point; Prev is the
   previous input, Out the output level. */
typedef struct { SVartyp T1; KXTime SwitchTime; SVartyp Prev, Out; long long Counter, Due; int Pending; } ONDELAYStruct;
typedef struct { SVartyp T1; KXTime SwitchTime; SVartyp Prev, Out; long long Counter, Due; int Pending; } OFFDELAYStruct;
/* ReTrFlag: a rising edge cancels a pending switch-off; TrFlag: a falling edge cancels a
   pending switch-on. */
typedef struct
{
  SVartyp T1, T2;
  KXTime OnTime, OffTime;
  SVartyp Prev, Out;
  long long Counter, OnDue, OffDue;
  int ReTrFlag, TrFlag, OnPending, OffPending;
} ONOFFDELAYStruct;

#endif
