// The machine operations of the accumulator machine: reset, program counter, settings, the
// common type, operand alignment, checked results, brackets and the table of named methods.
#include <algorithm>

#include "plc/engine/Alu.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/SectionStream.h"

namespace velix::plc {

void AppendConversionMethods(std::vector<TAluMethod>& methods);

// Temp starts as an owned DInt and is reused for every operand copy.
TSPS_ALU::TSPS_ALU(TLogMsgClass* log, TFunctionList* functions, TFunctionBlockList* blocks)
    : Temp(TSPSVar::CreateOwned(spsDInt)), Blocks(blocks), Functions(functions), Log(log) {
  // Keeps AccuPtr on whichever level is currently the top, so Accu() always means the innermost
  // open bracket.
  Braces.OnTopChanged = [this](TSPSVar& top) { AccuPtr = &top; };
}

void TSPS_ALU::Reset() {
  Braces.Reset();
  PC = 0;
  if (OnProgramCounter) OnProgramCounter(0);
}

void TSPS_ALU::SetProgramCounter(int32_t index) {
  PC = index;
  if (OnProgramCounter) OnProgramCounter(PC);
}

// Relative move: a negative distance moves back.
void TSPS_ALU::AdvancePC(int32_t distance) {
  PC += distance;
  if (OnProgramCounter) OnProgramCounter(PC);
}

void TSPS_ALU::SuspendPCEvent() {
  if (!OnProgramCounter) return;
  ParkedPC = std::move(OnProgramCounter);
  OnProgramCounter = nullptr;
}

void TSPS_ALU::ResumePCEvent(bool fire) {
  if (!ParkedPC) return;
  OnProgramCounter = std::move(ParkedPC);
  ParkedPC = nullptr;
  if (fire) OnProgramCounter(PC);
}

void TSPS_ALU::SetOverflowCheck(bool flag) {
  // Modified is set only when the value really changes, so repeating the current setting leaves it
  // clean.
  if (flag == Checked) return;
  Checked = flag;
  Modified = true;
}

void TSPS_ALU::ReadFromStream(TExtStringStream& s) {
  // Without the section, Checked and Modified keep their values. After a successful read, the
  // stored state matches, so Modified is cleared.
  if (!s.FindSection("[CPU-PROPERTIES]", true)) return;
  Checked = s.ReadBoolean();
  Modified = false;
}

void TSPS_ALU::WriteToStream(TExtStringStream& s) {
  s.WriteLine("[CPU-PROPERTIES]");
  s.WriteBoolean(Checked);
  Modified = false;
}

// Real wins over Time, which wins over DInt. Otherwise the accumulator's type leads. For example,
// (Word, Int) gives DInt but (Int, Word) gives Int, and (Byte, Bool) gives Byte but (Bool, Byte)
// gives Bool.
uint8_t TSPS_ALU::CommonType(uint8_t a, uint8_t b) {
  if (a == b) return a;
  if (a == spsReal || b == spsReal) return spsReal;
  if (a == spsTime || b == spsTime) return spsTime;
  if (a == spsDInt || b == spsDInt) return spsDInt;
  // Deliberately not symmetric: the accumulator's type decides.
  switch (a) {
    case spsBool: return spsBool;
    case spsByte: return b == spsWord ? spsWord : b == spsDWord ? spsDWord : b == spsInt ? spsInt : spsByte;
    case spsWord: return b == spsDWord ? spsDWord : b == spsInt ? spsDInt : spsWord;
    case spsDWord: return b == spsInt ? spsDInt : spsDWord;
    case spsInt: return b == spsDWord ? spsDInt : spsInt;
    default: return a;
  }
}

void TSPS_ALU::RaiseError(int kind, uint8_t accuType, uint8_t requiredType) {
  switch (kind) {
    case 2: throw ESPSOverflow("Es ist ein Überlauffehler aufgetreten!");
    case 3: throw ESPSOverflow("Es ist ein Unterlauffehler aufgetreten!");
    case 4:
      throw ESPSWrongType("Der Akkumulator enthält den Typ " + TypeName(accuType) + " statt " +
                          TypeName(requiredType) + "!");
    default: throw ESPSWrongType("Falscher Typ für diese Operation");
  }
}

TSPSVar& TSPS_ALU::CopyOperand(TSPS_AWLCmd& c) {
  TSPSVar* op = c.Operand();
  // A missing operand or one that is not a value type raises the generic type error.
  if (!op || !IsValueType(op->Type())) RaiseError(1);
  Temp->CopyFrom(*op);
  return *Temp;
}

void TSPS_ALU::PrepareLogical(const TSPSVar& operand) {
  const uint8_t a = Accu().Type(), b = operand.Type();
  // Real and Time cannot take part in logical operations. Accu() itself is converted in place to
  // the common type.
  if (a == spsReal || a == spsTime || b == spsReal || b == spsTime || !IsValueType(b)) RaiseError(1);
  Temp->CopyFrom(operand);
  const uint8_t t = CommonType(a, b);
  Temp->ConvertTo(false, t);
  Accu().ConvertTo(false, t);
}

void TSPS_ALU::WriteWrapped(int64_t v) {
  TSPSVar& a = Accu();
  // Only the low 32 bits survive. 300 into a Byte gives 44, and -1 into a Word gives 65535. Bool
  // takes whether v is nonzero, and Real takes the full value.
  const auto low = static_cast<uint32_t>(static_cast<uint64_t>(v));
  switch (a.Type()) {
    case spsByte: a.SetByte(static_cast<uint8_t>(low)); break;
    case spsWord: a.SetWord(static_cast<uint16_t>(low)); break;
    case spsDWord: a.SetDWord(low); break;
    case spsInt: a.SetInt(static_cast<int16_t>(low)); break;
    case spsDInt: a.SetDInt(static_cast<int32_t>(low)); break;
    case spsTime: a.SetTime(low); break;
    case spsBool: a.SetBool(v != 0); break;
    case spsReal: a.SetReal(static_cast<float>(v)); break;
    default: RaiseError(1);
  }
}

// An out-of-range result stays in the accumulator in wrapped form when the error is thrown. 70000
// into a Word leaves 4464, then raises an overflow. Bool and Real skip the range check.
void TSPS_ALU::SetCheckedResult(int64_t v) {
  WriteWrapped(v);  // the low bits are written first, as the accumulator then shows them
  int64_t lo, hi;
  switch (Accu().Type()) {
    case spsByte: lo = 0, hi = 255; break;
    case spsWord: lo = 0, hi = 65535; break;
    case spsDWord:
    case spsTime: lo = 0, hi = 4294967295LL; break;
    case spsInt: lo = -32768, hi = 32767; break;
    case spsDInt: lo = -2147483648LL, hi = 2147483647LL; break;
    default: return;
  }
  if (v > hi) RaiseError(2);
  if (v < lo) RaiseError(3);
}

void TSPS_ALU::OpenBracket(TSPS_AWLCmd& c, const TAluMethod* pending) {
  TSPSVar* op = c.Operand();
  if (!op || !IsValueType(op->Type())) RaiseError(1);
  // pending must not be null, because its Name is read here.
  auto element = std::make_shared<TStackElement>(pending, pending->Name);
  element->Value->CopyFrom(*op);
  // The copied operand becomes the accumulator of the new level. AdvancePC then moves on to the
  // first instruction inside the bracket.
  Braces.Push(std::move(element));
  AdvancePC(1);
}

void TSPS_ALU::ENDOF_B(TSPS_AWLCmd& c) {
  // Depth 1 is the base level that is always present.
  if (Braces.Depth() <= 1) RaiseError(1);  // a closing bracket without an open one
  TStackElementPtr element = Braces.Pop();
  TSPS_AWLCmd_1 closing(element->Pending, c.SourcePosition(), element->Value);
  // The pending instruction runs against the outer accumulator, with the bracket's result as its
  // operand, and moves the program counter itself.
  closing.Execute(*this);
}

namespace {
std::vector<TAluMethod> BuildMethods() {
  std::vector<TAluMethod> m = {
#define M(name) {#name, &TSPS_ALU::name}
      M(AND_), M(OR_), M(XOR_), M(ANDN_), M(ORN_), M(XORN_), M(_NOT), M(BAND_), M(BOR_), M(BXOR_),
      M(BANDN_), M(BORN_), M(BXORN_), M(badd_), M(bsub_), M(bmul_), M(bdiv_), M(bmod_), M(BLOWT_),
      M(BLOWEQ_), M(BEQUAL_), M(BNEQUAL_), M(BGREATEQ_), M(BGREATT_), M(ENDOF_B), M(LD_), M(LDN_),
      M(ST_), M(STN_), M(STC_), M(STCN_), M(LOWT_), M(LOWEQ_), M(EQUAL_), M(NEQUAL_), M(GREATEQ_),
      M(GREATT_), M(JMP_), M(JMPC_), M(JMPCN_), M(JMPL_), M(RET_), M(RETC_), M(RETCN_), M(CALL_),
      M(CALLC_), M(CALLCN_), M(CALLFCT), M(add_), M(sub_), M(mul_), M(div_), M(mod_), M(_neg),
      M(_abs), M(_sqrt), M(_ln), M(_log), M(_exp), M(_sin), M(_cos), M(_tan), M(_asin), M(_acos),
      M(_atan), M(SHL_), M(SHR_), M(ROL_), M(ROR_),
#undef M
  };
  // Adds the conversion instructions after the named methods.
  AppendConversionMethods(m);
  return m;
}
}  // namespace

const std::vector<TAluMethod>& TSPS_ALU::Methods() {
  // The table is built once, on the first call. C++11 makes the initialisation of a function-local
  // static safe across threads.
  static const std::vector<TAluMethod> methods = BuildMethods();
  return methods;
}

// Both sides are uppercased and the first match in table order wins, so "and_" finds AND_. The
// search is linear in the table's size.
const TAluMethod* TSPS_ALU::FindMethod(std::string_view name) {
  const std::string key = UpperCase(name);
  for (const TAluMethod& m : Methods())
    if (UpperCase(m.Name) == key) return &m;
  return nullptr;
}

}  // namespace velix::plc
