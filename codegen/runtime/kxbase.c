/* Library blocks of generated controller code. Each block starts at its marker comment and
   ends at the end marker; the generator copies the blocks a controller needs. */

/*No Range Check*/
#define RANGE(x) (x)
/*END*/

/*Range Check*/
#define RANGE(x) KX_Range((CastVartyp)(x))
MEM_ATTRIBUTE SVartyp KX_Range(CastVartyp x)
{
  if (x > (CastVartyp)SignalMax) return SignalMax;
  if (x < (CastVartyp)SignalMin) return SignalMin;
  return (SVartyp)x;
}
/*END*/

/*MUL-DIV-Floatingpoint*/
#define MUL(a,b) ((SVartyp)(a)*(SVartyp)(b))
#define DIV(a,b) ((SVartyp)(a)/(SVartyp)(b))
/*END*/

/*MUL-DIV-16-BIT-Without-Shift*/
#define MUL(a,b) RANGE(((CastVartyp)(a)*(CastVartyp)(b))/Mask[FracPart])
#define DIV(a,b) RANGE(((CastVartyp)(a)*Mask[FracPart])/(CastVartyp)(b))
/*END*/

/*MUL-DIV-16-BIT-SHR*/
#define MUL(a,b) RANGE(((CastVartyp)(a)*(CastVartyp)(b))>>FracPart)
#define DIV(a,b) RANGE(((CastVartyp)(a)<<FracPart)/(CastVartyp)(b))
/*END*/

/*MUL-DIV-16-BIT-SHL*/
#define MUL(a,b) RANGE(((CastVartyp)(a)*(CastVartyp)(b))/((CastVartyp)1<<FracPart))
#define DIV(a,b) RANGE(((CastVartyp)(a)*((CastVartyp)1<<FracPart))/(CastVartyp)(b))
/*END*/

/*MUL-DIV-32-BIT*/
#define MUL(a,b) RANGE(((long long)(a)*(long long)(b))/((long long)1<<FracPart))
#define DIV(a,b) RANGE(((long long)(a)*((long long)1<<FracPart))/(long long)(b))
/*END*/

/*MUL-DIV-32-BIT-Without-Shift*/
#define MUL(a,b) RANGE(((long long)(a)*(long long)(b))/(long long)Mask[FracPart])
#define DIV(a,b) RANGE(((long long)(a)*(long long)Mask[FracPart])/(long long)(b))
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
