/* Library blocks of the logic blocks, deciding as the simulator's blocks do. */

/*Logic 1*/
/* mode 0 NOT (high at or below THRESHOLD), 1 TRUE, 2 FALSE; any other mode gives low. */
MEM_ATTRIBUTE SVartyp Logic1_fct(LOGIC1Struct *p, SVartyp x)
{
  int high = 0;
  if (p->mode == 0) high = x <= THRESHOLD;
  else if (p->mode == 1) high = 1;
  return high ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Logic 2*/
/* mode 0 AND, 1 OR, 2 NAND, 3 NOR, 4 equivalence, 5 antivalence. */
MEM_ATTRIBUTE SVartyp Logic2_fct(LOGIC2Struct *p, SVartyp x1, SVartyp x2)
{
  const int a = x1 > THRESHOLD, b = x2 > THRESHOLD;
  int r = 0;
  switch (p->mode)
  {
    case 0: r = a && b; break;
    case 1: r = a || b; break;
    case 2: r = !(a && b); break;
    case 3: r = !(a || b); break;
    case 4: r = a == b; break;
    case 5: r = a != b; break;
    default: break;
  }
  return r ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Logic N*/
#INSERTBLOCK /*Variadic signal*/
/* mode 0 AND, 1 OR, 2 NAND, 3 NOR over the n + 1 inputs that follow. */
MEM_ATTRIBUTE SVartyp LogicN_fct(LOGICNStruct *p, ...)
{
  const int conjunction = p->mode == 0 || p->mode == 2;
  int r = conjunction, i;
  va_list ap;
  if (p->mode > 3) return LOWLEVEL;
  va_start(ap, p);
  for (i = 0; i <= p->n; ++i)
  {
    const SVartyp x = KX_VaSignal(&ap);
    if (r == conjunction) r = x > THRESHOLD;
  }
  va_end(ap);
  if (p->mode == 2 || p->mode == 3) r = !r;
  return r ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Variadic signal*/
#include <stdarg.h>
/* The next signal of a "..." list: it arrives promoted, float as double, small integers as int. */
static SVartyp KX_VaSignal(va_list *ap)
{
  if ((SVartyp)0.5 != 0)
    return sizeof(SVartyp) <= sizeof(double) ? (SVartyp)va_arg(*ap, double) : (SVartyp)va_arg(*ap, long double);
  return sizeof(SVartyp) <= sizeof(int) ? (SVartyp)va_arg(*ap, int) : (SVartyp)va_arg(*ap, long);
}
/*END*/

/*Comparator*/
/* High when input 1 stands to input 2 as mode says: 0 <, 1 <=, 2 =, 3 >=, 4 >. */
MEM_ATTRIBUTE SVartyp Comparator_fct(COMPARATORStruct *p, SVartyp e1, SVartyp e2)
{
  int r = 0;
  switch (p->mode)
  {
    case 0: r = e1 < e2; break;
    case 1: r = e1 <= e2; break;
    case 2: r = e1 == e2; break;
    case 3: r = e1 >= e2; break;
    case 4: r = e1 > e2; break;
    default: break;
  }
  return r ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Decimal time*/
/* Times as the simulator forms them, whatever the number format: in long double, from the step
   and the time parameters as the simulator is given them. Floating point: the generator writes
   both with ten significant digits (1/h = 333.3333333 at h = 0.003) and the signal type holds
   them to its own precision (0.3 in a double is 0.29999999999999998890); rounded back to the
   digits that type holds of them they are the decimals again, which long double holds as the
   simulator does. Formed in the signal type instead, a time that is a whole multiple of the step
   ends a step apart from the diagram (30 steps of 0.01 exceed 0.3 in double). Fixed point: a
   time is the value the format holds (exact in long double), the step 1/h back at its decimal
   digits (1/h = 10 in 10.6 is h = 0.1 again). */
#define KX_TIME_DIGITS ((SVartyp)0.5 == 0 || sizeof(SVartyp) >= sizeof(double) ? 10 : 6)
/* v rounded to `digits` significant decimal digits, in long double. */
static long double KX_Decimal(long double v, int digits)
{
  long double m = v < 0 ? -v : v, top = 1, power = 1;
  int i, shift = 0;
  if (!(m > 1e-30L && m < 1e30L)) return v;
  for (i = 0; i < digits; ++i) top *= 10;
  while (m >= top) m /= 10, --shift;
  while (m * 10 < top) m *= 10, ++shift;
  m = (long double)(long long)(m + 0.5L);
  for (i = shift < 0 ? -shift : shift; i > 0; --i) power *= 10;
  m = shift >= 0 ? m / power : m * power;
  return v < 0 ? -m : m;
}
/* A time parameter as the simulator holds it. */
#ifdef FLOATINGPOINT
MEM_ATTRIBUTE long double KX_DecimalTime(SVartyp t) { return KX_Decimal(t, KX_TIME_DIGITS); }
#else
MEM_ATTRIBUTE long double KX_DecimalTime(SVartyp t) { return (long double)t / (long double)One; }
#endif
/* The step h: 1/INVDELTAT with INVDELTAT and h each back at their decimal digits (h keeps one
   digit less: INVDELTAT's own rounding moves 1/INVDELTAT by up to a unit of h's last digit).
   Formed again only when INVDELTAT changes. */
MEM_ATTRIBUTE long double KX_DecimalStep(void)
{
  static SVartyp inverse = 0;
  static long double width = 0;
  if (!(INVDELTAT == inverse))
  {
    inverse = INVDELTAT;
    width = INVDELTAT > 0 ? KX_Decimal(1 / KX_Decimal((long double)INVDELTAT / (long double)One, KX_TIME_DIGITS),
                                       KX_TIME_DIGITS - 1)
                          : 0;
  }
  return width;
}
/* The simulator's timer after n steps: the step summed n times in long double from 0, as its
   blocks sum it. The last sum is kept, so a timer that asks again (or asks for a longer time)
   adds only the steps since; a new step or a shorter time sums afresh. */
MEM_ATTRIBUTE long double KX_StepSum(long long n)
{
  static long long count = 0;
  static long double sum = 0, width = 0;
  const long double h = KX_DecimalStep();
  if (!(h == width) || n < count) count = 0, sum = 0, width = h;
  for (; count < n; ++count) sum += h;
  return sum;
}
/*END*/

/*Logic step width*/
#INSERTBLOCK /*Decimal time*/
#ifdef FLOATINGPOINT
/* A time parameter as the simulator holds it; a timer sums the step width in long double, and
   a time t has passed once the sum exceeds it. */
MEM_ATTRIBUTE KXTime KX_Time(SVartyp t) { return KX_DecimalTime(t); }
MEM_ATTRIBUTE KXTimerValue KX_TimerStep(KXTimerValue et) { return et + KX_DecimalStep(); }
MEM_ATTRIBUTE int KX_TimerPast(KXTimerValue et, KXTime t) { return et > t; }
/* The time of step `counter`: counter h. */
MEM_ATTRIBUTE KXTime KX_StepTime(long long counter) { return (long double)counter * KX_DecimalStep(); }
#else
/* Fixed point: h held in the format is off by up to half a unit (h = 0.01 as 1/64 in 10.6, a
   timer 56 % fast), so a timer counts its steps, and a time t has passed once ET h > t:
   ET One^2 > t INVDELTAT, exact on the integers. Where t is a whole number n of steps, the
   simulator's sum of n steps decides, which its rounding leaves just above or below t (10 steps
   of 0.1 exceed 1, 3 steps of 0.1 do not exceed 0.3): the side is taken from the same sum in
   long double (KX_StepSum), once the timer has counted those n steps. */
MEM_ATTRIBUTE KXTime KX_Time(SVartyp t) { return t; }
MEM_ATTRIBUTE KXTimerValue KX_TimerStep(KXTimerValue et) { return et < 2000000000 ? et + 1 : et; }
MEM_ATTRIBUTE int KX_TimerPast(KXTimerValue et, KXTime t)
{
  const long long limit = (long long)t * INVDELTAT, oneOne = (long long)One * One, whole = limit / oneOne;
  if (limit < 0 || et > whole) return 1;
  if (et < whole || limit % oneOne != 0) return 0;
  return KX_StepSum(et) > KX_DecimalTime(t);
}
#endif
/*END*/

/*RS-flip-flop*/
/* The input memories take the inputs at or above THRESHOLD as high (an input of the previous
   step reads 0 here). */
MEM_ATTRIBUTE SVartyp RSFlipFlop_init(RS_FLIP_FLOPStruct *p, SVartyp s, SVartyp r)
{
  p->X0 = s >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  p->X1 = r >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  p->Y = p->Y0;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/* Set and reset at high level (dynamic: on the rising edge); both at once toggle (the block's
   own rule for that case has no field in the generated code). */
MEM_ATTRIBUTE SVartyp RSFlipFlop_fct(RS_FLIP_FLOPStruct *p, SVartyp s, SVartyp r)
{
  const int sh = s > THRESHOLD, rh = r > THRESHOLD;
  const int set = p->dynamic ? sh && !(p->X0 > THRESHOLD) : sh;
  const int reset = p->dynamic ? rh && !(p->X1 > THRESHOLD) : rh;
  if (set && !reset) p->Y = 1;
  else if (reset && !set) p->Y = 0;
  else if (set && reset) p->Y = !p->Y;
  p->X0 = sh ? HIGHLEVEL : LOWLEVEL;
  p->X1 = rh ? HIGHLEVEL : LOWLEVEL;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*D-flip-flop*/
MEM_ATTRIBUTE SVartyp DFlipFlop_init(D_FLIP_FLOPStruct *p, SVartyp d, SVartyp c)
{
  (void)d;
  p->X1 = c >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/* Takes D on the rising edge of the clock. */
MEM_ATTRIBUTE SVartyp DFlipFlop_fct(D_FLIP_FLOPStruct *p, SVartyp d, SVartyp c)
{
  const int ch = c > THRESHOLD;
  if (ch && !(p->X1 > THRESHOLD)) p->Y = d > THRESHOLD;
  p->X1 = ch ? HIGHLEVEL : LOWLEVEL;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*JK-flip-flop*/
MEM_ATTRIBUTE SVartyp JKFlipFlop_init(JK_FLIP_FLOPStruct *p, SVartyp j, SVartyp c, SVartyp k)
{
  (void)j, (void)k;
  p->X1 = c >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/* On the rising edge of the clock: J alone sets, K alone resets, both toggle. */
MEM_ATTRIBUTE SVartyp JKFlipFlop_fct(JK_FLIP_FLOPStruct *p, SVartyp j, SVartyp c, SVartyp k)
{
  const int ch = c > THRESHOLD, jh = j > THRESHOLD, kh = k > THRESHOLD;
  if (ch && !(p->X1 > THRESHOLD))
  {
    if (jh && !kh) p->Y = 1;
    else if (kh && !jh) p->Y = 0;
    else if (jh && kh) p->Y = !p->Y;
  }
  p->X1 = ch ? HIGHLEVEL : LOWLEVEL;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Mono-flop*/
#INSERTBLOCK /*Logic step width*/
MEM_ATTRIBUTE SVartyp MonoFlop_init(MONO_FLOPStruct *p, SVartyp x)
{
  p->X1 = x >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  return p->Y = LOWLEVEL;
}
/* A rising input starts a high pulse that ends once more than T has passed; not
   retriggerable. */
MEM_ATTRIBUTE SVartyp MonoFlop_fct(MONO_FLOPStruct *p, SVartyp x)
{
  const int in = x > THRESHOLD;
  if (p->Y >= THRESHOLD)
  {
    p->ET = KX_TimerStep(p->ET);
    if (KX_TimerPast(p->ET, KX_Time(p->T))) p->Y = LOWLEVEL;
  }
  else if (!(p->X1 > THRESHOLD) && in)
  {
    p->ET = 0;
    p->Y = HIGHLEVEL;
  }
  p->X1 = in ? HIGHLEVEL : LOWLEVEL;
  return p->Y;
}
/*END*/

/*Counter*/
/* Inputs: count, reset, direction (D, read when MODE is 0). */
MEM_ATTRIBUTE SVartyp Counter_init(COUNTERStruct *p, SVartyp c, SVartyp r, SVartyp d)
{
  (void)d;
  p->XC = c >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  p->XR = r >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  return p->Y = p->INITCOUNTER;
}
/* A rising reset sets the initial count; else a rising count input counts one up or down. */
MEM_ATTRIBUTE SVartyp Counter_fct(COUNTERStruct *p, SVartyp c, SVartyp r, SVartyp d)
{
  const int ch = c > THRESHOLD, rh = r > THRESHOLD;
  if (rh && !(p->XR > THRESHOLD)) p->Y = p->INITCOUNTER;
  else if (ch && !(p->XC > THRESHOLD))
  {
    const int up = p->MODE == 1 || (p->MODE == 0 && d > THRESHOLD);
    if (up && p->Y <= SignalMax - One) p->Y = p->Y + One;
    else if (!up && p->Y >= SignalMin + One) p->Y = p->Y - One;
  }
  p->XC = ch ? HIGHLEVEL : LOWLEVEL;
  p->XR = rh ? HIGHLEVEL : LOWLEVEL;
  return p->Y;
}
/*END*/

/*Discriminator*/
#INSERTBLOCK /*Logic step width*/
/* High once the condition has held for more than T; the init function's call is the first
   step, as in the simulator. */
MEM_ATTRIBUTE SVartyp Discriminator_fct(DISCRIMINATORStruct *p, SVartyp x)
{
  const int holds = p->mode == 0 ? (p->XMIN <= x && x <= p->XMAX) : (x < p->XMIN || x > p->XMAX);
  if (!holds)
  {
    p->ET = 0;
    return LOWLEVEL;
  }
  p->ET = KX_TimerStep(p->ET);
  return KX_TimerPast(p->ET, KX_Time(p->T)) ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*zero-axis crossing detector*/
/* High for one step when the input crosses 0 in the direction MODE names; 0 itself ends a
   crossing but never starts one. */
MEM_ATTRIBUTE SVartyp Zerodetector(ZERODETECTORStruct *p, SVartyp x)
{
  int down, up, pulse;
  if (!p->Started)
  {
    p->Started = 1;
    p->X1 = x;
    return LOWLEVEL;
  }
  down = p->X1 > 0 && x <= 0;
  up = p->X1 < 0 && x >= 0;
  pulse = (p->MODE == 0 && down) || (p->MODE == 1 && up) || (p->MODE == 2 && (down || up));
  p->X1 = x;
  return pulse ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*LogChange*/
MEM_ATTRIBUTE SVartyp LogChange_init(LOGCHANGEStruct *p, SVartyp x)
{
  p->X1 = x >= THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/* High for one step on the edges MODE names; the edge tests include THRESHOLD, the stored
   state does not. */
MEM_ATTRIBUTE SVartyp LogChange_fct(LOGCHANGEStruct *p, SVartyp x)
{
  const int was = p->X1 > THRESHOLD;
  int r = 0;
  if ((p->MODE == 0 || p->MODE == 1) && !was && x >= THRESHOLD) r = 1;
  if ((p->MODE == 0 || p->MODE == 2) && !r && was && x <= THRESHOLD) r = 1;
  p->X1 = x > THRESHOLD ? HIGHLEVEL : LOWLEVEL;
  p->Y = r;
  return r ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*PWM*/
#INSERTBLOCK /*Logic step width*/
#ifdef FLOATINGPOINT
/* The pulse width x T0 / x0 of the input at the period's start, in long double as the simulator
   forms it. */
static void KX_PwmWidth(PWMStruct *p, SVartyp x) { p->TD = (long double)x * KX_Time(p->T0) / KX_Time(p->x0); }
static int KX_PwmHigh(const PWMStruct *p) { return p->TD > 0; }
static int KX_PwmWidthPast(const PWMStruct *p) { return KX_TimerPast(p->ET, p->TD); }
#else
/* Fixed point: TD keeps the input of the period's start, and the width x T0 / x0 is never held
   in the format (a quantum of time is 16 steps of 1 ms in 10.6: a pulse 15 steps short, a width
   below it no pulse at all). It has passed once ET h > x T0 / x0, compared on the integers at
   full width: ET x0 One^2 against x T0 INVDELTAT, each side a product of two factors below
   2^63 formed in two 64-bit words. Where the two are equal the simulator's long double sum of ET
   steps against its long double width decides, as for the period. */
static void KX_Wide64(unsigned long long a, unsigned long long b, unsigned long long *hi, unsigned long long *lo)
{
  const unsigned long long m = 0xFFFFFFFFull, a0 = a & m, a1 = a >> 32, b0 = b & m, b1 = b >> 32;
  const unsigned long long low = a0 * b0, cross1 = a1 * b0, cross2 = a0 * b1;
  const unsigned long long middle = (low >> 32) + (cross1 & m) + (cross2 & m);
  *lo = (middle << 32) | (low & m);
  *hi = a1 * b1 + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
}
/* -1, 0 or 1 as a b is below, equal to or above c d. */
static int KX_WideCompare(unsigned long long a, unsigned long long b, unsigned long long c, unsigned long long d)
{
  unsigned long long h1, l1, h2, l2;
  KX_Wide64(a, b, &h1, &l1);
  KX_Wide64(c, d, &h2, &l2);
  if (h1 != h2) return h1 < h2 ? -1 : 1;
  return l1 < l2 ? -1 : l1 > l2;
}
static void KX_PwmWidth(PWMStruct *p, SVartyp x) { p->TD = x; }
/* The sign of x T0 / x0. */
static int KX_PwmSign(const PWMStruct *p)
{
  const int a = p->TD > 0 ? 1 : p->TD < 0 ? -1 : 0, b = p->T0 > 0 ? 1 : p->T0 < 0 ? -1 : 0, c = p->x0 > 0 ? 1 : -1;
  return p->x0 == 0 ? 0 : a * b * c;
}
static int KX_PwmHigh(const PWMStruct *p) { return KX_PwmSign(p) > 0; }
static int KX_PwmWidthPast(const PWMStruct *p)
{
  const long long x = p->TD, t0 = p->T0, x0 = p->x0;
  const unsigned long long oneOne = (unsigned long long)One * (unsigned long long)One;
  const unsigned long long et = (unsigned long long)p->ET, ax0 = (unsigned long long)(x0 < 0 ? -x0 : x0);
  const unsigned long long xt = (unsigned long long)(x < 0 ? -x : x) * (unsigned long long)(t0 < 0 ? -t0 : t0);
  int side;
  if (KX_PwmSign(p) <= 0 || INVDELTAT <= 0) return 1;
  side = KX_WideCompare(et * ax0, oneOne, xt, (unsigned long long)INVDELTAT);
  if (side != 0) return side > 0;
  return KX_StepSum(p->ET) > KX_DecimalTime(p->TD) * KX_DecimalTime(p->T0) / KX_DecimalTime(p->x0);
}
#endif
static SVartyp KX_PwmPeriod(PWMStruct *p, SVartyp x)
{
  p->ET = 0;
  KX_PwmWidth(p, x);
  p->Y = KX_PwmHigh(p);
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/* A period starts with the pulse width x T0 / x0 of the present input. */
MEM_ATTRIBUTE SVartyp PWM_init(PWMStruct *p, SVartyp x) { return KX_PwmPeriod(p, x); }
MEM_ATTRIBUTE SVartyp PWM_fct(PWMStruct *p, SVartyp x)
{
  p->ET = KX_TimerStep(p->ET);
  if (KX_TimerPast(p->ET, KX_Time(p->T0))) return KX_PwmPeriod(p, x);
  if (KX_PwmWidthPast(p)) p->Y = 0;
  return p->Y ? HIGHLEVEL : LOWLEVEL;
}
/*END*/

/*Delay edges*/
#include <limits.h>
#INSERTBLOCK /*Logic step width*/
/* Edges are strict on both sides: an input leaving exactly THRESHOLD gives none. */
static int KX_Rising(SVartyp prev, SVartyp x) { return x > THRESHOLD && prev < THRESHOLD; }
static int KX_Falling(SVartyp prev, SVartyp x) { return x < THRESHOLD && prev > THRESHOLD; }
/* A switch set at step `counter` with the delay t. Floating point: due once the time of a step
   reaches the edge's time plus t, as the block compares them. Fixed point: due at the first step
   whose count since the edge reaches t, exact on the integers ((step - counter) h >= t with
   h = One / INVDELTAT): the time of a step held in the format is off by up to a unit, more than
   half a step at short steps, and ends at the format's range. Where t is a whole number n of
   steps, the simulator's long double product decides at this edge, whose rounding may leave
   (counter + n) h just below counter h + t: then the switch comes a step later, as there. */
static void KX_SetDue(KXTime *time, long long *step, long long counter, SVartyp t)
{
#ifdef FLOATINGPOINT
  *time = KX_StepTime(counter) + KX_Time(t);
  (void)step;
#else
  const long long oneOne = (long long)One * One;
  const long long limit = (long long)t * INVDELTAT;
  long long steps = limit <= 0 ? 0 : (limit + oneOne - 1) / oneOne;
  if (steps > 0 && limit % oneOne == 0 && steps < LLONG_MAX - counter)
  {
    const long double h = KX_DecimalStep();
    if ((long double)(counter + steps) * h < (long double)counter * h + KX_DecimalTime(t)) ++steps;
  }
  *step = steps > LLONG_MAX - counter ? LLONG_MAX : counter + steps;
  (void)time;
#endif
}
static int KX_IsDue(KXTime time, long long step, long long counter)
{
#ifdef FLOATINGPOINT
  (void)step;
  return KX_StepTime(counter) >= time;
#else
  (void)time;
  return counter >= step;
#endif
}
/* A parameter value given or read as a real: scaled by One in fixed point (rounded). */
static SVartyp KX_ParValue(double v)
{
#ifdef FLOATINGPOINT
  return (SVartyp)v;
#else
  return (SVartyp)(v * (double)One + (v < 0 ? -0.5 : 0.5));
#endif
}
static double KX_ParReal(SVartyp v) { return (double)v / (double)One; }
/*END*/

/*OnDelay*/
#INSERTBLOCK /*Delay edges*/
static SVartyp KX_OnDelayStep(ONDELAYStruct *p, SVartyp x)
{
  if (KX_Rising(p->Prev, x))
  {
    KX_SetDue(&p->SwitchTime, &p->Due, p->Counter, p->T1);
    p->Pending = 1;
  }
  if (p->Pending && KX_IsDue(p->SwitchTime, p->Due, p->Counter))
  {
    p->Out = HIGHLEVEL;
    p->Pending = 0;
  }
  if (KX_Falling(p->Prev, x))
  {
    p->Out = LOWLEVEL;
    p->Pending = 0;
  }
  p->Prev = x;
  return p->Out;
}
/* The init function's call is the step at time 0. */
MEM_ATTRIBUTE SVartyp OnDelay_init(ONDELAYStruct *p, SVartyp x)
{
  p->Counter = 0, p->SwitchTime = 0, p->Due = 0, p->Prev = 0, p->Pending = 0, p->Out = LOWLEVEL;
  return KX_OnDelayStep(p, x);
}
MEM_ATTRIBUTE SVartyp OnDelay_fct(ONDELAYStruct *p, SVartyp x)
{
  ++p->Counter;
  return KX_OnDelayStep(p, x);
}
/* The one exported parameter T1 (every number names it, as in the block). */
MEM_ATTRIBUTE int OnDelay_SetParam(void *v, int number, double value)
{
  (void)number;
  ((ONDELAYStruct *)v)->T1 = KX_ParValue(value);
  return 0;
}
MEM_ATTRIBUTE int OnDelay_GetParam(void *v, int number, double *value)
{
  (void)number;
  *value = KX_ParReal(((ONDELAYStruct *)v)->T1);
  return 0;
}
/*END*/

/*OffDelay*/
#INSERTBLOCK /*Delay edges*/
static SVartyp KX_OffDelayStep(OFFDELAYStruct *p, SVartyp x)
{
  if (KX_Falling(p->Prev, x))
  {
    KX_SetDue(&p->SwitchTime, &p->Due, p->Counter, p->T1);
    p->Pending = 1;
  }
  if (KX_Rising(p->Prev, x))
  {
    p->Out = HIGHLEVEL;
    p->Pending = 0;
  }
  if (p->Pending && KX_IsDue(p->SwitchTime, p->Due, p->Counter))
  {
    p->Out = LOWLEVEL;
    p->Pending = 0;
  }
  p->Prev = x;
  return p->Out;
}
/* The step at time 0 ends low unless it sees a rising edge. */
MEM_ATTRIBUTE SVartyp OffDelay_init(OFFDELAYStruct *p, SVartyp x)
{
  p->Counter = 0, p->SwitchTime = 0, p->Due = 0, p->Prev = 0, p->Pending = 1, p->Out = LOWLEVEL;
  return KX_OffDelayStep(p, x);
}
MEM_ATTRIBUTE SVartyp OffDelay_fct(OFFDELAYStruct *p, SVartyp x)
{
  ++p->Counter;
  return KX_OffDelayStep(p, x);
}
MEM_ATTRIBUTE int OffDelay_SetParam(void *v, int number, double value)
{
  (void)number;
  ((OFFDELAYStruct *)v)->T1 = KX_ParValue(value);
  return 0;
}
MEM_ATTRIBUTE int OffDelay_GetParam(void *v, int number, double *value)
{
  (void)number;
  *value = KX_ParReal(((OFFDELAYStruct *)v)->T1);
  return 0;
}
/*END*/

/*OnOffDelay*/
#INSERTBLOCK /*Delay edges*/
static SVartyp KX_OnOffDelayStep(ONOFFDELAYStruct *p, SVartyp x)
{
  if (KX_Rising(p->Prev, x))
  {
    KX_SetDue(&p->OnTime, &p->OnDue, p->Counter, p->T1);
    p->OnPending = 1;
    if (p->ReTrFlag) p->OffPending = 0;
  }
  /* A falling edge while a switch-off is pending is ignored. */
  if (KX_Falling(p->Prev, x) && !p->OffPending)
  {
    KX_SetDue(&p->OffTime, &p->OffDue, p->Counter, p->T2);
    p->OffPending = 1;
    if (p->TrFlag) p->OnPending = 0;
  }
  if (p->OnPending && KX_IsDue(p->OnTime, p->OnDue, p->Counter))
  {
    p->Out = HIGHLEVEL;
    p->OnPending = 0;
  }
  if (p->OffPending && KX_IsDue(p->OffTime, p->OffDue, p->Counter))
  {
    p->Out = LOWLEVEL;
    p->OffPending = 0;
  }
  p->Prev = x;
  return p->Out;
}
MEM_ATTRIBUTE SVartyp OnOffDelay_init(ONOFFDELAYStruct *p, SVartyp x)
{
  p->Counter = 0, p->OnTime = 0, p->OffTime = 0, p->OnDue = 0, p->OffDue = 0, p->Prev = 0;
  p->OnPending = 1, p->OffPending = 1, p->Out = LOWLEVEL;
  return KX_OnOffDelayStep(p, x);
}
MEM_ATTRIBUTE SVartyp OnOffDelay_fct(ONOFFDELAYStruct *p, SVartyp x)
{
  ++p->Counter;
  return KX_OnOffDelayStep(p, x);
}
/* 1 T1, 2 T2. */
MEM_ATTRIBUTE int OnOffDelay_SetParam(void *v, int number, double value)
{
  ONOFFDELAYStruct *p = (ONOFFDELAYStruct *)v;
  if (number == 1) p->T1 = KX_ParValue(value);
  else if (number == 2) p->T2 = KX_ParValue(value);
  else return 1;
  return 0;
}
MEM_ATTRIBUTE int OnOffDelay_GetParam(void *v, int number, double *value)
{
  const ONOFFDELAYStruct *p = (const ONOFFDELAYStruct *)v;
  if (number < 1 || number > 2) return 1;
  *value = KX_ParReal(number == 1 ? p->T1 : p->T2);
  return 0;
}
/*END*/
