/* Library blocks of the operator blocks. The controls keep the state they had when the code
   was generated: the target supplies no faceplate. In fixed point the products and the knob's
   quotient go through the format's MUL and DIV. */

/*Button*/
#include <string.h>
/* The input while the button is pressed, else 0. */
MEM_ATTRIBUTE SVartyp Button_init(BUTTONStruct *p, SVartyp x) { return p->pressed != 0 ? x : 0; }
MEM_ATTRIBUTE SVartyp Button_fct(BUTTONStruct *p, SVartyp x) { return Button_init(p, x); }
MEM_ATTRIBUTE void Button_free(BUTTONStruct *p) { (void)p; }
/*END*/

/*Slider*/
#include <string.h>
/* input (1 without one) * position * gain. */
#ifdef FLOATINGPOINT
MEM_ATTRIBUTE SVartyp Slider_init(SLIDERStruct *p, const SVartyp *x) { return (x ? *x : One) * p->position * p->gain; }
#else
MEM_ATTRIBUTE SVartyp Slider_init(SLIDERStruct *p, const SVartyp *x) { return MUL(MUL(x ? *x : One, p->position), p->gain); }
#endif
MEM_ATTRIBUTE SVartyp Slider_fct(SLIDERStruct *p, const SVartyp *x) { return Slider_init(p, x); }
MEM_ATTRIBUTE void Slider_free(SLIDERStruct *p) { (void)p; }
/*END*/

/*Rotation Knob*/
#include <string.h>
/* min + (225 - angle) / 270 * (max - min), times the input when there is one. */
#ifdef FLOATINGPOINT
MEM_ATTRIBUTE SVartyp RotKnob_init(ROTATIONKNOBStruct *p, const SVartyp *x)
{
  const SVartyp v = p->min + (225 - p->position) / 270 * (p->max - p->min);
  return x ? *x * v : v;
}
#else
MEM_ATTRIBUTE SVartyp RotKnob_init(ROTATIONKNOBStruct *p, const SVartyp *x)
{
  const SVartyp turned = DIV((long long)225 * One - p->position, (long long)270 * One);
  const SVartyp v = RANGE((long long)p->min + MUL(turned, RANGE((long long)p->max - p->min)));
  return x ? MUL(*x, v) : v;
}
#endif
MEM_ATTRIBUTE SVartyp RotKnob_fct(ROTATIONKNOBStruct *p, const SVartyp *x) { return RotKnob_init(p, x); }
MEM_ATTRIBUTE void RotKnob_free(ROTATIONKNOBStruct *p) { (void)p; }
/*END*/

/*SpinEdit*/
#include <string.h>
/* The value shown, times the input when there is one. */
#ifdef FLOATINGPOINT
MEM_ATTRIBUTE SVartyp SpinEdit_init(SPINEDITStruct *p, const SVartyp *x) { return x ? *x * p->value : p->value; }
#else
MEM_ATTRIBUTE SVartyp SpinEdit_init(SPINEDITStruct *p, const SVartyp *x) { return x ? MUL(*x, p->value) : p->value; }
#endif
MEM_ATTRIBUTE SVartyp SpinEdit_fct(SPINEDITStruct *p, const SVartyp *x) { return SpinEdit_init(p, x); }
MEM_ATTRIBUTE void SpinEdit_free(SPINEDITStruct *p) { (void)p; }
/*END*/

/*JoyStick*/
#include <string.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>
/* Axes 0..65535 (the device's -32768..32767 moved up), normalised with mode 1 by the middle
   and end positions; buttons 1..4 as HIGHLEVEL or LOWLEVEL. Without the device every output is
   0. Outputs without a signal are passed as NULL. */
#ifdef FLOATINGPOINT
static SVartyp KX_JoyAxis(int mode, int raw, int lo, int hi, int c)
{
  const SVartyp pos = (SVartyp)(raw + 32768);
  if (mode == 0) return pos;
  if (pos >= c) return hi == c ? 0 : (pos - c) / (SVartyp)(hi - c);
  return c == lo ? 0 : (pos - c) / (SVartyp)(c - lo);
}
#else
/* Fixed point: the position as a signal (limited to the range), the normalised value by DIV of
   the two integer distances. */
