/* Structures of the function blocks with state in generated controller code. The functions
   live in the library blocks of function.c. */
#ifndef FUNCTION_H
#define FUNCTION_H

typedef struct { int HIGH; } SWITCHING_FUNCTION1Struct;
typedef struct { int HIGH; } SWITCHING_FUNCTION2Struct;

#endif
