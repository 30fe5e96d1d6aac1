/* Structures and functions of the dynamic blocks in generated controller code (floating point).
   The functions live in the library blocks of dynamic.c; the generator copies the blocks a
   controller uses. An input passed by address points at the previous step's value of its
   signal ([1]); the value of the present step ([0]) lies just before it. */
#ifndef DYNAMIC_H
#define DYNAMIC_H

#ifndef MAX_DYNAMIC_ORDER
#define MAX_DYNAMIC_ORDER 8
#endif

/* A transfer function b(s)/a(s) in controllable canonical form with its integration state:
   x_i' = x_(i+1), x_n' = u - sum a_(i-1)/a_n x_i, y = sum c_i x_i + c_n v. */
typedef struct
{
  /* What a step reads first, close together: the low orders share few cache lines. */
  int n, uPrevSet;
  SVartyp uPrev;                        /* the input of the previous step (Runge-Kutta) */
  SVartyp x[MAX_DYNAMIC_ORDER];         /* states x_1..x_n at [0..n-1] */
  SVartyp ratio[MAX_DYNAMIC_ORDER];     /* a_(i-1)/a_n */
  SVartyp c[MAX_DYNAMIC_ORDER + 1];     /* output weights, c[n] the feed-through */
  SVartyp a[MAX_DYNAMIC_ORDER + 1];     /* denominator */
  SVartyp Phi[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER]; /* matrix exponential: e^(A h) */
  SVartyp H[MAX_DYNAMIC_ORDER];                      /* and the input column */
  /* Fixed point: the states and the matrix exponential's model with the lag form's guard bits;
     under Euler and Runge-Kutta the states on the model's own time scale 2^scale (z[i] is x_(i+1)
     times 2^(scale (n - i))), its coefficients (gratio) and output weights (gc) taken along */
  long long z[MAX_DYNAMIC_ORDER], GPhi[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], GH[MAX_DYNAMIC_ORDER];
  long long gratio[MAX_DYNAMIC_ORDER], gc[MAX_DYNAMIC_ORDER];
  int scale;
} KXCanonical;

/* The integration methods (the generator's IntMethod names one of them). */
void Euler(KXCanonical *s, SVartyp u);
void Runge_Kutta(KXCanonical *s, SVartyp u);
void IntegrationMethod(KXCanonical *s, SVartyp u);

typedef struct { SVartyp K; } PStruct;
/* Fixed point steps y and v = y'/omega (z[0], z[1]) with P = h omega, Q = 2 zeta h omega, all
   with the lag form's guard bits; under the matrix exponential with the discrete model Phi, H of
   that system. */
typedef struct
{
  SVartyp K, Omega, Zeta, yp0, y0;
  KXCanonical s;
  SVartyp uPrev;
  int uPrevSet;
  long long z[2], P, Q, Phi[2][2], H[2];
} PT2Struct;
/* Fixed point: a lag K/a(s) as a chain of first-order lags, z[i] the output of lag i + 1 and q[i]
   its step ratio h/T_(i+1), with more fraction bits than the format; under the matrix
   exponential the discrete model Phi, H of the chain. */
typedef struct
{
  int n, uPrevSet;
  SVartyp uPrev;
  long long z[MAX_DYNAMIC_ORDER], q[MAX_DYNAMIC_ORDER];
  long long Phi[MAX_DYNAMIC_ORDER][MAX_DYNAMIC_ORDER], H[MAX_DYNAMIC_ORDER];
} KXFixedLag;
/* Fixed point steps the lag as a chain of one lag with the chain's guard bits (KXFixedLag); the
   canonical form s is floating point's. A Runge-Kutta step reads ratio (1/T, the form's ratio[0])
   and weight (K/T, its c[0]) here, beside the form's head with the state and the previous input:
   one or two cache lines per lag and step instead of four, which a long chain of lags feels. */
typedef struct { SVartyp ratio, weight; KXCanonical s; SVartyp K, T, y0; KXFixedLag f; } PT1Struct;
typedef struct { SVartyp K, T1, T2, y0, yp0; KXCanonical s; KXFixedLag f; } PT1T2Struct;
typedef struct { SVartyp K, T; int n; SVartyp *A, *CT, *B, *X, *X0; KXCanonical s; KXFixedLag f; } PTNStruct;
/* The integrators' state z: in floating point the output itself, in fixed point the output with
   the lag form's guard bits (y is z rounded to the format). */
#ifdef FLOATINGPOINT
typedef SVartyp KXIntValue;
#else
typedef long long KXIntValue;
#endif
typedef struct { SVartyp Tn, ymax, ymin, y0, y; KXIntValue z; } IStruct;
typedef struct { SVartyp Tn, ymax, ymin, y0, y, uPrev; int uPrevSet; KXIntValue z; } RKIStruct;
typedef struct { SVartyp Tn, ymax, ymin, y0, y; int resetWasHigh; KXIntValue z; } RESIStruct;
typedef struct { SVartyp Tn, ymax, ymin, y0, y, uPrev; int uPrevSet, resetWasHigh; KXIntValue z; } RKRESIStruct;
typedef struct { SVartyp TD, y0; } DStruct;
typedef struct
{
  int POn, IOn, DOn, LimOn, AW;
  SVartyp Kr, Tn, Tv, INVTvz, ymax, ymin, y0;
  SVartyp YP, YI, YD, CI, CD, Alpha;
  /* Fixed point: the integral part and its factor Kr h/Tn, the derivative part and its factors
     Alpha and CD, with the lag form's guard bits */
  long long ZI, GCI, ZD, GAlpha, GCD;
} PIDT1Struct;
/* The adaptive PID controller: Kr, Tn and Tv scaled (adapt 0) or shifted (adapt 1) by inputs
   2 to 4, the limits scaled by input 5; KrEff, TnEff, TvEff the parameters of the step. */
