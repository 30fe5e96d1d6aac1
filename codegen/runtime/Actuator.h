/* Structures of the controlling elements in generated controller code. The
   functions live in the library blocks of actuator.c. */
#ifndef ACTUATOR_H
#define ACTUATOR_H

/* InitValue 1: start from Y1, 0: from the input's value at the start. Fixed point: z is the
   output with the lag form's guard bits (yPrev is z rounded to the format). */
typedef struct { int InitValue; SVartyp YMIN, YMAX, VNEG, VPOS, Y1, yPrev; long long z; } CTRLELE1Struct;
typedef struct { int InitValue; SVartyp YMIN, YMAX, VNEG, VPOS, DX, Y1, yPrev; long long z; } CTRLELE2Struct;

#endif
