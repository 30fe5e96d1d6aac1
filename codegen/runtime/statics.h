/* Structures of the static nonlinear blocks in generated controller code (floating point). The
   functions live in the library blocks of statics.c. */
#ifndef STATICS_H
#define STATICS_H

typedef struct { SVartyp YMIN, YMAX; } LIMITERStruct;
typedef struct { SVartyp YN, YP, K; } PRELOADStruct;
typedef struct { SVartyp XMIN, XMAX, YN, YP, KI, KA; } DEADZONEStruct;
typedef struct { SVartyp YMIN, YMAX; } TWOPOSELEMENTStruct;
typedef struct { SVartyp XMIN, XMAX, YMIN, YMAX, YMID; } THREEPOSELEMENTStruct;
typedef struct { SVartyp slope, offset; } LINEARSCALEStruct;
/* With state: the previous output; Started is 0 until the first call (the init function's),
   which starts from Y0. */
typedef struct { SVartyp H_DIV_2, K, YMIN, YMAX, Y0_DIV_K, Y0, yPrev; int Started; } HYSTERESISStruct;
typedef struct { SVartyp XNMIN, XNMAX, XPMIN, XPMAX, YA, Y0, yPrev; int Started; } THREEPOSHYSTStruct;
/* The characteristic curve: points P[0..n] with ascending x; interpolate 1 linear, 0 the value
   of the left point; mode 1 the curve value, 0 the slope of the segment. */
typedef struct { int interpolate, mode, n; SVartypPoint *P; } CHARACCURVEStruct;
/* The characteristic map: z[(i - 1) ny + (j - 1)] over the grid xMin + (i - 1) dx, yMin + (j - 1) dy. */
typedef struct
{
  int interpolate, nx, ny;
  SVartyp xMin, xMax, yMin, yMax, dx, dy;
  SVartyp *z;
} FIELDStruct;
/* Mode 0 a fixed resolution Res, 1 a converter of Bits over [Min, Max]; TypOfQuantization 0
   cuts off toward zero, 1 rounds (halves to even); y: the last output. */
typedef struct { int Mode, TypOfQuantization, Bits; SVartyp Res, Min, Max, y; } QUANTIZERStruct;

#endif
