/*
 * The plug-in interface of RT-VELIX: the records the host passes to a plug-in library, the
 * exports it looks up by name and the sizes of the host's text buffers. Plain C (C11) and C++.
 *
 * The layout is the natural one of x86-64 Linux: fixed-width integers, `long double` reals
 * (the x87 80-bit format), 64-bit pointers. Every size and offset is pinned below, so host and
 * plug-ins built by different compilers agree; the host checks the number IsUserDLL32 answers
 * against VELIX_USERDLL_ABI and refuses any other.
 *
 * Every export uses the default C calling convention and must not let a C++ exception leave it.
 */
#ifndef VELIX_USERDLL_H
#define VELIX_USERDLL_H

#include <float.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define VELIX_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define VELIX_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* The number IsUserDLL32 answers. */
#define VELIX_USERDLL_ABI 1

#define VELIX_MAX_PARAMS 32         /* floats, integers and switches, each */
#define VELIX_MAX_PINS 50           /* inputs and outputs, each */
#define VELIX_NAME_SIZE 41          /* parameter and pin names: 40 characters and the NUL */
#define VELIX_PARFILE_SIZE 256      /* the parameter-file name: 255 characters and the NUL */
#define VELIX_EXPORTNAME_SIZE 21    /* name of an exportable parameter */
#define VELIX_RESERVED_SIZE 465
#define VELIX_DOC_TEXT_SIZE 1141    /* buffer of WriteParToDocFileDLL */
#define VELIX_CCODE_TEXT_SIZE 501   /* buffer of GenerateCCode; MaxLength is one less */
#define VELIX_LABEL_SIZE 151        /* the host's copy of a pin-label text */

/* Messages a plug-in may send to the host (the run commands of the main window), and quit. */
#define VELIX_MSG_START 0x7F0A
#define VELIX_MSG_START_ENDLESS 0x7F0B
#define VELIX_MSG_STOP 0x7F0C
#define VELIX_MSG_PAUSE 0x7F0D
#define VELIX_MSG_SINGLE_STEP 0x7F0E
#define VELIX_MSG_QUIT 0x0012

/* What the host offers a placed block's plug-in: the owner of the plug-in's own windows, and a
 * way to send the host the messages above. The host carries each one out only when the matching
 * command is allowed at that moment; the result is 1 when it was accepted, else 0. */
typedef struct TVelixHost {
  void* OwnerWindow; /* opaque; null in unattended runs */
  int32_t (*SendMessage)(struct TVelixHost* host, uint32_t message);
  void* HostData; /* the host's own */
} TVelixHost;

/* The program's file writer, handed to a plug-in through its export SetHostFilesDLL (a plug-in
 * without that export loads and runs as before). Every file the plug-in writes goes through it:
 * the file is claimed against every other writer of the run and of other programs, a name is
 * resolved as the host resolves the names of a system file (Windows separators, any case), a
 * whole file replaces the old one only when it is complete, and every failure is told by the
 * host, naming the block and the file; in a run it counts as the run's error (an unattended job
 * then ends with status 2). Names are UTF-8; the bytes are written as they are.
 *
 * Size is sizeof(TVelixFiles) as the host built it: later members are added at the end only,
 * and a plug-in uses a member only when Size covers it. */
typedef struct TVelixFiles {
  uint32_t Size;
  void* Context; /* the host's own */
  /* Claims a file the block writes during the coming run (from CanSimulateDLL): 1 when granted;
   * 0 when another writer has it or it cannot be made (the host has said why and refuses the
   * run). */
  int32_t (*ClaimRunFile)(const struct TVelixFiles* files, const char* name);
  /* Opens the file anew for writing during the run (claiming it when not claimed yet); null
   * when that fails (told by the host). */
  void* (*OpenRunFile)(const struct TVelixFiles* files, const char* name);
  /* Writes bytes at once, as whole lines; 0 when they did not reach the file (the first failure
   * is told). */
  int32_t (*WriteRunFile)(void* file, const char* bytes, uint64_t size);
  /* Closes a file OpenRunFile gave; 0 when its last bytes did not reach it (told). */
  int32_t (*CloseRunFile)(void* file);
  /* Writes a whole file: 1 when it is in place, 0 when it was not written (the old file stays as
   * it was). With `reason` (a buffer of reasonSize bytes) the failure is not told: the plug-in
   * tells it in its own words and gets the reason there; it counts as an error all the same. */
  int32_t (*WriteWholeFile)(const struct TVelixFiles* files, const char* name, const char* bytes,
                            uint64_t size, char* reason, uint32_t reasonSize);
  /* Notes a file the block reads during the coming run (from CanSimulateDLL), as the program's
   * own blocks note theirs: the file is held against other programs' writers until the run ends,
   * and a writer of the same run or another program writing it now refuses the run (1 when
   * noted; 0 when refused, the host has said why). A file that is not there is the plug-in's own
   * check: 1. */
  int32_t (*NoteRunReader)(const struct TVelixFiles* files, const char* name);
  /* Tells a file the plug-in could not write outside this service (the settings it makes when it
   * is loaded): the host shows `message` as it shows its own such failures, once per file, and an
   * unattended job then ends with status 2. */
  void (*TellWriteFailure)(const struct TVelixFiles* files, const char* name, const char* message);
} TVelixFiles;