static SVartyp KX_JoyAxis(int mode, int raw, int lo, int hi, int c)
{
  const long long pos = (long long)raw + 32768;
  if (mode == 0) return RANGE(pos * One);
  if (pos >= c) return hi == c ? 0 : DIV(pos - c, (long long)hi - c);
  return c == lo ? 0 : DIV(pos - c, (long long)c - lo);
}
#endif

static void KX_JoyRead(JOYSTICKStruct *p, va_list outputs)
{
  struct js_event e;
  SVartyp v[7];
  int k;
  if (p->fd >= 0)
  {
    while (read(p->fd, &e, sizeof e) == (ssize_t)sizeof e)
    {
      const int type = e.type & ~JS_EVENT_INIT;
      if (type == JS_EVENT_AXIS && e.number < 3) p->axes[e.number] = e.value;
      if (type == JS_EVENT_BUTTON && e.number < 4)
        p->buttons = e.value ? (p->buttons | (1u << e.number)) : (p->buttons & ~(1u << e.number));
    }
    v[0] = KX_JoyAxis(p->mode, p->axes[0], p->xMin, p->xMax, p->xM);
    v[1] = KX_JoyAxis(p->mode, p->axes[1], p->yMin, p->yMax, p->yM);
    v[2] = KX_JoyAxis(p->mode, p->axes[2], p->zMin, p->zMax, p->zM);
    for (k = 0; k < 4; ++k) v[3 + k] = (p->buttons >> k) & 1u ? HIGHLEVEL : LOWLEVEL;
  }
  else
    for (k = 0; k < 7; ++k) v[k] = 0;
  for (k = 0; k < 7; ++k)
  {
    SVartyp *out = va_arg(outputs, SVartyp *);
    if (out) *out = v[k];
  }
}

MEM_ATTRIBUTE void Joystick_init(JOYSTICKStruct *p, ...)
{
  char path[64];
  va_list outputs;
  snprintf(path, sizeof path, "/dev/input/js%d", p->id);
  p->fd = open(path, O_RDONLY | O_NONBLOCK);
  p->axes[0] = p->axes[1] = p->axes[2] = 0;
  p->buttons = 0;
  va_start(outputs, p);
  KX_JoyRead(p, outputs);
  va_end(outputs);
}
MEM_ATTRIBUTE void Joystick_fct(JOYSTICKStruct *p, ...)
{
  va_list outputs;
  va_start(outputs, p);
  KX_JoyRead(p, outputs);
  va_end(outputs);
}
MEM_ATTRIBUTE void Joystick_free(JOYSTICKStruct *p)
{
  if (p->fd >= 0) close(p->fd);
  p->fd = -1;
}
/*END*/

/*Industry PID-controller*/
#include <string.h>
#include <tgmath.h>
#INSERTBLOCK /*Step width*/
#INSERTBLOCK /*signal and real*/
#ifdef FLOATINGPOINT
/* Gain, reset and derivative times scaled by the faceplate's sliders (reset time at least
   0.001), the step factors from them; as the block, every step. */
static void KX_InduPidFactors(INDUPIDT1Struct *p)
{
  const SVartyp h = KX_StepWidth(), tn = fmax((SVartyp)0.001L, p->Tn * p->actTn), tv = p->Tv * p->actTv;
  p->KrEff = p->Kr * p->actKr;
  p->Alpha = h * p->INVTvz < log((SVartyp)1.7e38L) ? exp(-h * p->INVTvz) : 0;
  p->CI = fabs(tn) > (SVartyp)1e-20L ? p->KrEff * h / tn : p->KrEff * h * (SVartyp)1e20L;
  p->CD = p->KrEff * tv / h * (1 - p->Alpha);
}

