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

#endif