/* The parameter record; one lives in every plug-in block, and its address is passed to nearly
 * every export. */
typedef struct TPlugInParams {
  uint8_t FloatCount;
  uint8_t IntCount;
  uint8_t SwitchCount;
  long double FloatValue[VELIX_MAX_PARAMS];
  int32_t IntValue[VELIX_MAX_PARAMS];
  uint8_t SwitchValue[VELIX_MAX_PARAMS]; /* 0 off, anything else on */
  char ParameterFile[VELIX_PARFILE_SIZE]; /* a name holding "*" chooses no file */
  long double FloatLow[VELIX_MAX_PARAMS];
  long double FloatHigh[VELIX_MAX_PARAMS];
  int32_t IntLow[VELIX_MAX_PARAMS];
  int32_t IntHigh[VELIX_MAX_PARAMS];
  char FloatName[VELIX_MAX_PARAMS][VELIX_NAME_SIZE];
  char IntName[VELIX_MAX_PARAMS][VELIX_NAME_SIZE];
  char SwitchName[VELIX_MAX_PARAMS][VELIX_NAME_SIZE];
  void* UserData;             /* the plug-in's instance; never read by the host */
  void* HostMainForm;         /* opaque */
  TVelixHost* HostAppHandle;  /* null until the block is placed */
  const char* BlockName;      /* owned by the host */
  uint8_t Reserved[VELIX_RESERVED_SIZE];
} TPlugInParams;

/* The pins, filled by the plug-in (both counts and all names, every time). */
typedef struct TPlugInPortRecord {
  uint8_t InputCount;
  uint8_t OutputCount;
  char InputName[VELIX_MAX_PINS][VELIX_NAME_SIZE];
  char OutputName[VELIX_MAX_PINS][VELIX_NAME_SIZE];
} TPlugInPortRecord;

/* Which rows of the host's standard dialog may be edited: bit k is parameter k+1. */
typedef struct TPlugInDialogEnable {
  uint32_t FloatEnableMask;
  uint32_t IntEnableMask;
  uint32_t SwitchEnableMask;
  uint8_t EnableFlags; /* bit 0: the parameter-file name may be edited */
  uint8_t Unused[3];
} TPlugInDialogEnable;

/* One parameter offered to batch runs and the optimisation. */
typedef struct TPlugInExportPar {
  char ParName[VELIX_EXPORTNAME_SIZE];
  char Kind; /* 'F' float, 'I' integer, 'B' boolean */
  long double FloatValue;
  int32_t IntValue;
  uint8_t BoolValue;
  long double FloatLow;
  long double FloatHigh;
  int32_t IntLow;
  int32_t IntHigh;
} TPlugInExportPar;

/* The exports, by name. Only IsUserDLL32 is required. `In` holds VELIX_MAX_PINS values of
 * which the first InputCount are defined; `Out` is the block's own output array; `Connected`
 * holds one byte per input (1 wired, 0 open). A file argument is a POSIX descriptor. */
typedef int32_t (*TIsUserDLL32)(void);
typedef void (*TEntwicklungsphase)(void);
typedef void (*TGetParameterStruct)(TPlugInParams* P);
typedef void (*TInitUserDLL)(TPlugInParams* P);
typedef void (*TDisposeUserDLL)(TPlugInParams* P);
typedef void (*TGetNumberOfInputsOutputs)(TPlugInPortRecord* Port);
typedef void (*TGetNumberOfInputsOutputs2)(TPlugInPortRecord* Port, char* ParameterFile,
                                           void* UserData, uint8_t* Reserved);
