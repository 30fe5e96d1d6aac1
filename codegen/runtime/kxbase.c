/* Library blocks of generated controller code. Each block starts at its marker comment and
   ends at the end marker; the generator copies the blocks a controller needs. */

/*No Range Check*/
#define RANGE(x) ((SVartyp)(x))
/*END*/

/*Range Check*/
#define RANGE(x) KX_Range((long long)(x))
#define KX_RANGE_CHECKED
MEM_ATTRIBUTE SVartyp KX_Range(long long x)
{
  if (x > (long long)SignalMax) return SignalMax;
  if (x < (long long)SignalMin) return SignalMin;
  return (SVartyp)x;
}
/*END*/

/*MUL-DIV-Floatingpoint*/
#INSERTBLOCK /*MUL-DIV arity*/
#define KX_MUL2(a,b) ((SVartyp)(a)*(SVartyp)(b))
#define KX_DIV2(a,b) ((SVartyp)(a)/(SVartyp)(b))
/*END*/

/*MUL-DIV arity*/
/* MUL and DIV take (a,b) or, as the junction writes them, (a,FracPart,b); the format fixes
   the fraction bits, so the middle argument is not used. */
#define KX_PICK3(_1,_2,_3,NAME,...) NAME
#define MUL(...) KX_PICK3(__VA_ARGS__, KX_MUL3, KX_MUL2, KX_MUL2)(__VA_ARGS__)
#define DIV(...) KX_PICK3(__VA_ARGS__, KX_DIV3, KX_DIV2, KX_DIV2)(__VA_ARGS__)
#define KX_MUL3(a,f,b) KX_MUL2(a,b)
#define KX_DIV3(a,f,b) KX_DIV2(a,b)
/*END*/

/*Fixed-Point-Division*/
/* a / b in fixed point, the quotient truncated towards zero; a division by zero gives the
   signal limit of the dividend's sign. */
MEM_ATTRIBUTE SVartyp KX_Div(long long a, long long b)
{
  if (b == 0) return a >= 0 ? SignalMax : SignalMin;
  return RANGE((a * ((long long)1 << FracPart)) / b);
}
/*END*/

/*Time ratio*/
#ifndef FLOATINGPOINT
/* t/h in the format's units, t INVDELTAT / One truncated towards zero, on long long: a time
   over the step width is a ratio or a number of steps, no signal value, so neither the range
   check nor the signal type may cut it. t and INVDELTAT are signals: the product stays below
   2^62. */
MEM_ATTRIBUTE long long KX_OverStep(SVartyp t) { return (long long)t * INVDELTAT / One; }
/* The steps of a sample period t: the first whole number of steps whose summed time reaches t
   as the format holds it, t/h exact on the integers (t INVDELTAT over One^2) rounded up, as the
   diagram samples: a whole multiple of h on time, another period at the first step after it has
   passed (0.031 at h = 0.01, held as 0.03125 in 10.6: the fourth step). A period the format holds
   a little above a whole multiple (0.3 in 20.12) counts one step more. At least 1, at most
   2000000000. */
MEM_ATTRIBUTE int KX_SampleSteps(SVartyp t)
{
  const long long num = (long long)t * INVDELTAT, den = (long long)One * One;
  const long long whole = num <= 0 ? 1 : num / den + (num % den != 0);
  return whole < 1 ? 1 : whole > 2000000000 ? 2000000000 : (int)whole;
}
/* x r / One truncated towards zero, on long long, for a factor r that may lie outside the signal
   range (|x| < 2^33, |r| < 2^62); held at +-2^62, far beyond every signal range, where it would
   leave long long. */
MEM_ATTRIBUTE long long KX_TimesRatio(long long x, long long r)
{
  const long long limit = (long long)1 << 62, q = r / One, rest = r % One;
  const long long ax = x < 0 ? -x : x, aq = q < 0 ? -q : q;
  if (ax != 0 && aq >= limit / ax) return (x < 0) == (r < 0) ? limit : -limit;
  return x * q + x * rest / One;
}
#endif
/*END*/

