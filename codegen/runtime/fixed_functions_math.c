/* Library blocks of the transcendental functions of one and two variables in fixed point. The
   functions compute on integers only: an internal scale of 2^30 (Q30) in 64-bit integers, the
   sine table the generator writes, integer square roots, series on reduced arguments. Every
   result is rounded to the nearest unit of the format and held in the signal range. */

/*Fixed-point math core*/
/* Constants rounded to the nearest: ln 2, pi/4, pi/2 and pi/20 in Q30, pi/2 in Q61 (the
   reduction of large angles). */
#define KX_Q 30
#define KX_Q_ONE (1LL << KX_Q)
#define KX_LN2_Q30 744261118LL
#define KX_PI_4_Q30 843314857LL
#define KX_PI_2_Q30 1686629713LL
#define KX_PI_20_Q30 168662971LL
#define KX_PI_2_Q61 3622009729038561421ULL

/* floor(v / 2^s) for s >= 0. */
long long KX_MathFloorShift(long long v, int s)
{
  if (s <= 0) return v;
  return v >= 0 ? v >> s : -(long long)(((unsigned long long)(-v) + (1ULL << s) - 1) >> s);
}

/* floor(a * b / 2^s) for a, b >= 0, held at 2^62. */
long long KX_MathUMulShr(unsigned long long a, unsigned long long b, int s)
{
  const unsigned long long m = 0xFFFFFFFFULL;
  unsigned long long ll = (a & m) * (b & m), lh = (a & m) * (b >> 32), hl = (a >> 32) * (b & m);
  unsigned long long hh = (a >> 32) * (b >> 32), mid = (ll >> 32) + (lh & m) + (hl & m);
  unsigned long long hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32), lo = (mid << 32) | (ll & m);
  if (s >= 64) return hi >> (s - 64) >= (1ULL << 62) ? (1LL << 62) : (long long)(hi >> (s - 64));
  if (s > 0)
  {
    if (hi >> s != 0) return 1LL << 62;
    lo = (lo >> s) | (hi << (64 - s));
  }
  else if (hi != 0) return 1LL << 62;
  return lo >= (1ULL << 62) ? (1LL << 62) : (long long)lo;
}

/* Q30 product of two values of either sign (truncated towards zero). */
long long KX_MathMulQ(long long a, long long b)
{
  const long long p = KX_MathUMulShr(a < 0 ? -a : a, b < 0 ? -b : b, KX_Q);
  return (a < 0) != (b < 0) ? -p : p;
}

/* A signal value in Q30 (F > 30: rounded down). */
long long KX_MathToQ(SVartyp x)
{
  return FracPart <= KX_Q ? (long long)x * (1LL << (KX_Q - FracPart)) : KX_MathFloorShift(x, FracPart - KX_Q);
}

/* A value times 2^e (Q30) rounded to the nearest unit (halves up), held in the signal range. */
SVartyp KX_MathFromQ(long long v, int e)
{
  const int s = KX_Q - FracPart - e;
  if (s > 0) v = s >= 62 ? 0 : KX_MathFloorShift(v + (1LL << (s - 1)), s);
  else if (s < 0)
  {
    if (v != 0 && (-s >= 62 || (v < 0 ? -v : v) > ((long long)SignalMax >> -s))) return v > 0 ? SignalMax : SignalMin;
    v *= 1LL << -s;
  }
  return v > SignalMax ? SignalMax : v < SignalMin ? SignalMin : (SVartyp)v;
}

/* The square root of v, rounded to the nearest (never a half). */
unsigned long long KX_MathISqrt(unsigned long long v)
{
  unsigned long long r = 0, bit = 1ULL << 62, n = v;
  while (bit > n) bit >>= 2;
  for (; bit != 0; bit >>= 2)
  {
    if (n >= r + bit)
    {
      n -= r + bit;
      r = (r >> 1) + bit;
    }
    else
      r >>= 1;
  }
  return v - r * r > r ? r + 1 : r;
}

/* e^v of v in Q30 as m 2^e with m in Q30 (1 <= m < 2): v = e ln2 + r, 0 <= r < ln2, and the
   series of e^r until a term vanishes. */
long long KX_MathExpQ(long long v, int *e)
{
  long long k = v >= 0 ? v / KX_LN2_Q30 : -((-v + KX_LN2_Q30 - 1) / KX_LN2_Q30);
  long long r = v - k * KX_LN2_Q30, term = KX_Q_ONE, sum = KX_Q_ONE;
  int j;
  for (j = 1; j <= 30 && term != 0; ++j)
  {
    term = KX_MathMulQ(term, r) / j;
    sum += term;
  }
  *e = (int)k;
  return sum;
}

/* ln of a positive signal in Q30: x = m 2^p with m in [1, 2), s = (m - 1)/(m + 1),
   ln m = 2 (s + s^3/3 + s^5/5 + ...) until a term vanishes, plus p ln2. */
