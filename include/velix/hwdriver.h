/*
 * The hardware-driver interface of RT-VELIX: the exports of the driver loader "HWLoader" and
 * the table of 20 driver entry points a hardware block works through, plus the exports by which
 * the loader finds a driver library. Plain C (C11) and C++.
 *
 * Layout as in userdll.h: natural x86-64 Linux, `long double` reals (x87 80-bit), 64-bit
 * pointers. Every entry takes the driver instance first; "block" is the hardware block itself
 * (opaque to the driver). Text buffers are owned by the caller; VELIX_HW_TEXT_SIZE bytes for the
 * line entries, VELIX_HW_PINTEXT_SIZE for the pin-value text. Input and output arrays hold
 * VELIX_MAX_PINS values: element k belongs to pin k + 1.
 */
#ifndef VELIX_HWDRIVER_H
#define VELIX_HWDRIVER_H

#include "velix/userdll.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VELIX_HW_ENTRIES 20
#define VELIX_HW_TEXT_SIZE 500     /* parameter, documentation and C-code lines */
#define VELIX_HW_PINTEXT_SIZE 501  /* the pin-value text */
#define VELIX_HW_END_MARKER "END_OF_HARDWARE_PARAMS"

/* ---- the driver table (entries 0, 1 and 5 are not used by the host) ----------------------- */
typedef void (*THWConfigure)(void* instance);                                        /* 2 */
typedef void (*THWEditBlockIO)(void* instance, void* block);                         /* 3 */
typedef void (*THWTestHardware)(void* instance, void* block);                        /* 4 */
typedef void (*THWDispose)(void* instance, void* block);                             /* 6 */
typedef void (*THWGetPorts)(void* instance, void* block, TPlugInPortRecord* port);   /* 7 */
typedef void (*THWPinText)(void* instance, void* block, uint8_t isOutput, uint8_t pin, uint8_t fixed,
                           char* text);                                              /* 8 */
typedef void (*THWSetStepSize)(void* instance, long double stepSize);                /* 9 */
typedef void (*THWSetLogicLevels)(void* instance, long double high, long double threshold,
                                  long double low);                                  /* 10 */
/* 11: the C-code generator's settings as "name=value" lines; the result is not used. */
typedef int32_t (*THWSetCCodeSettings)(void* instance, const char* settings);
/* 12, 13, 14: line k; nonzero = wants the next line (12) / the buffer holds line k (13, 14). */
typedef int32_t (*THWReadParamLine)(void* instance, void* block, int32_t k, char* text, int32_t size);
typedef int32_t (*THWWriteParamLine)(void* instance, void* block, int32_t k, char* text, int32_t size);
typedef int32_t (*THWDocLine)(void* instance, void* block, int32_t k, char* text, int32_t size);
/* 15: a chunk of C code for the generator's pass `mode`; nonzero = another chunk follows. */
typedef int32_t (*THWGenerateCCode)(void* instance, void* block, int32_t mode, char* text, int32_t size);
typedef int32_t (*THWCanSimulate)(void* instance, void* block);                      /* 16 */
typedef void (*THWInitSimulation)(void* instance, void* block, const long double* in,
                                  long double* out);                                 /* 17 */
typedef void (*THWSimulate)(void* instance, void* block, const long double* in, long double* out); /* 18 */
typedef void (*THWAfterSimulation)(void* instance, void* block);                     /* 19 */

typedef struct THWDriverTable {
  void* Entry0;
  void* Entry1;
  THWConfigure DrvConfigure;
  THWEditBlockIO DrvEditBlockIO;
  THWTestHardware DrvTestHardware;
  void* Entry5;
  THWDispose DrvDispose;
  THWGetPorts DrvGetPorts;
  THWPinText DrvPinText;
  THWSetStepSize DrvSetStepSize;
  THWSetLogicLevels DrvSetLogicLevels;
  THWSetCCodeSettings HWSetCCodeSettings;
  THWReadParamLine DrvReadParamLine;
  THWWriteParamLine DrvWriteParamLine;
  THWDocLine DrvDocLine;
  THWGenerateCCode HWGenerateCCode;
  THWCanSimulate DrvCanSimulate;
  THWInitSimulation DrvInitSimulation;
  THWSimulate DrvSimulate;
  THWAfterSimulation DrvAfterSimulation;
} THWDriverTable;

/* ---- the loader's exports ------------------------------------------------------------------- */
typedef int32_t (*TLD_CreateLoader)(void* applicationWindow);
/* Opens every driver library matching the pattern (the program folder + "drv/" + any name ending ".so"); the count. */
typedef int32_t (*TLD_OpenDriver)(const char* pattern);
/* Display name / file name of driver `index`; 0 when the index is beyond the list. */
typedef int32_t (*TLD_GetHWName)(int32_t index, char* buffer, int32_t size);
typedef int32_t (*TLD_GetHWDLLName)(int32_t index, char* buffer, int32_t size);
/* A new instance of driver `index` (null and 0 beyond the list). */
typedef int32_t (*TLD_GetHWPtr)(int32_t index, void** instance);
/* The table of driver `index`; every entry null beyond the list (index -1 included). */
typedef int32_t (*TLD_GetDRFunctions)(int32_t index, THWDriverTable* table);
typedef int32_t (*TLD_FreeAllUnusedReserved)(void* instance, void* block);
typedef int32_t (*TLD_CloseDriver)(void);

/* ---- what a driver library exports for the loader ----------------------------------------- */
/* Display name; 0 when it does not fit. */
typedef int32_t (*THWDriverName)(char* buffer, int32_t size);
typedef void* (*THWNewInstance)(void);
typedef void (*THWFillTable)(THWDriverTable* table);

/* ---- the layout, pinned ---------------------------------------------------------------- */
VELIX_STATIC_ASSERT(sizeof(THWDriverTable) == VELIX_HW_ENTRIES * sizeof(void*), "layout");
VELIX_STATIC_ASSERT(offsetof(THWDriverTable, DrvConfigure) == 2 * sizeof(void*), "layout");
VELIX_STATIC_ASSERT(offsetof(THWDriverTable, DrvDispose) == 6 * sizeof(void*), "layout");
VELIX_STATIC_ASSERT(offsetof(THWDriverTable, HWSetCCodeSettings) == 11 * sizeof(void*), "layout");
VELIX_STATIC_ASSERT(offsetof(THWDriverTable, HWGenerateCCode) == 15 * sizeof(void*), "layout");
VELIX_STATIC_ASSERT(offsetof(THWDriverTable, DrvAfterSimulation) == 19 * sizeof(void*), "layout");

#ifdef __cplusplus
}
#endif

#endif /* VELIX_HWDRIVER_H */
