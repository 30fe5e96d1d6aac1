/* Structures of the controlling elements in generated controller code. The
   functions live in the library blocks of actuator.c. */
#ifndef ACTUATOR_H
#define ACTUATOR_H

/* InitValue 1: start from Y1, 0: from the input's value at the start. */
typedef struct { int InitValue; SVartyp YMIN, YMAX, VNEG, VPOS, Y1, yPrev; } CTRLELE1Struct;
typedef struct { int InitValue; SVartyp YMIN, YMAX, VNEG, VPOS, DX, Y1, yPrev; } CTRLELE2Struct;

#endif