typedef struct
{
  int POn, IOn, DOn, LimOn, adapt, AW;
  SVartyp Kr, Tn, Tv, INVTvz, ymax, ymin, y0;
  SVartyp YP, YI, YD, CI, CD, Alpha, KrEff, TnEff, TvEff;
  /* Fixed point: the integral part and its factor KrEff h/TnEff, the derivative part and its
     factors Alpha and CD, with the lag form's guard bits */
  long long ZI, GCI, ZD, GAlpha, GCD;
} ADAPIDT1Struct;
/* The variable delay: the history ring[(head + k) % size], k = 0 the newest, n the delay in
   steps (0 before the first step); said: the troubles already told on stderr (bits). */
typedef struct { SVartyp K, y0; int n, size, head; SVartyp *ring; int said; } VARDELAYStruct;
/* The dead time: HasDelay is the block's place in the diagram's order (1: it reads the previous
   step's input, 0: it feeds its input through), which the ring's length follows. */
typedef struct { SVartyp K, Tt, y0; int length, pos; SVartyp *buffer; int HasDelay; } DEADTIMEStruct;
typedef struct { SVartyp SampleTime, y0, EqualsDT, T, Tau; int n; } UNITDELAYStruct;

/* The state-space blocks: the model x' = A x + B u, y = CT x + d u as the generator writes it;
   under Euler and Runge-Kutta A holds the last row of the companion matrix (-N[0..n-1]), under
   the matrix exponential the whole balanced n x n matrix, row by row. HasDelay is the block's
   own answer, which chose the input's address: 1 the previous value's ([1]), 0 the present
   value's ([0]). A model without feed-through (d = 0) may still run without delay (a numerator
   of full degree with a zero leading coefficient, DT1 with TD = 0). */
typedef struct
{
  int n;
  SVartyp A[MAX_DYNAMIC_ORDER * MAX_DYNAMIC_ORDER], CT[MAX_DYNAMIC_ORDER], B[MAX_DYNAMIC_ORDER];
  SVartyp X[MAX_DYNAMIC_ORDER], d, y0;
  int HasDelay;
  KXCanonical s;
} ALLPASS1Struct;
typedef struct
{
  int n;
  SVartyp A[MAX_DYNAMIC_ORDER * MAX_DYNAMIC_ORDER], CT[MAX_DYNAMIC_ORDER], B[MAX_DYNAMIC_ORDER];
  SVartyp X[MAX_DYNAMIC_ORDER], d, y0;
  int HasDelay;
  KXCanonical s;
} ALLPASS2Struct;
typedef struct
{
  int n;
  SVartyp A[MAX_DYNAMIC_ORDER * MAX_DYNAMIC_ORDER], CT[MAX_DYNAMIC_ORDER], B[MAX_DYNAMIC_ORDER];
  SVartyp X[MAX_DYNAMIC_ORDER], d, y0;
  int HasDelay;
  KXCanonical s;
} DT1Struct;
typedef struct
{
  int n;
  SVartyp A[MAX_DYNAMIC_ORDER * MAX_DYNAMIC_ORDER], CT[MAX_DYNAMIC_ORDER], B[MAX_DYNAMIC_ORDER];
  SVartyp X[MAX_DYNAMIC_ORDER], d, y0;
  SVartyp x1;
  int HasDelay;
  KXCanonical s;
} LEADLAGStruct;
typedef struct { int n, HasDelay; SVartyp *A, *CT, *B, *X, d, y0; KXCanonical s; } TRANSFERFCTStruct;

/* The z-transfer function: the same layouts, stepped once per sample period T. */
typedef struct
{
  int n, HasDelay;
  SVartyp *A, *CT, *B, *X, d, y0, SampleTime;
  SVartyp T, Tau, UHeld, y;
  long long Z[MAX_DYNAMIC_ORDER]; /* fixed point: the states with the lag form's guard bits */
} ZTRANSFCTStruct;

/* The ODE system: the generated step function leaves the derivatives at X in XD; DGLIntMethod
   leaves the new states there. Der evaluates the derivatives at other states (the generated
   derivative function, set under Runge-Kutta and the matrix exponential); Started is 0 until
   the first call, which shows the initial output without integrating. */
typedef struct DGLSYSStructTag
{
  int n;
  SVartyp *X, *XD, *U, Y;
  int Started;
  void (*Der)(struct DGLSYSStructTag *p, const SVartyp *x, SVartyp *k);
} DGLSYSStruct;
void EulerDGL(DGLSYSStruct *p);
void Runge_KuttaDGL(DGLSYSStruct *p);
void DGLIntegrationMethod(DGLSYSStruct *p);

#endif
