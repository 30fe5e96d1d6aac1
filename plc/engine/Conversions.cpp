// The 55 explicit conversions X_TO_Y and the shift and rotate instructions.
#include "plc/engine/Alu.h"

namespace velix::plc {

// X is the type the accumulator must already have; otherwise error 4 is raised with the actual
// type and X. Y is the target type.
template <uint8_t X, uint8_t Y>
void TSPS_ALU::ConvertInstr(TSPS_AWLCmd&) {
  TSPSVar& a = Accu();
  if (a.Type() != X) RaiseError(4, a.Type(), X);
  a.ConvertTo(false, Y);  // always wrapping, whatever the overflow check says
  AdvancePC(1);
}

void AppendConversionMethods(std::vector<TAluMethod>& m) {
#define C(XN, YN, X, Y) m.push_back({XN "_TO_" YN, &TSPS_ALU::ConvertInstr<X, Y>})
// Each row lists every other type as a target. BOOL sources also skip TIME, so 8 rows give
// 7×7+6=55 instructions.
#define ROW(XN, X)                                                                  \
  if (X != spsBool) C(XN, "BOOL", X, spsBool);                                      \
  if (X != spsByte) C(XN, "BYTE", X, spsByte);                                      \
  if (X != spsWord) C(XN, "WORD", X, spsWord);                                      \
  if (X != spsDWord) C(XN, "DWORD", X, spsDWord);                                   \
  if (X != spsInt) C(XN, "INT", X, spsInt);                                         \
  if (X != spsDInt) C(XN, "DINT", X, spsDInt);                                      \
  if (X != spsReal) C(XN, "REAL", X, spsReal);                                      \
  if (X != spsTime && X != spsBool) C(XN, "TIME", X, spsTime);
  ROW("BOOL", spsBool)
  ROW("BYTE", spsByte)
  ROW("WORD", spsWord)
  ROW("DWORD", spsDWord)
  ROW("INT", spsInt)
  ROW("DINT", spsDInt)
  ROW("REAL", spsReal)
  ROW("TIME", spsTime)
#undef ROW
#undef C
}

void TSPS_ALU::Shift(TSPS_AWLCmd& c, int kind) {
  TSPSVar& a = Accu();
  if (!IsIntegerType(a.Type())) RaiseError(1);
  TSPSVar* op = c.Operand();
  if (!op || !IsValueType(op->Type())) RaiseError(1);
  // The count is copied and converted without check to BYTE, so the shift amount comes from that
  // single byte.
  Temp->CopyFrom(*op);
  Temp->ConvertTo(false, spsByte);
  const unsigned n = Temp->GetByte();
  const unsigned w = 8u * static_cast<unsigned>(a.SizeInBytes());
  // w is the accumulator's width in bits, and the mask keeps only those bits of the value read
  // through GetDWord.
  const uint64_t mask = (uint64_t{1} << w) - 1;
  const uint64_t v = static_cast<uint64_t>(a.GetDWord()) & mask;
  uint64_t r;
  if (kind < 2) {
    // Shifts take the count modulo 32 and give 0 once it reaches the width. A BYTE shifted by 9
    // becomes 0, while a shift by 33 moves it by 1.
    const unsigned s = n % 32;
    r = s >= w ? 0 : kind == 0 ? (v << s) & mask : v >> s;
  } else {
    const unsigned s = n % w;
    // A right rotation is done as a left rotation by the remaining bits: ROR 3 on a WORD (w=16)
    // rotates left by 13. Rotating by 0 or by w returns the value unchanged.
    const unsigned left = kind == 2 ? s : (w - s) % w;
    r = left == 0 ? v : ((v << left) | (v >> (w - left))) & mask;
  }
  WriteWrapped(static_cast<int64_t>(r));
  AdvancePC(1);
}

void TSPS_ALU::SHL_(TSPS_AWLCmd& c) { Shift(c, 0); }
void TSPS_ALU::SHR_(TSPS_AWLCmd& c) { Shift(c, 1); }
void TSPS_ALU::ROL_(TSPS_AWLCmd& c) { Shift(c, 2); }
void TSPS_ALU::ROR_(TSPS_AWLCmd& c) { Shift(c, 3); }

}  // namespace velix::plc
