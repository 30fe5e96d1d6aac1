/* Structures of the operator blocks in generated controller code (every number format). The
   functions live in the library blocks of actions.c and give what the blocks give with their
   controls left as they were when the code was generated; the joystick reads
   /dev/input/js<id> as the block does and gives 0 on every output without one. */
#ifndef ACTIONS_H
#define ACTIONS_H

#define KX_OPERATOR_NAME_SIZE 256

typedef struct { SVartyp pressed; char name[KX_OPERATOR_NAME_SIZE]; } BUTTONStruct;
typedef struct { SVartyp gain, position; char name[KX_OPERATOR_NAME_SIZE]; } SLIDERStruct;
/* position: the pointer's angle in degrees (225 at min, -45 at max). */
typedef struct { SVartyp min, max, position; char name[KX_OPERATOR_NAME_SIZE]; } ROTATIONKNOBStruct;
typedef struct { SVartyp min, max, inc, value; char name[KX_OPERATOR_NAME_SIZE]; } SPINEDITStruct;
typedef struct
{
  int id, mode;
  int xMin, xMax, xM, yMin, yMax, yM, zMin, zMax, zM;
  char name[KX_OPERATOR_NAME_SIZE];
  int fd;
  int axes[3];
  unsigned buttons;
} JOYSTICKStruct;
typedef struct
{
  int POn, IOn, DOn, LimOn, internal_set_point, show_y, manual_op, AW;
  SVartyp Kr, Tn, Tv, INVTvz, ymax, ymin, y0, maxSetPoint, maxy, actKr, actTn, actTv, actw;
  char name[KX_OPERATOR_NAME_SIZE];
  SVartyp KrEff, Alpha, CI, CD, YP, YI, YD, eLast;
  /* Fixed point: the integral part and its factor KrEff h/Tn, the derivative part and its factors
     Alpha and CD, with the lag form's guard bits */
  long long ZI, GCI, ZD, GAlpha, GCD;
} INDUPIDT1Struct;

#endif