typedef int32_t (*TSkipStandardDialog)(TPlugInParams* P);
typedef void (*TCallParameterDialogDLL)(TPlugInParams* P, TPlugInPortRecord* Port);
typedef void (*TGetDialogEnableStruct)(TPlugInDialogEnable* Enable, TPlugInParams* P);
typedef void (*TDialogOK)(TPlugInParams* P);
typedef int32_t (*TCanSimulateDLL)(TPlugInParams* P);
typedef int32_t (*TCanSimulateDLL2)(long double EndTime, long double StepSize, TPlugInParams* P);
typedef void (*TInitUserData)(TPlugInParams* P);
typedef void (*TSetEnhancedInformation)(long double StepSize, long double EndTime,
                                        TPlugInParams* P);
typedef void (*TSetEnhancedInformation2)(long double StepSize, long double EndTime,
                                         const uint8_t* Connected, TPlugInParams* P);
typedef void (*TInitSimulationDLL)(TPlugInParams* P, const long double* In, long double* Out);
typedef void (*TInitSimulationDLL2)(long double StepSize, TPlugInParams* P, const long double* In,
                                    long double* Out);
typedef int32_t (*THasDelayDLL)(TPlugInParams* P);
typedef void (*TSimulateDLL)(long double Time, TPlugInParams* P, const long double* In,
                             long double* Out);
typedef void (*TSimulateDLL2)(long double Time, long double StepSize, TPlugInParams* P,
                              const long double* In, long double* Out);
typedef int32_t (*TSimulateDLL3)(long double Time, long double StepSize, TPlugInParams* P,
                                 const long double* In, long double* Out);
typedef void (*TEndSimulationDLL)(void);
typedef void (*TEndSimulationDLL2)(TPlugInParams* P);
typedef void (*TDisposeUserData)(TPlugInParams* P);
typedef const char* (*TSetInputChar2)(TPlugInParams* P);
typedef const char* (*TSetInputChar)(void);
typedef const char* (*TSetOutputChar2)(TPlugInParams* P);
typedef const char* (*TSetOutputChar)(void);
typedef void (*TShowWindowDLL)(TPlugInParams* P);
typedef void (*THideWindowDLL)(TPlugInParams* P);
typedef void (*TWriteToFile)(int File, TPlugInParams* P);
typedef void (*TReadFromFile)(int File, TPlugInParams* P);
typedef uint16_t (*TNumberOfLinesInSystemFile)(void);
typedef int32_t (*TWriteParToDocFileDLL)(TPlugInParams* P, int32_t Index, char* Text);
typedef int32_t (*TExportParCountDLL)(TPlugInParams* P, TPlugInPortRecord* Port);
typedef void (*TGetExportParDLL)(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Index,
                                 TPlugInExportPar* Par);
typedef void (*TSetExportParDLL)(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Index,
                                 TPlugInExportPar* Par);
typedef int32_t (*TGenerateCCode)(TPlugInParams* P, TPlugInPortRecord* Port, int32_t Mode,
                                  char* Text, int32_t MaxLength);
/* Optional, looked up apart from the list below: called by the host once the block's plug-in
 * instance exists (after InitUserDLL); `Files` lives as long as the block. */
typedef void (*TSetHostFilesDLL)(TPlugInParams* P, const TVelixFiles* Files);

/* Every export name, in the order the host looks them up: X(name). */
#define VELIX_USERDLL_EXPORTS(X)                                                              \
  X(IsUserDLL32) X(Entwicklungsphase) X(GetParameterStruct) X(InitUserDLL) X(DisposeUserDLL)  \
  X(GetNumberOfInputsOutputs) X(GetNumberOfInputsOutputs2) X(SkipStandardDialog)              \
  X(CallParameterDialogDLL) X(GetDialogEnableStruct) X(DialogOK) X(CanSimulateDLL)            \
  X(CanSimulateDLL2) X(InitUserData) X(SetEnhancedInformation) X(SetEnhancedInformation2)     \
  X(InitSimulationDLL) X(InitSimulationDLL2) X(HasDelayDLL) X(SimulateDLL) X(SimulateDLL2)    \
  X(SimulateDLL3) X(EndSimulationDLL) X(EndSimulationDLL2) X(DisposeUserData)                 \
  X(SetInputChar2) X(SetInputChar) X(SetOutputChar2) X(SetOutputChar) X(ShowWindowDLL)        \
  X(HideWindowDLL) X(WriteToFile) X(ReadFromFile) X(NumberOfLinesInSystemFile)                \
  X(WriteParToDocFileDLL) X(ExportParCountDLL) X(GetExportParDLL) X(SetExportParDLL)          \
  X(GenerateCCode)