static SVartyp KX_InduPidClamp(const INDUPIDT1Struct *p, SVartyp v) { return fmin(p->ymax, fmax(p->ymin, v)); }

/* The limited sum; anti-windup AW 1 clamps the integral part, 2 takes the limited sum less the
   proportional part, another leaves it as the block does. Manual operation puts out actw * maxy while the parts run on. Output 2
   repeats the set point. */
static void KX_InduPidOut(INDUPIDT1Struct *p, SVartyp w, SVartyp *y, SVartyp *wOut)
{
  SVartyp sum = p->YP + p->YI + p->YD;
  if (p->LimOn)
  {
    const SVartyp py = KX_InduPidClamp(p, p->YP + p->YI);
    if (p->IOn && p->AW == 1) p->YI = KX_InduPidClamp(p, p->YI);
    else if (p->IOn && p->AW == 2) p->YI = py - p->YP;
    sum = KX_InduPidClamp(p, py + p->YD);
  }
  *y = p->manual_op ? p->actw * p->maxy : sum;
  *wOut = w;
}

static SVartyp KX_InduPidSetPoint(const INDUPIDT1Struct *p, SVartyp w) { return p->internal_set_point ? p->actw * p->maxSetPoint : w; }

MEM_ATTRIBUTE void InduPID_init(INDUPIDT1Struct *p, SVartyp w, SVartyp x, SVartyp *y, SVartyp *wOut)
{
  const SVartyp sp = KX_InduPidSetPoint(p, w), e = sp - x;
  KX_InduPidFactors(p);
  p->YP = p->POn ? p->KrEff * e : 0;
  p->YI = p->IOn ? p->y0 : 0;
  p->YD = p->DOn ? p->CD * e : 0;
  p->eLast = e;
  KX_InduPidOut(p, sp, y, wOut);
}

/* The integral part takes the error of the previous step; without P and D part the controller
   has a delay and already reads the previous step's signals. */
MEM_ATTRIBUTE void InduPID_fct(INDUPIDT1Struct *p, SVartyp w, SVartyp x, SVartyp *y, SVartyp *wOut)
{
  const SVartyp sp = KX_InduPidSetPoint(p, w), e = sp - x;
  const SVartyp ePrev = !p->POn && !p->DOn ? e : p->eLast;
  KX_InduPidFactors(p);
  if (p->POn) p->YP = e * p->KrEff;
  p->YI = p->IOn ? p->YI + ePrev * p->CI : 0;
  p->YD = p->DOn ? p->YD * p->Alpha + (e - ePrev) * p->CD : 0;
  p->eLast = e;
  KX_InduPidOut(p, sp, y, wOut);
}
MEM_ATTRIBUTE void InduPID_free(INDUPIDT1Struct *p) { (void)p; }
#else
#INSERTBLOCK /*PID fixed-point parts*/
/* Fixed point: the step factors once, in long double from the settings' real values, rounded
   to the format; the parts step through the format's MUL, sums through RANGE. The integral
   part and its factor Kr h/Tn carry the lag form's guard bits (KX_FxPidIntegral). */
static SVartyp KX_InduPidClamp(const INDUPIDT1Struct *p, long long v)
{
  return v > p->ymax ? p->ymax : v < p->ymin ? p->ymin : (SVartyp)v;
}

/* A real factor of the lag form's bits, rounded to the nearest, held far beyond every factor a
   step holds (KX_FxFactorHold). */
static long long KX_GuardFactorOf(long double c)
{
  const long double g = ldexpl(c, KX_LagBits()), most = (long double)KX_FxFactorMost();
  return g >= most ? (long long)most : g <= -most ? -(long long)most : llroundl(g);
}

/* The factors once per step; Alpha and CD of the derivative part carry the lag form's bits too
   (GAlpha, GCD): 1 - Alpha lies below the format's quantum at the steps controllers run at, where
   Alpha of the format would be One and the part would never decay. */
