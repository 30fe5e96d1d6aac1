// Logic, load and store, set and reset, comparison and bracket-opening instructions.
#include "plc/engine/Alu.h"

namespace velix::plc {

// Reads the operand prepared by PrepareLogical from Temp. A BOOL accumulator gets a logical
// result, while any other type gets a bitwise one on the DWORD views.
void TSPS_ALU::Logic(TSPS_AWLCmd& c, LogicOp op, bool negateOperand) {
  TSPSVar* operand = c.Operand();
  if (!operand) RaiseError(1);
  PrepareLogical(*operand);
  TSPSVar& a = Accu();
  if (a.Type() == spsBool) {
    bool y = Temp->GetBool();
    // Only the operand is negated, before combining; e.g. ANDN with x = 1100b and y = 1010b gives
    // 1100b & 0101b = 0100b.
    if (negateOperand) y = !y;
    const bool x = a.GetBool();
    a.SetBool(op == LogicOp::And ? (x && y) : op == LogicOp::Or ? (x || y) : (x != y));
  } else {
    uint32_t y = Temp->GetDWord();
    if (negateOperand) y = ~y;
    const uint32_t x = a.GetDWord();
    // Bitwise on all four bytes: the own storage of accumulator and temporary holds them, and
    // the setter of the common type keeps only its width.
    WriteWrapped(static_cast<int64_t>(op == LogicOp::And ? (x & y) : op == LogicOp::Or ? (x | y) : (x ^ y)));
  }
  AdvancePC(1);
}

void TSPS_ALU::AND_(TSPS_AWLCmd& c) { Logic(c, LogicOp::And, false); }
void TSPS_ALU::OR_(TSPS_AWLCmd& c) { Logic(c, LogicOp::Or, false); }
void TSPS_ALU::XOR_(TSPS_AWLCmd& c) { Logic(c, LogicOp::Xor, false); }
void TSPS_ALU::ANDN_(TSPS_AWLCmd& c) { Logic(c, LogicOp::And, true); }
void TSPS_ALU::ORN_(TSPS_AWLCmd& c) { Logic(c, LogicOp::Or, true); }
void TSPS_ALU::XORN_(TSPS_AWLCmd& c) { Logic(c, LogicOp::Xor, true); }

namespace {
// The value of an integer view, complemented within its width.
void Complement(TSPSVar& v) {
  // Complements within the width of the view's type, e.g. BYTE 0x0F becomes 0xF0; any type without
  // a case here, such as REAL or TIME, raises error 1.
  switch (v.Type()) {
    case spsBool: v.SetBool(!v.GetBool()); break;
    case spsByte: v.SetByte(static_cast<uint8_t>(~v.GetByte())); break;
    case spsWord: v.SetWord(static_cast<uint16_t>(~v.GetWord())); break;
    case spsDWord: v.SetDWord(~v.GetDWord()); break;
    case spsInt: v.SetInt(static_cast<int16_t>(~v.GetInt())); break;
    case spsDInt: v.SetDInt(~v.GetDInt()); break;
    default: TSPS_ALU::RaiseError(1);
  }
}
}  // namespace

void TSPS_ALU::_NOT(TSPS_AWLCmd&) {
  Complement(Accu());
  AdvancePC(1);
}

// Each bracket instruction looks up the method of its pending operation by name once, in a
// function-local static, and passes it to OpenBracket; e.g. BAND_ pairs with AND_.
#define BRACKET(method, pending)                              \
  void TSPS_ALU::method(TSPS_AWLCmd& c) {                     \
    static const TAluMethod* const m = FindMethod(#pending);  \
    OpenBracket(c, m);                                        \
  }
BRACKET(BAND_, AND_)
BRACKET(BOR_, OR_)
BRACKET(BXOR_, XOR_)
BRACKET(BANDN_, ANDN_)
BRACKET(BORN_, ORN_)
BRACKET(BXORN_, XORN_)
BRACKET(badd_, add_)
BRACKET(bsub_, sub_)
BRACKET(bmul_, mul_)
BRACKET(bdiv_, div_)
BRACKET(bmod_, mod_)
BRACKET(BLOWT_, LOWT_)
BRACKET(BLOWEQ_, LOWEQ_)
BRACKET(BEQUAL_, EQUAL_)
BRACKET(BNEQUAL_, NEQUAL_)
BRACKET(BGREATEQ_, GREATEQ_)
BRACKET(BGREATT_, GREATT_)
#undef BRACKET

void TSPS_ALU::LD_(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  if (!op || !IsValueType(op->Type())) RaiseError(1);
  Accu().CopyFrom(*op);
  AdvancePC(1);
}

void TSPS_ALU::LDN_(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  // REAL and TIME are refused here because Complement has no case for them.
  if (!op || !IsValueType(op->Type()) || op->Type() == spsReal || op->Type() == spsTime) RaiseError(1);
  Accu().CopyFrom(*op);
  Complement(Accu());
  AdvancePC(1);
}

void TSPS_ALU::ST_(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  if (!op) RaiseError(1);
  Temp->CopyFrom(Accu());
  // The conversion happens in Temp, so storing leaves the accumulator's type and value as they
  // were.
  Temp->ConvertTo(Checked, op->Type());
  op->Assign(*Temp);
  AdvancePC(1);
}

void TSPS_ALU::STN_(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  if (!op) RaiseError(1);
  Temp->CopyFrom(Accu());
  Temp->ConvertTo(Checked, op->Type());
  // Complemented after the conversion, so in the width of the target's type.
  Complement(*Temp);
  op->Assign(*Temp);
  AdvancePC(1);
}

// Converting a copy keeps the accumulator's type, but overwrites Temp, so callers must not rely on
// Temp across this call.
bool TSPS_ALU::AccuAsBool() {
  Temp->CopyFrom(Accu());
  Temp->ConvertTo(false, spsBool);
  return Temp->GetBool();
}

void TSPS_ALU::STC_(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  if (!op) RaiseError(1);
  // Only sets: a false accumulator leaves the operand unchanged; STCN_ resets under the same
  // condition.
  if (AccuAsBool()) op->SetBool(true);
  AdvancePC(1);
}

void TSPS_ALU::STCN_(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  if (!op) RaiseError(1);
  if (AccuAsBool()) op->SetBool(false);
  AdvancePC(1);
}

void TSPS_ALU::Compare(TSPS_AWLCmd& c, CmpOp op) {
  TSPSVar* operand = c.Operand();
  if (!operand || !IsValueType(operand->Type())) RaiseError(1);
  TSPSVar& a = Accu();
  // TIME compares only with TIME; mixing it with any other type raises error 1.
  if ((a.Type() == spsTime) != (operand->Type() == spsTime)) RaiseError(1);
  const uint8_t t = CommonType(a.Type(), operand->Type());
  if (t == spsBool) RaiseError(1);
  Temp->CopyFrom(*operand);
  Temp->ConvertTo(Checked, t);
  // The accumulator itself is converted, which is harmless because it is overwritten with the BOOL
  // result below.
  a.ConvertTo(Checked, t);
  if (Temp->Type() != a.Type()) RaiseError(1);
  int cmp;
  if (t == spsReal) {
    const float x = a.GetReal(), y = Temp->GetReal();
    // An unordered pair (NaN) satisfies only NE.
    if (x != x || y != y)
      cmp = 2;
    else
      cmp = x < y ? -1 : x > y ? 1 : 0;
  } else {
    // Every integer common type is compared through 64 bits, so DWORD and DINT values alike keep
    // their order.
    const int64_t x = a.AsInt64(), y = Temp->AsInt64();
    cmp = x < y ? -1 : x > y ? 1 : 0;
  }
  bool r;
  // Maps the three-way result; e.g. accumulator 3 and operand 5 give cmp -1, so LT and LE yield
  // TRUE. The unordered value 2 matches only Ne.
  switch (op) {
    case CmpOp::Lt: r = cmp == -1; break;
    case CmpOp::Le: r = cmp == -1 || cmp == 0; break;
    case CmpOp::Eq: r = cmp == 0; break;
    case CmpOp::Ne: r = cmp != 0; break;
    case CmpOp::Ge: r = cmp == 1 || cmp == 0; break;
    default: r = cmp == 1; break;
  }
  a.SetBool(r);  // bit 0 of the accumulator's storage; the type becomes BOOL
  AdvancePC(1);
}

void TSPS_ALU::LOWT_(TSPS_AWLCmd& c) { Compare(c, CmpOp::Lt); }
void TSPS_ALU::LOWEQ_(TSPS_AWLCmd& c) { Compare(c, CmpOp::Le); }
void TSPS_ALU::EQUAL_(TSPS_AWLCmd& c) { Compare(c, CmpOp::Eq); }
void TSPS_ALU::NEQUAL_(TSPS_AWLCmd& c) { Compare(c, CmpOp::Ne); }
void TSPS_ALU::GREATEQ_(TSPS_AWLCmd& c) { Compare(c, CmpOp::Ge); }
void TSPS_ALU::GREATT_(TSPS_AWLCmd& c) { Compare(c, CmpOp::Gt); }

}  // namespace velix::plc
