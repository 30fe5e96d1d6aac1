/* Library blocks of the signal sources (floating point). The time of sample k is k * h with
   h = One/INVDELTAT, the product the simulator forms. */

/*Source time*/
MEM_ATTRIBUTE SVartyp KX_SampleTime(SVartyp counter) { return counter * (One / INVDELTAT); }
/*END*/

/*Constant*/
MEM_ATTRIBUTE SVartyp Constant_fct(CONSTANTStruct *p) { return p->c; }
/* The one exported parameter c (every number names it, as in the block). */
MEM_ATTRIBUTE int Constant_SetParam(void *v, int number, double value)
{
  (void)number;
  ((CONSTANTStruct *)v)->c = (SVartyp)value;
  return 0;
}
MEM_ATTRIBUTE int Constant_GetParam(void *v, int number, double *value)
{
  (void)number;
  *value = (double)((CONSTANTStruct *)v)->c;
  return 0;
}
/*END*/

/*Simulationtime*/
/* mode 0 the time of the sample, 1 the step width, 2 the end time SimT. */
MEM_ATTRIBUTE SVartyp SimulationTime(SIMTIMEStruct *p)
{
  const SVartyp h = One / INVDELTAT, t = (SVartyp)(p->Counter++) * h;
  return p->mode == 1 ? h : p->mode == 2 ? p->SimT : t;
}
/*END*/

/*Sinus generator (floatingpoint)*/
#include <tgmath.h>
#INSERTBLOCK /*Source time*/
/* Amplitude sin(w (t - delay) + phase) + offset, the offset alone before the delay; with
   ZeroStart the first sample is 0. */
MEM_ATTRIBUTE SVartyp SinusGenerator(SINUSGENERATORStruct *p)
{
  const SVartyp t = KX_SampleTime(p->Counter);
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  if (t < p->DelayTime) return p->Offset;
  return p->Amplitude * sin(p->AngularFrequency * (t - p->DelayTime) + p->Phase) + p->Offset;
}
/*END*/

/*Pulse generator*/
#include <tgmath.h>
#INSERTBLOCK /*Source time*/
/* Rise, top, fall and base of a period; c is the time since the delay. */
static SVartyp KX_PulseValue(const PULSEGENERATORStruct *p, SVartyp c)
{
  const SVartyp a = p->Amplitude, off = p->Offset, eps = (SVartyp)1e-15;
  if (c >= p->TPeriod) c = fmod(c, p->TPeriod);
  if (c < p->TRise && p->TRise != 0) return c * (a / p->TRise) + off;
  if (c >= p->TRise && c < p->TWidth - p->TFall + eps) return a + off;
  if (c >= p->TWidth - p->TFall + eps && c < p->TWidth && p->TFall != 0) return (a / p->TFall) * (p->TWidth - c) + off;
  return off;
}

MEM_ATTRIBUTE SVartyp PulseGenerator(PULSEGENERATORStruct *p)
{
  const SVartyp t = KX_SampleTime(p->Counter);
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  if (t < p->DelayTime) return p->Offset;
  return p->TPeriod > 0 ? KX_PulseValue(p, t - p->DelayTime) : p->Offset;
}
/*END*/

/*VCO (floatingpoint)*/
#include <tgmath.h>
/* The phase advances by h * omega, omega = u W (linear) or 10^u W, and is kept in [0, 2 pi). */
MEM_ATTRIBUTE SVartyp VCO_init(VCOStruct *p, SVartyp u)
{
  (void)u;
  p->phi = 0;
  return p->OFFSET;
}
MEM_ATTRIBUTE SVartyp VCO_fct(VCOStruct *p, SVartyp u)
{
  const SVartyp twoPi = (SVartyp)6.28318530717958647692528676655900577L, oneByTwoPi = 1 / twoPi;
  const SVartyp omega = p->LINEAR ? u * p->W : pow((SVartyp)10, u) * p->W;
  SVartyp phi = p->phi + One / INVDELTAT * omega;
  phi -= floor(phi * oneByTwoPi) * twoPi;
  p->phi = phi;
  return sin(phi) * p->AM + p->OFFSET;
}
/*END*/

/*Driving curve*/
#include <tgmath.h>
#INSERTBLOCK /*Source time*/
/* Run-up from 0 to A in TH: parabolic for TV at both ends, straight between. */
MEM_ATTRIBUTE SVartyp DrivingCurve(DRIVINGCURVEStruct *p)
{
  const SVartyp t = KX_SampleTime(p->Counter), a = p->A, tv = p->TV, th = p->TH;
  SVartyp d, half, r;
  p->Counter = p->Counter + 1;
  if (!(tv > 0 && th > 2 * tv && isfinite(th))) return t >= th ? a : 0;
  d = th - tv;
  half = a * tv * (SVartyp)0.5 / d;
  if (t < tv) return t * (t * a) * (SVartyp)0.5 / d / tv;
  if (t < th - tv) return half + (t - tv) * a / d;
  if (t < th)
  {
    r = t - th;
    return (1 - r * r / (tv * tv)) * half + (half + (th - 2 * tv) * a / d);
  }
  return a;
}
/*END*/

/*Noise generator (floatingpoint)*/
#include <stdint.h>
#INSERTBLOCK /*Source time*/
/* One generator for all noise sources, as in the simulator: seed' = seed * 134775813 + 1
   (modulo 2^32), value seed' / 2^32, starting from seed 0 and drawn in evaluation order. */
MEM_ATTRIBUTE_VAR uint32_t KX_RandSeed;
MEM_ATTRIBUTE SVartyp KX_NextRandom(void)
{
  KX_RandSeed = KX_RandSeed * 134775813u + 1u;
  return (SVartyp)KX_RandSeed / (SVartyp)4294967296.0;
}
/* Uniform in [offset - amplitude, offset + amplitude); the offset alone before the delay. */
MEM_ATTRIBUTE SVartyp NoiseGenerator(NOISEGENERATORStruct *p)
{
  const SVartyp t = KX_SampleTime(p->Counter);
  p->Counter = p->Counter + 1;
  if (p->ZeroStart)
  {
    p->ZeroStart = 0;
    return 0;
  }
  if (t < p->DelayTime) return p->Offset;
  return KX_NextRandom() * (2 * p->Amplitude) - p->Amplitude + p->Offset;
}
/*END*/