/* ---- the model-library protocol (the older form the model-library blocks use) ----------------
 * The same fields as TPlugInParams with 8-byte IEEE doubles for every real; pin values are
 * arrays of VELIX_MAX_PINS doubles. Only IsUserDLL32 is required. */
typedef struct TModelLibraryParams {
  uint8_t FloatCount;
  uint8_t IntCount;
  uint8_t SwitchCount;
  double FloatValue[VELIX_MAX_PARAMS];
  int32_t IntValue[VELIX_MAX_PARAMS];
  uint8_t SwitchValue[VELIX_MAX_PARAMS];
  char ParameterFile[VELIX_PARFILE_SIZE]; /* the model file */
  double FloatLow[VELIX_MAX_PARAMS];
  double FloatHigh[VELIX_MAX_PARAMS];
  int32_t IntLow[VELIX_MAX_PARAMS];
  int32_t IntHigh[VELIX_MAX_PARAMS];
  char FloatName[VELIX_MAX_PARAMS][VELIX_NAME_SIZE];
  char IntName[VELIX_MAX_PARAMS][VELIX_NAME_SIZE];
  char SwitchName[VELIX_MAX_PARAMS][VELIX_NAME_SIZE];
  void* UserData;             /* the library's instance */
  void* HostMainForm;         /* opaque */
  TVelixHost* HostAppHandle;  /* null until the block is placed */
  const char* BlockName;      /* owned by the host */
  uint8_t Reserved[VELIX_RESERVED_SIZE];
} TModelLibraryParams;

typedef void (*TMLGetParameterStruct)(TModelLibraryParams* P);
typedef void (*TMLInitUserDLL)(TModelLibraryParams* P);
typedef void (*TMLDisposeUserDLL)(TModelLibraryParams* P);
typedef void (*TMLGetNumberOfInputsOutputs)(TPlugInPortRecord* Port);
typedef void (*TMLGetNumberOfInputsOutputs2)(TPlugInPortRecord* Port, char* ParameterFile, void* UserData,
                                             uint8_t* Reserved);
typedef int32_t (*TMLCanSimulateDLL)(TModelLibraryParams* P);
typedef void (*TMLInitUserData)(TModelLibraryParams* P);
typedef void (*TMLSetEnhancedInformation)(double StepSize, double EndTime, TModelLibraryParams* P);
typedef void (*TMLInitSimulationDLL)(TModelLibraryParams* P, const double* In, double* Out);
typedef void (*TMLSimulateDLL)(double Time, TModelLibraryParams* P, const double* In, double* Out);
typedef void (*TMLSimulateDLL2)(double Time, double StepSize, TModelLibraryParams* P, const double* In,
                                double* Out);
typedef void (*TMLEndSimulationDLL)(void);
typedef void (*TMLEndSimulationDLL2)(TModelLibraryParams* P);
typedef void (*TMLDisposeUserData)(TModelLibraryParams* P);
typedef void (*TMLDialogOK)(TModelLibraryParams* P);
typedef const char* (*TMLSetInputChar)(void);
typedef const char* (*TMLSetOutputChar)(void);
typedef void (*TMLShowWindowDLL)(TModelLibraryParams* P);
typedef void (*TMLHideWindowDLL)(TModelLibraryParams* P);
typedef void (*TMLWriteToFile)(int File, TModelLibraryParams* P);
typedef void (*TMLReadFromFile)(int File, TModelLibraryParams* P);
typedef uint16_t (*TMLNumberOfLinesInSystemFile)(void);
typedef void (*TMLGetDialogEnableStruct)(TPlugInDialogEnable* Enable, TModelLibraryParams* P);
typedef void (*TMLCallParameterDialogDLL)(TModelLibraryParams* P, TPlugInPortRecord* Port);
typedef int32_t (*TMLIsUserDLL32)(void);
typedef void (*TMLEntwicklungsphase)(void);

/* The model-library exports, by name: X(name). */
#define VELIX_MODELLIB_EXPORTS(X)                                                            \
  X(IsUserDLL32) X(Entwicklungsphase) X(GetParameterStruct) X(InitUserDLL) X(DisposeUserDLL) \
  X(GetNumberOfInputsOutputs) X(GetNumberOfInputsOutputs2) X(CanSimulateDLL) X(InitUserData) \
  X(SetEnhancedInformation) X(InitSimulationDLL) X(SimulateDLL) X(SimulateDLL2)              \
  X(EndSimulationDLL) X(EndSimulationDLL2) X(DisposeUserData) X(DialogOK) X(SetInputChar)    \
  X(SetOutputChar) X(ShowWindowDLL) X(HideWindowDLL) X(WriteToFile) X(NumberOfLinesInSystemFile) \
  X(ReadFromFile) X(GetDialogEnableStruct) X(CallParameterDialogDLL)