/*MUL-DIV-16-BIT-Without-Shift*/
#INSERTBLOCK /*MUL-DIV arity*/
#INSERTBLOCK /*Fixed-Point-Division*/
/* The product scaled by the power table, truncated towards zero. */
#define KX_MUL2(a,b) RANGE(((CastVartyp)(a)*(CastVartyp)(b))/Mask[FracPart])
#define KX_DIV2(a,b) KX_Div((a),(b))
/*END*/

/*MUL-DIV-16-BIT-SHR*/
#INSERTBLOCK /*MUL-DIV arity*/
#INSERTBLOCK /*Fixed-Point-Division*/
/* The product shifted right arithmetically: rounded towards minus infinity. */
#define KX_MUL2(a,b) RANGE(((CastVartyp)(a)*(CastVartyp)(b))>>FracPart)
#define KX_DIV2(a,b) KX_Div((a),(b))
/*END*/

/*MUL-DIV-16-BIT-SHL*/
#INSERTBLOCK /*MUL-DIV arity*/
#INSERTBLOCK /*Fixed-Point-Division*/
/* Right shifts of negative values are not trusted: the product is divided, truncated
   towards zero. */
#define KX_MUL2(a,b) RANGE(((CastVartyp)(a)*(CastVartyp)(b))/((CastVartyp)1<<FracPart))
#define KX_DIV2(a,b) KX_Div((a),(b))
/*END*/

/*MUL-DIV-32-BIT*/
#INSERTBLOCK /*MUL-DIV arity*/
#INSERTBLOCK /*Fixed-Point-Division*/
#define KX_MUL2(a,b) RANGE(((long long)(a)*(long long)(b))/((long long)1<<FracPart))
#define KX_DIV2(a,b) KX_Div((a),(b))
/*END*/

/*MUL-DIV-32-BIT-Without-Shift*/
#INSERTBLOCK /*MUL-DIV arity*/
#INSERTBLOCK /*Fixed-Point-Division*/
#define KX_MUL2(a,b) RANGE(((long long)(a)*(long long)(b))/(long long)Mask[FracPart])
#define KX_DIV2(a,b) KX_Div((a),(b))
/*END*/

/*All signal handlers*/
void KX_SignalHandler(int sig)
{
  fprintf(stderr, "controller stopped by signal %d\n", sig);
  signal(sig, SIG_DFL);
  raise(sig);
}
/*END*/

/*All signals that are used*/
signal(SIGFPE, KX_SignalHandler);
signal(SIGSEGV, KX_SignalHandler);
signal(SIGINT, KX_SignalHandler);
/*END*/

/*definitions for floatingpoint*/
#include <tgmath.h>
/* Helpers of formula expressions on the signal type; tgmath picks the float, double or long
   double function of the type. The power follows the formula evaluator: a zero base gives 0
   for every exponent (no division by zero for a negative one). */
#LOCALDEFINE KX_PI ((SVartyp)3.14159265358979323846264338327950288L)
MEM_ATTRIBUTE SVartyp __Pow(SVartyp x, SVartyp y)
{
  if (x == 0) return 0;
  return pow(x, y);
}
MEM_ATTRIBUTE SVartyp _int(SVartyp x) { return trunc(x); }
MEM_ATTRIBUTE SVartyp sqr(SVartyp x) { return x * x; }
MEM_ATTRIBUTE SVartyp frac(SVartyp x) { return x - trunc(x); }
MEM_ATTRIBUTE SVartyp sign(SVartyp x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
MEM_ATTRIBUTE SVartyp step(SVartyp x) { return x >= 0 ? 1 : 0; }
/* In the evaluator's order: x (1/pi) 180 and x (1/180) pi. */
MEM_ATTRIBUTE SVartyp deg(SVartyp x) { return x * ((SVartyp)1 / KX_PI) * (SVartyp)180; }
MEM_ATTRIBUTE SVartyp rad(SVartyp x) { return x * ((SVartyp)1 / (SVartyp)180) * KX_PI; }
/* Halves to the even neighbour (the default rounding mode), as the simulator rounds. */
MEM_ATTRIBUTE SVartyp KX_Round(SVartyp x) { return rint(x); }
#undef round
#LOCALDEFINE round(x) KX_Round(x)
/*END*/
