/* Structures of the logic blocks in generated controller code. The functions live in the
   library blocks of digitals.c; levels are HIGHLEVEL and LOWLEVEL, an input is high above
   THRESHOLD. */
#ifndef DIGITALS_H
#define DIGITALS_H

typedef struct { int mode; } LOGIC1Struct;
typedef struct { int mode; } LOGIC2Struct;
typedef struct { int mode, n; } LOGICNStruct;
typedef struct { int mode; } COMPARATORStruct;

#endif