/* A plug-in marks each export with VELIX_EXPORT (it is built with -fvisibility=hidden). */
#ifdef __cplusplus
#define VELIX_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define VELIX_EXPORT __attribute__((visibility("default")))
#endif

/* ---- the layout, pinned ---------------------------------------------------------------- */
VELIX_STATIC_ASSERT(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit real");
VELIX_STATIC_ASSERT(sizeof(void*) == 8, "the interface is laid out for 64-bit pointers");
VELIX_STATIC_ASSERT(sizeof(long double) == 16, "long double takes 16 bytes");

VELIX_STATIC_ASSERT(offsetof(TPlugInParams, FloatCount) == 0, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, IntCount) == 1, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, SwitchCount) == 2, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, FloatValue) == 16, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, IntValue) == 528, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, SwitchValue) == 656, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, ParameterFile) == 688, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, FloatLow) == 944, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, FloatHigh) == 1456, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, IntLow) == 1968, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, IntHigh) == 2096, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, FloatName) == 2224, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, IntName) == 3536, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, SwitchName) == 4848, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, UserData) == 6160, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, HostMainForm) == 6168, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, HostAppHandle) == 6176, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, BlockName) == 6184, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInParams, Reserved) == 6192, "layout");
VELIX_STATIC_ASSERT(sizeof(TPlugInParams) == 6672, "layout");

VELIX_STATIC_ASSERT(offsetof(TPlugInPortRecord, InputCount) == 0, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInPortRecord, OutputCount) == 1, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInPortRecord, InputName) == 2, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInPortRecord, OutputName) == 2052, "layout");
VELIX_STATIC_ASSERT(sizeof(TPlugInPortRecord) == 4102, "layout");

VELIX_STATIC_ASSERT(offsetof(TPlugInDialogEnable, IntEnableMask) == 4, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInDialogEnable, SwitchEnableMask) == 8, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInDialogEnable, EnableFlags) == 12, "layout");
VELIX_STATIC_ASSERT(sizeof(TPlugInDialogEnable) == 16, "layout");

VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, Kind) == 21, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, FloatValue) == 32, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, IntValue) == 48, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, BoolValue) == 52, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, FloatLow) == 64, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, FloatHigh) == 80, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, IntLow) == 96, "layout");
VELIX_STATIC_ASSERT(offsetof(TPlugInExportPar, IntHigh) == 100, "layout");
VELIX_STATIC_ASSERT(sizeof(TPlugInExportPar) == 112, "layout");

VELIX_STATIC_ASSERT(offsetof(TVelixHost, SendMessage) == 8, "layout");

VELIX_STATIC_ASSERT(sizeof(double) == 8, "model-library reals are IEEE doubles");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, FloatCount) == 0, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, FloatValue) == 8, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, IntValue) == 264, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, SwitchValue) == 392, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, ParameterFile) == 424, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, FloatLow) == 680, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, FloatHigh) == 936, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, IntLow) == 1192, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, IntHigh) == 1320, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, FloatName) == 1448, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, IntName) == 2760, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, SwitchName) == 4072, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, UserData) == 5384, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, HostMainForm) == 5392, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, HostAppHandle) == 5400, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, BlockName) == 5408, "layout");
VELIX_STATIC_ASSERT(offsetof(TModelLibraryParams, Reserved) == 5416, "layout");
VELIX_STATIC_ASSERT(sizeof(TModelLibraryParams) == 5888, "layout");
VELIX_STATIC_ASSERT(sizeof(TVelixHost) == 24, "layout");
VELIX_STATIC_ASSERT(offsetof(TVelixFiles, Context) == 8, "layout");
VELIX_STATIC_ASSERT(offsetof(TVelixFiles, ClaimRunFile) == 16, "layout");
VELIX_STATIC_ASSERT(offsetof(TVelixFiles, WriteWholeFile) == 48, "layout");
VELIX_STATIC_ASSERT(offsetof(TVelixFiles, NoteRunReader) == 56, "layout: the first programs' Size");
VELIX_STATIC_ASSERT(offsetof(TVelixFiles, TellWriteFailure) == 64, "layout: the programs that note readers");
VELIX_STATIC_ASSERT(sizeof(TVelixFiles) == 72, "layout");

#ifdef __cplusplus
}
#endif

#endif /* VELIX_USERDLL_H */
