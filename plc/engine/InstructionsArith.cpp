// ADD, SUB, MUL, DIV, MOD, NEG and ABS. Integer results are formed exactly and then checked or
// wrapped; REAL results are rounded to single precision; a zero divisor is an explicit error.
#include <cmath>

#include "plc/engine/Alu.h"

namespace velix::plc {

namespace {
// Multiplication uses the next wider type for BYTE, WORD and INT accumulators so the product has
// room before it is checked or wrapped; other types stay as they are.
uint8_t Widened(uint8_t t) {
  switch (t) {
    case spsByte: return spsWord;
    case spsWord: return spsDWord;
    case spsInt: return spsDInt;
    default: return t;
  }
}

TSPSVar& ValueOperand(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  if (!op || !IsValueType(op->Type())) TSPS_ALU::RaiseError(1);
  return *op;
}

// The exact 128-bit result clamped into the 64-bit range keeps its sign and its verdict: every
// clamped value lies far outside every PLC range.
int64_t Clamp64(__int128 v) {
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(v);
}
}  // namespace

void TSPS_ALU::AddSub(TSPS_AWLCmd& c, ArithOp op) {
  TSPSVar& operand = ValueOperand(c);
  TSPSVar& a = Accu();
  // TIME may only be added to or subtracted from TIME; mixing TIME with any other type raises
  // error 1.
  if ((a.Type() == spsTime) != (operand.Type() == spsTime)) RaiseError(1);
  const uint8_t t = CommonType(a.Type(), operand.Type());
  Temp->CopyFrom(operand);
  Temp->ConvertTo(Checked, t);
  a.ConvertTo(Checked, t);
  // This is checked only after both conversions, so a BOOL common type fails after the operands
  // have already been converted.
  if (t == spsBool) RaiseError(1);
  if (t == spsReal) {
    const long double x = a.GetReal(), y = Temp->GetReal();
    a.SetReal(RoundToSingle(op == ArithOp::Add ? x + y : x - y));
  } else {
    const int64_t x = a.AsInt64(), y = Temp->AsInt64();
    const int64_t r = op == ArithOp::Add ? x + y : x - y;
    // Checked mode hands the exact 64-bit result to the range check; otherwise the result is
    // wrapped into the accumulator's type.
    Checked ? SetCheckedResult(r) : WriteWrapped(r);
  }
  AdvancePC(1);
}

void TSPS_ALU::add_(TSPS_AWLCmd& c) { AddSub(c, ArithOp::Add); }
void TSPS_ALU::sub_(TSPS_AWLCmd& c) { AddSub(c, ArithOp::Sub); }

void TSPS_ALU::mul_(TSPS_AWLCmd& c) {
  TSPSVar& operand = ValueOperand(c);
  TSPSVar& a = Accu();
  if (a.Type() == spsTime && operand.Type() == spsTime) RaiseError(1);
  Temp->CopyFrom(operand);
  const uint8_t t = CommonType(a.Type(), operand.Type());
  if (t == spsTime) {
    // A time is only ever scaled by a non-negative factor, whatever the overflow check says.
    Temp->ConvertTo(true, spsTime);
    a.ConvertTo(true, spsTime);
  } else {
    Temp->ConvertTo(Checked, t);
    // Only the accumulator is widened, so the factor is range-checked in the common type while the
    // product is formed in 128 bits.
    a.ConvertTo(false, Widened(t));
  }
  if (t == spsBool) RaiseError(1);
  if (t == spsReal) {
    a.SetReal(RoundToSingle(static_cast<long double>(a.GetReal()) * Temp->GetReal()));
  } else {
    const __int128 r = static_cast<__int128>(a.AsInt64()) * Temp->AsInt64();
    // Checked mode clamps the 128-bit product to 64 bits; wrapping mode keeps only its low 64
    // bits.
    Checked ? SetCheckedResult(Clamp64(r)) : WriteWrapped(static_cast<int64_t>(static_cast<uint64_t>(r)));
  }
  AdvancePC(1);
}

void TSPS_ALU::div_(TSPS_AWLCmd& c) {
  TSPSVar& operand = ValueOperand(c);
  TSPSVar& a = Accu();
  // A TIME may be divided by a number, but a number may not be divided by a TIME.
  if (operand.Type() == spsTime && a.Type() != spsTime) RaiseError(1);
  Temp->CopyFrom(operand);
  if (a.Type() == spsBool || !IsValueType(a.Type())) RaiseError(1);
  const long double y = Temp->AsDouble();
  // The zero test runs before the accumulator changes, so a zero divisor throws with the
  // accumulator untouched.
  if (y == 0) throw EZeroDivide();
  if (a.Type() == spsReal) {
    a.SetReal(RoundToSingle(a.GetReal() / y));
  } else if (a.Type() == spsTime && Temp->Type() == spsTime) {
    // A TIME divided by a TIME is stored through SetReal as a rounded single-precision ratio.
    a.SetReal(RoundToSingle(a.AsDouble() / y));
  } else {
    // Integer quotients come from floating division truncated toward zero: -7 divided by 2 gives
    // -3.5, which becomes -3.
    const int64_t q = TruncToInt64(a.AsDouble() / y);
    Checked ? SetCheckedResult(q) : WriteWrapped(q);
  }
  AdvancePC(1);
}

void TSPS_ALU::mod_(TSPS_AWLCmd& c) {
  TSPSVar& operand = ValueOperand(c);
  TSPSVar& a = Accu();
  if ((a.Type() == spsTime) != (operand.Type() == spsTime)) RaiseError(1);
  // The remainder is computed in the common type and then converted back, without check, to this
  // type.
  const uint8_t remembered = a.Type();
  const uint8_t t = CommonType(a.Type(), operand.Type());
  Temp->CopyFrom(operand);
  Temp->ConvertTo(Checked, t);
  a.ConvertTo(Checked, t);
  if (t == spsBool) RaiseError(1);
  if (t == spsReal) {
    const long double x = a.GetReal(), y = Temp->GetReal();
    if (y == 0) throw EZeroDivide();
    // For REAL the quotient is truncated first: 7.5 MOD 2 gives q=3 and a remainder of 1.5.
    const long double q = static_cast<long double>(TruncToInt64(x / y));
    a.SetReal(RoundToSingle(x - q * y));
  } else {
    const int64_t x = a.AsInt64(), y = Temp->AsInt64();
    if (y == 0) throw EZeroDivide();
    // For example, -7 MOD 2 gives -1 and 7 MOD -2 gives 1.
    const int64_t r = x % y;  // the sign follows the dividend
    Checked ? SetCheckedResult(r) : WriteWrapped(r);
  }
  a.ConvertTo(false, remembered);
  AdvancePC(1);
}

void TSPS_ALU::_neg(TSPS_AWLCmd&) {
  TSPSVar& a = Accu();
  switch (a.Type()) {
    case spsByte:
      // BYTE becomes INT first so the negation has room: 200 becomes -200.
      a.ConvertTo(false, spsInt);
      a.SetInt(static_cast<int16_t>(-a.GetInt()));
      break;
    case spsWord:
    case spsDWord:
      // Only a DWORD is range-checked on its way to DINT, and only in checked mode.
      a.ConvertTo(a.Type() == spsDWord && Checked, spsDInt);
      [[fallthrough]];
    // Negating through the unsigned type wraps instead of overflowing, so the most negative DINT
    // stays the same.
    case spsDInt: a.SetDInt(static_cast<int32_t>(0u - static_cast<uint32_t>(a.GetDInt()))); break;
    case spsInt: a.SetInt(static_cast<int16_t>(0u - static_cast<uint16_t>(a.GetInt()))); break;
    case spsReal: a.SetReal(-a.GetReal()); break;
    default: RaiseError(1);
  }
  AdvancePC(1);
}

void TSPS_ALU::_abs(TSPS_AWLCmd&) {
  TSPSVar& a = Accu();
  switch (a.Type()) {
    case spsByte:
    case spsWord:
    // BYTE, WORD and DWORD values are never negative, so they are left as they are.
    case spsDWord: break;
    case spsInt:
      // INT -32768 has no positive counterpart and comes back as -32768.
      if (a.GetInt() < 0) a.SetInt(static_cast<int16_t>(0u - static_cast<uint16_t>(a.GetInt())));
      break;
    case spsDInt:
      if (a.GetDInt() < 0) a.SetDInt(static_cast<int32_t>(0u - static_cast<uint32_t>(a.GetDInt())));
      break;
    case spsReal: a.SetReal(std::fabs(a.GetReal())); break;
    default: RaiseError(1);
  }
  AdvancePC(1);
}

}  // namespace velix::plc
