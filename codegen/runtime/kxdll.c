/* The plug-in frame of generated controller code: the parts that turn the controller's init,
   step and free functions into the exports of a plug-in library (velix/userdll.h), so that a
   plug-in host block runs the controller. The generator writes, between the parts, the port
   description (D->...), the conversion of the host's arrays and the calls of the controller.
   Build the generated file with "gcc -shared -fPIC -I <runtime> -I <include> ... -lm". */

/*Windows-Dll Part 1*/
#include <math.h>
#include <string.h>
#include "velix/userdll.h"
/* The controller's ports as the generator describes them (names cut to 39 characters). */
typedef struct
{
  int Inputs;
  int Outputs;
  char NameI[VELIX_MAX_PINS][40];
  char NameO[VELIX_MAX_PINS][40];
} TKXInfo;
/* The interface's reals are native long doubles. */
static inline double KXNum2double(long double x) { return (double)x; }
static inline long double double2KXNum(double x) { return (long double)x; }
/*END*/

/*Windows-Dll Part 2*/
static void KX_DescribePorts(TKXInfo *D)
{
/*END*/

/*Windows-Dll Part 3*/
}

VELIX_EXPORT int32_t IsUserDLL32(void) { return VELIX_USERDLL_ABI; }

static void KX_CopyNames(char (*to)[VELIX_NAME_SIZE], char (*from)[40], int count)
{
  /* At most 39 letters and the end; copied letter by letter, as a name that fills its field is
     no fault here (gcc's truncation check would refuse strncpy under -Werror). */
  int k, i;
  for (k = 0; k < count; ++k)
  {
    memset(to[k], 0, VELIX_NAME_SIZE);
    for (i = 0; i < 39 && from[k][i] != 0; ++i) to[k][i] = from[k][i];
  }
}

VELIX_EXPORT void GetNumberOfInputsOutputs(TPlugInPortRecord *Port)
{
  TKXInfo D;
  memset(&D, 0, sizeof D);
  KX_DescribePorts(&D);
  memset(Port, 0, sizeof *Port);
  Port->InputCount = (uint8_t)D.Inputs;
  Port->OutputCount = (uint8_t)D.Outputs;
  KX_CopyNames(Port->InputName, D.NameI, D.Inputs);
  KX_CopyNames(Port->OutputName, D.NameO, D.Outputs);
}

/* INVDELTAT from the host's step width: 1/h, in fixed point scaled by 2^FracPart and rounded
   to the nearest integer, halves to even (the generator's own rounding of this value). */
static void KX_SetStepWidth(long double StepSize)
{
#ifdef FLOATINGPOINT
  INVDELTAT = (SVartyp)(1.0L / StepSize);
#else
  INVDELTAT = (SVartyp)nearbyintl(ldexpl(1.0L / StepSize, FracPart));
#endif
}

VELIX_EXPORT void InitSimulationDLL2(long double StepSize, TPlugInParams *P, const long double *Inputs,
                                     long double *Outputs)
{
  (void)P;
  KX_SetStepWidth(StepSize);
/*END*/

/*Windows-Dll Part 4*/
}

VELIX_EXPORT void SimulateDLL(long double Time, TPlugInParams *P, const long double *Inputs, long double *Outputs)
{
  (void)Time;
  (void)P;
/*END*/

/*Windows-Dll Part 5*/
}

VELIX_EXPORT void EndSimulationDLL2(TPlugInParams *P)
{
  (void)P;
/*END*/

/*Windows-Dll Part 6*/
}
/*END*/
