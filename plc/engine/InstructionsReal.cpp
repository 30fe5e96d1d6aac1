// The real functions: the accumulator's value in extended precision, the function, the result
// rounded to single. Domain errors are explicit checks.
#include <cmath>

#include "plc/engine/Alu.h"

namespace velix::plc {

// Accepts any value type except BOOL and TIME. The value is widened, passed to fn, rounded to
// single and stored as REAL, so the accumulator's type becomes REAL. An exception from fn leaves
// the accumulator unchanged.
void TSPS_ALU::RealFunction(long double (*fn)(long double)) {
  TSPSVar& a = Accu();
  if (a.Type() == spsBool || a.Type() == spsTime || !IsValueType(a.Type())) RaiseError(1);
  a.SetReal(RoundToSingle(fn(a.AsDouble())));
  AdvancePC(1);
}

namespace {
long double Sqrt(long double x) {
  // Domain errors are thrown before the library call is made.
  if (x < 0) throw EInvalidOp();
  return sqrtl(x);
}
long double Ln(long double x) {
  // Zero is reported as division by zero, a negative argument as an invalid operation.
  if (x == 0) throw EZeroDivide();
  if (x < 0) throw EInvalidOp();
  return logl(x);
}
long double Log10(long double x) {
  if (x == 0) throw EZeroDivide();
  if (x < 0) throw EInvalidOp();
  return log10l(x);
}
long double Exp(long double x) { return expl(x); }
long double Sin(long double x) { return sinl(x); }
long double Cos(long double x) { return cosl(x); }
long double Tan(long double x) { return tanl(x); }
long double Asin(long double x) {
  if (x > 1 || x < -1) throw EInvalidOp();
  // Computed as atan2(x, sqrt(1 - x²)), which needs no division; at x = 1 this is atan2(1, 0), a
  // quarter turn.
  return atan2l(x, sqrtl(1 - x * x));
}
long double Acos(long double x) {
  if (x > 1 || x < -1) throw EInvalidOp();
  // At x = -1 this is atan2(0, -1), a half turn; at x = 1 it is 0.
  return atan2l(sqrtl(1 - x * x), x);
}
long double Atan(long double x) { return atanl(x); }
}  // namespace

void TSPS_ALU::_sqrt(TSPS_AWLCmd&) { RealFunction(Sqrt); }
void TSPS_ALU::_ln(TSPS_AWLCmd&) { RealFunction(Ln); }
void TSPS_ALU::_log(TSPS_AWLCmd&) { RealFunction(Log10); }
void TSPS_ALU::_exp(TSPS_AWLCmd&) { RealFunction(Exp); }
void TSPS_ALU::_sin(TSPS_AWLCmd&) { RealFunction(Sin); }
void TSPS_ALU::_cos(TSPS_AWLCmd&) { RealFunction(Cos); }
void TSPS_ALU::_tan(TSPS_AWLCmd&) { RealFunction(Tan); }
void TSPS_ALU::_asin(TSPS_AWLCmd&) { RealFunction(Asin); }
void TSPS_ALU::_acos(TSPS_AWLCmd&) { RealFunction(Acos); }
void TSPS_ALU::_atan(TSPS_AWLCmd&) { RealFunction(Atan); }

}  // namespace velix::plc
