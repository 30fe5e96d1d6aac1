/* Structures of the function blocks with state in generated controller code. The functions
   live in the library blocks of function.c. */
#ifndef FUNCTION_H
#define FUNCTION_H

typedef struct { int HIGH; } SWITCHING_FUNCTION1Struct;
typedef struct { int HIGH; } SWITCHING_FUNCTION2Struct;
/* ET: the time since the last sample; Started is 0 until the first call (the init function's),
   which takes the input without waiting. */
typedef struct { SVartyp ET, T, y; int Started; } SAMPLE_AND_HOLDStruct;

#endif
