/* Structures of the display and file-output blocks in generated controller code (every
   number format). The functions live in the library blocks of outputs.c: a display writes the values
   of its signals as one text line per call to standard error; the file outputs write the
   simulator's *.SIM and table formats. Sample k is at the time k h, h = One/INVDELTAT; the
   init function's call is sample 0. */
#ifndef OUTPUTS_H
#define OUTPUTS_H

#include <stdio.h>

#define KX_DISPLAY_NAME_SIZE 256

typedef struct { char name[KX_DISPLAY_NAME_SIZE]; long long Counter; } KX_DISPLAYStruct;
typedef KX_DISPLAYStruct TIMERESPONSEStruct;
typedef KX_DISPLAYStruct RECORDERStruct;
typedef KX_DISPLAYStruct OSCILLOSCOPEStruct;
typedef KX_DISPLAYStruct ANALOGDISPLAYStruct;
typedef KX_DISPLAYStruct DIGITALDISPLAYStruct;
typedef KX_DISPLAYStruct BARGRAPHStruct;
typedef KX_DISPLAYStruct TRAJECTORYStruct;
typedef KX_DISPLAYStruct STATEDISPLAYStruct;
typedef KX_DISPLAYStruct MULTIPLOTStruct;
typedef struct { char name[KX_DISPLAY_NAME_SIZE]; long long Counter; SVartyp T; int LgDual; } FFTStruct;
typedef struct
{
  char name[KX_DISPLAY_NAME_SIZE];
  long long Counter;
  int AutoSimCancel, nPeriods;
} BODEPLOTStruct;

typedef struct
{
  char filename[KX_DISPLAY_NAME_SIZE];
  SVartyp interval;
  int online;
  FILE *f;
  long long Counter;
  long double Elapsed;  /* time since the last sample written */
  long long Count, Capacity; /* samples kept until the end when not online */
  long double *Times;
  SVartyp *Values;
} FILEOUTPUTStruct;

typedef struct
{
  char filename[KX_DISPLAY_NAME_SIZE];
  int append;
  char colsep, col1dez, colndez;
  int autoformat, IntBits, FracBits, PosEdgeTrigger, TimeMode, n;
  FILE *f;
  long long Counter;
  int TriggerWasHigh;
} TABFILEOUTPUTStruct;

#endif