long long KX_MathLnQ(SVartyp x)
{
  unsigned long long m = (unsigned long long)x;
  int p = KX_Q - FracPart, j;
  long long s, s2, t, sum;
  while (m >= 2ULL << KX_Q) m >>= 1, ++p;
  while (m < 1ULL << KX_Q) m <<= 1, --p;
  s = (long long)(((m - KX_Q_ONE) << KX_Q) / (m + KX_Q_ONE));
  s2 = KX_MathMulQ(s, s);
  t = s, sum = s;
  for (j = 3; j < 80; j += 2)
  {
    t = KX_MathMulQ(t, s2);
    if (t / j == 0) break;
    sum += t / j;
  }
  return 2 * sum + p * KX_LN2_Q30;
}

/* e^v (v in Q30) as a signal: 0 below -64, SignalMax above 64. */
SVartyp KX_MathExpSignal(long long v)
{
  int e;
  long long m;
  if (v > 64 * KX_Q_ONE) return SignalMax;
  if (v < -64 * KX_Q_ONE) return 0;
  m = KX_MathExpQ(v, &e);
  return KX_MathFromQ(m, e);
}

/* The parity of the whole number nearest to a / b (a, b > 0; halves to the even one): 1 odd. */
int KX_MathNearestOdd(unsigned long long a, unsigned long long b)
{
  unsigned long long q = a / b, r = a % b;
  if (2 * r > b || (2 * r == b && (q & 1))) ++q;
  return (int)(q & 1);
}

/* e^v for the magnitude v (Q30, held at 2^36: e^64 leaves every format) with the sign
   `negative`, negated when `odd`. */
SVartyp KX_MathPower(long long v, int negative, int odd)
{
  SVartyp y;
  if (v > 1LL << 36) v = 1LL << 36;
  y = KX_MathExpSignal(negative ? -v : v);
  return odd ? -y : y;
}
/*END*/

/*Fixed-point sine core*/
#INSERTBLOCK /*Fixed-point math core*/
/* Sine and cosine of the signal x in Q30: |x| = k pi/2 + r (r in Q61 by binary long division
   with pi/2 in Q61), r = i pi/20 + d; sin r = S[i] cos d + S[10-i] sin d and cos r = S[10-i]
   cos d - S[i] sin d with the table S and the series of d up to d^5 and d^4. */
void KX_MathSinCos(SVartyp x, long long *sine, long long *cosine)
{
  unsigned long long r = (unsigned long long)(x < 0 ? -(long long)x : (long long)x), k = 0;
  long long rq, d, d2, d3, sd, cd, s, c, ti, tc;
  int n, i;
  for (n = 0; n < 61 - FracPart; ++n)
  {
    r <<= 1, k <<= 1;
    if (r >= KX_PI_2_Q61) r -= KX_PI_2_Q61, ++k;
  }
  rq = (long long)(r >> (61 - KX_Q));
  i = (int)(rq / KX_PI_20_Q30);
  if (i > 9) i = 9;
  d = rq - i * KX_PI_20_Q30;
  d2 = KX_MathMulQ(d, d), d3 = KX_MathMulQ(d2, d);
  sd = d - d3 / 6 + KX_MathMulQ(d3, d2) / 120;
  cd = KX_Q_ONE - d2 / 2 + KX_MathMulQ(d2, d2) / 24;
  ti = KX_MathToQ(SINUSVECTOR[i]), tc = KX_MathToQ(SINUSVECTOR[10 - i]);
  s = KX_MathMulQ(ti, cd) + KX_MathMulQ(tc, sd);
  c = KX_MathMulQ(tc, cd) - KX_MathMulQ(ti, sd);
  switch (k & 3)
  {
    case 0: *sine = s, *cosine = c; break;
    case 1: *sine = c, *cosine = -s; break;
    case 2: *sine = -s, *cosine = -c; break;
    default: *sine = -c, *cosine = s; break;
  }
  if (x < 0) *sine = -*sine;
}
/*END*/

/*sin function*/
#INSERTBLOCK /*Fixed-point sine core*/
MEM_ATTRIBUTE SVartyp Sinus(SVartyp x)
{
  long long s, c;
  KX_MathSinCos(x, &s, &c);
  return KX_MathFromQ(s, 0);
}
/*END*/

/*cos function*/
#INSERTBLOCK /*Fixed-point sine core*/
MEM_ATTRIBUTE SVartyp Cosinus(SVartyp x)
{
  long long s, c;
  KX_MathSinCos(x, &s, &c);
  return KX_MathFromQ(c, 0);
}
/*END*/

/*tan function*/
#INSERTBLOCK /*Fixed-point sine core*/
/* sin/cos in Q30 (truncated towards zero); a cosine of 0 gives SignalMax. */
MEM_ATTRIBUTE SVartyp Tangens(SVartyp x)
{
  long long s, c;
  KX_MathSinCos(x, &s, &c);
  if (c == 0) return SignalMax;
  return KX_MathFromQ((s * KX_Q_ONE) / c, 0);
}
/*END*/