static void KX_InduPidFactors(INDUPIDT1Struct *p)
{
  const long double h = (long double)One / (long double)INVDELTAT, kr = KX_SignalReal(p->Kr) * KX_SignalReal(p->actKr);
  const long double tn = fmaxl(0.001L, KX_SignalReal(p->Tn) * KX_SignalReal(p->actTn));
  const long double tv = KX_SignalReal(p->Tv) * KX_SignalReal(p->actTv), a = h * KX_SignalReal(p->INVTvz);
  const long double alpha = a < logl(1.7e38L) ? expl(-a) : 0;
  const long double ci = fabsl(tn) > 1e-20L ? kr * h / tn : kr * h * 1e20L, gci = ldexpl(ci, KX_LagBits());
  const long double most = (long double)KX_LagLimit();
  p->KrEff = KX_RealSignal(kr);
  p->Alpha = KX_RealSignal(alpha);
  p->CI = KX_RealSignal(ci);
  p->GCI = gci >= most ? KX_LagLimit() : gci <= -most ? -KX_LagLimit() : llroundl(gci);
  p->CD = KX_RealSignal(kr * tv / h * (1 - alpha));
  p->GAlpha = llroundl(ldexpl(alpha, KX_LagBits()));
  p->GCD = KX_FxFactorHold(KX_GuardFactorOf(kr * tv / h * (1 - alpha)));
}

/* An integral part the anti-windup sets anew starts its guard bits there. */
static void KX_InduPidOut(INDUPIDT1Struct *p, SVartyp w, SVartyp *y, SVartyp *wOut)
{
  SVartyp sum = RANGE((long long)p->YP + p->YI + p->YD);
  if (p->LimOn)
  {
    const SVartyp py = KX_InduPidClamp(p, (long long)p->YP + p->YI), yi = p->YI;
    if (p->IOn && p->AW == 1) p->YI = KX_InduPidClamp(p, p->YI);
    else if (p->IOn && p->AW == 2) p->YI = RANGE((long long)py - p->YP);
    KX_FxPidRestart(&p->ZI, yi, p->YI);
    sum = KX_InduPidClamp(p, (long long)py + p->YD);
  }
  *y = p->manual_op ? MUL(p->actw, p->maxy) : sum;
  *wOut = w;
}

static SVartyp KX_InduPidSetPoint(const INDUPIDT1Struct *p, SVartyp w) { return p->internal_set_point ? MUL(p->actw, p->maxSetPoint) : w; }

MEM_ATTRIBUTE void InduPID_init(INDUPIDT1Struct *p, SVartyp w, SVartyp x, SVartyp *y, SVartyp *wOut)
{
  const SVartyp sp = KX_InduPidSetPoint(p, w), e = RANGE((long long)sp - x);
  KX_InduPidFactors(p);
  p->YP = p->POn ? MUL(p->KrEff, e) : 0;
  p->YI = p->IOn ? p->y0 : 0;
  p->ZI = KX_LagWiden(p->YI, (int)FracPart);
  p->YD = KX_FxPidDerivativeStart(&p->ZD, p->DOn, p->GCD, e);
  p->eLast = e;
  KX_InduPidOut(p, sp, y, wOut);
}

MEM_ATTRIBUTE void InduPID_fct(INDUPIDT1Struct *p, SVartyp w, SVartyp x, SVartyp *y, SVartyp *wOut)
{
  const SVartyp sp = KX_InduPidSetPoint(p, w), e = RANGE((long long)sp - x);
  const SVartyp ePrev = !p->POn && !p->DOn ? e : p->eLast;
  if (p->POn) p->YP = MUL(e, p->KrEff);
  p->YI = KX_FxPidIntegral(&p->ZI, p->IOn, p->GCI, ePrev);
  p->YD = KX_FxPidDerivative(&p->ZD, p->DOn, p->GAlpha, p->GCD, RANGE((long long)e - ePrev));
  p->eLast = e;
  KX_InduPidOut(p, sp, y, wOut);
}
MEM_ATTRIBUTE void InduPID_free(INDUPIDT1Struct *p) { (void)p; }
#endif
/*END*/