/*exp function*/
#INSERTBLOCK /*Fixed-point math core*/
MEM_ATTRIBUTE SVartyp Expo(SVartyp x) { return KX_MathExpSignal(KX_MathToQ(x)); }
/*END*/

/*log function*/
#INSERTBLOCK /*Fixed-point math core*/
/* The natural logarithm (0 for x <= 0); the base argument is the format's e, which the series
   does not need. */
MEM_ATTRIBUTE SVartyp Loga(SVartyp x, SVartyp base)
{
  (void)base;
  return x > 0 ? KX_MathFromQ(KX_MathLnQ(x), 0) : 0;
}
/*END*/

/*sqrt function*/
#INSERTBLOCK /*Fixed-point math core*/
/* sqrt(x 2^F) rounded to the nearest; 0 for x <= 0. */
MEM_ATTRIBUTE SVartyp Sqroot(SVartyp x)
{
  return x > 0 ? (SVartyp)KX_MathISqrt((unsigned long long)x << FracPart) : 0;
}
/*END*/

/*Sqrt(x^2+y^2)*/
#INSERTBLOCK /*Fixed-point math core*/
MEM_ATTRIBUTE SVartyp xyAbs(SVartyp x, SVartyp y)
{
  const unsigned long long r = KX_MathISqrt((unsigned long long)((long long)x * x) + (unsigned long long)((long long)y * y));
  return r > (unsigned long long)SignalMax ? SignalMax : (SVartyp)r;
}
/*END*/

/*arctan(x/y)*/
#INSERTBLOCK /*Fixed-point math core*/
/* atan(y/x); at x = 0 +-PI_DIV_2 by the sign of y (-PI_DIV_2 for y = 0). With t = min/max of
   |x|, |y| in Q30, u = (t - 1)/(t + 1) above tan(pi/8), atan = pi/4 + atan(u), and the series
   u - u^3/3 + u^5/5 ... until a term vanishes. */
MEM_ATTRIBUTE SVartyp Arctan(SVartyp x, SVartyp y)
{
  const long long a = y < 0 ? -(long long)y : y, b = x < 0 ? -(long long)x : x;
  long long t, u, u2, term, sum, angle;
  int j, negative;
  if (x == 0) return y > 0 ? PI_DIV_2 : -PI_DIV_2;
  t = a <= b ? (a << KX_Q) / b : (b << KX_Q) / a;
  angle = 0;
  if (t > 444758426LL) /* tan(pi/8) in Q30 */
  {
    u = (t - KX_Q_ONE) * KX_Q_ONE / (t + KX_Q_ONE);
    angle = KX_PI_4_Q30;
  }
  else
    u = t;
  negative = u < 0;
  if (negative) u = -u;
  u2 = KX_MathMulQ(u, u);
  term = u, sum = u;
  for (j = 3; j < 100; j += 2)
  {
    term = KX_MathMulQ(term, u2);
    if (term / j == 0) break;
    sum += (j & 2) ? -(term / j) : term / j;
  }
  angle += negative ? -sum : sum;
  if (a > b) angle = KX_PI_2_Q30 - angle;
  return KX_MathFromQ((x < 0) != (y < 0) ? -angle : angle, 0);
}
/*END*/

/*X^Y*/
#INSERTBLOCK /*Fixed-point math core*/
/* e^(y ln x) for x > 0; 0^y = One for y = 0, else 0; a negative base takes the sign of the
   nearest whole exponent (halves to even). */
MEM_ATTRIBUTE SVartyp x_Pow_y(SVartyp x, SVartyp y)
{
  const long long ay = y < 0 ? -(long long)y : y;
  long long l;
  if (x == 0) return y == 0 ? One : 0;
  l = KX_MathLnQ(x < 0 ? -x : x);
  return KX_MathPower(KX_MathUMulShr((unsigned long long)(l < 0 ? -l : l), (unsigned long long)ay, FracPart),
                      (l < 0) != (y < 0), x < 0 && ay != 0 && KX_MathNearestOdd((unsigned long long)ay, 1ULL << FracPart));
}
/*END*/

/*X^(1/Y)*/
#INSERTBLOCK /*Fixed-point math core*/
/* e^(ln x / y); y = 0 gives SignalMax for x > 0, else SignalMin; a negative base as x_Pow_y
   with the exponent 1/y. */
MEM_ATTRIBUTE SVartyp yndSqroot(SVartyp x, SVartyp y)
{
  const long long ay = y < 0 ? -(long long)y : y;
  long long l, la, q, v;
  if (y == 0) return x > 0 ? SignalMax : SignalMin;
  if (x == 0) return 0;
  l = KX_MathLnQ(x < 0 ? -x : x), la = l < 0 ? -l : l;
  q = la / ay;
  v = q >= (1LL << 36) >> FracPart ? 1LL << 36 : q * (1LL << FracPart) + ((la % ay) << FracPart) / ay;
  return KX_MathPower(v, (l < 0) != (y < 0), x < 0 && KX_MathNearestOdd(1ULL << FracPart, (unsigned long long)ay));
}
/*END*/
