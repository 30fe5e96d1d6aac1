/*
 * This header declares the accumulator machine TSPS_ALU. Each instruction reads the operand of its
 * TSPS_AWLCmd, works on Accu() and moves the program counter. Accu() points to the value of the
 * top bracket level, and the bracket stack keeps it current through OnTopChanged. Opening a
 * bracket pushes a level that holds the pending instruction. ENDOF_B pops that level and runs the
 * pending instruction with the bracket's result as its operand. The overflow-check setting is
 * saved and loaded through the stream methods, and Modified tracks whether it changed since then.
 */
#pragma once
// The accumulator machine: every instruction works on the accumulator (the value of the top
// bracket level) and at most one operand, and advances the program counter itself. The
// instruction methods keep their published names; the instruction table binds to them by name
// through FindMethod.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "plc/engine/BraceStack.h"
#include "plc/engine/ComputedAWL.h"

namespace velix::plc {

// Forward declarations are enough because these types are only held by pointer.
class TLogMsgClass;
class TFunctionList;
class TFunctionBlockList;
class TExtStringStream;

class TSPS_ALU {
 public:
  TSPS_ALU(TLogMsgClass* log, TFunctionList* functions, TFunctionBlockList* blocks);
  // Copying is deleted because Braces' OnTopChanged captures this. A copy would keep updating the
  // original's AccuPtr.
  TSPS_ALU(const TSPS_ALU&) = delete;
  TSPS_ALU& operator=(const TSPS_ALU&) = delete;

  // ---- machine operations ----
  void Reset();
  int32_t ProgramCounter() const { return PC; }
  void SetProgramCounter(int32_t index);
  void AdvancePC(int32_t distance);
  // Parks the callback so that program counter moves cause no events. This does nothing when no
  // callback is set.
  void SuspendPCEvent();
  // Restores the parked callback and, when fire is set, reports the current counter once. This
  // does nothing when nothing is parked.
  void ResumePCEvent(bool fire);
  void SetOverflowCheck(bool flag);
  bool OverflowCheck() const { return Checked; }
  // Set only by a real change of the overflow check, and cleared by reading or writing the stream.
  bool IsModified() const { return Modified; }
  void ReadFromStream(TExtStringStream& stream);
  void WriteToStream(TExtStringStream& stream);
  static uint8_t CommonType(uint8_t accu, uint8_t operand);
  // AccuPtr stays null until the bracket stack first reports its top, so this may only be called
  // after that.
  TSPSVar& Accu() const { return *AccuPtr; }
  TSPS_BraceStack& Stack() { return Braces; }
  // The scratch variable that CopyOperand and PrepareLogical overwrite, so operands are converted
  // without changing the operand itself.
  TSPSVar& OperandTemp() { return *Temp; }

  static const std::vector<TAluMethod>& Methods();
  // Case-insensitive, as the instruction table's names are written; nullptr when unknown.
  static const TAluMethod* FindMethod(std::string_view name);

  // Called with the new counter after each change made through the program counter methods here.
  std::function<void(int32_t pc)> OnProgramCounter;

  // ---- logic, load and store, comparison, jump, bracket and call instructions ----
  void AND_(TSPS_AWLCmd& c);
  void OR_(TSPS_AWLCmd& c);
  void XOR_(TSPS_AWLCmd& c);
  void ANDN_(TSPS_AWLCmd& c);
  void ORN_(TSPS_AWLCmd& c);
  void XORN_(TSPS_AWLCmd& c);
  void _NOT(TSPS_AWLCmd& c);
  void BAND_(TSPS_AWLCmd& c);
  void BOR_(TSPS_AWLCmd& c);
  void BXOR_(TSPS_AWLCmd& c);
  void BANDN_(TSPS_AWLCmd& c);
  void BORN_(TSPS_AWLCmd& c);
  void BXORN_(TSPS_AWLCmd& c);
  void badd_(TSPS_AWLCmd& c);
  void bsub_(TSPS_AWLCmd& c);
  void bmul_(TSPS_AWLCmd& c);
  void bdiv_(TSPS_AWLCmd& c);
  void bmod_(TSPS_AWLCmd& c);
  void BLOWT_(TSPS_AWLCmd& c);
  void BLOWEQ_(TSPS_AWLCmd& c);
  void BEQUAL_(TSPS_AWLCmd& c);
  void BNEQUAL_(TSPS_AWLCmd& c);
  void BGREATEQ_(TSPS_AWLCmd& c);
  void BGREATT_(TSPS_AWLCmd& c);
  void ENDOF_B(TSPS_AWLCmd& c);
  void LD_(TSPS_AWLCmd& c);
  void LDN_(TSPS_AWLCmd& c);
  void ST_(TSPS_AWLCmd& c);
  void STN_(TSPS_AWLCmd& c);
  void STC_(TSPS_AWLCmd& c);
  void STCN_(TSPS_AWLCmd& c);
  void LOWT_(TSPS_AWLCmd& c);
  void LOWEQ_(TSPS_AWLCmd& c);
  void EQUAL_(TSPS_AWLCmd& c);
  void NEQUAL_(TSPS_AWLCmd& c);
  void GREATEQ_(TSPS_AWLCmd& c);
  void GREATT_(TSPS_AWLCmd& c);
  void JMP_(TSPS_AWLCmd& c);
  void JMPC_(TSPS_AWLCmd& c);
  void JMPCN_(TSPS_AWLCmd& c);
  void JMPL_(TSPS_AWLCmd& c);
  void RET_(TSPS_AWLCmd& c);
  void RETC_(TSPS_AWLCmd& c);
  void RETCN_(TSPS_AWLCmd& c);
  void CALL_(TSPS_AWLCmd& c);
  void CALLC_(TSPS_AWLCmd& c);
  void CALLCN_(TSPS_AWLCmd& c);
  void CALLFCT(TSPS_AWLCmd& c);

  // ---- arithmetic, real functions, conversions and shifts ----
  void add_(TSPS_AWLCmd& c);
  void sub_(TSPS_AWLCmd& c);
  void mul_(TSPS_AWLCmd& c);
  void div_(TSPS_AWLCmd& c);
  void mod_(TSPS_AWLCmd& c);
  void _neg(TSPS_AWLCmd& c);
  void _abs(TSPS_AWLCmd& c);
  void _sqrt(TSPS_AWLCmd& c);
  void _ln(TSPS_AWLCmd& c);
  void _log(TSPS_AWLCmd& c);
  void _exp(TSPS_AWLCmd& c);
  void _sin(TSPS_AWLCmd& c);
  void _cos(TSPS_AWLCmd& c);
  void _tan(TSPS_AWLCmd& c);
  void _asin(TSPS_AWLCmd& c);
  void _acos(TSPS_AWLCmd& c);
  void _atan(TSPS_AWLCmd& c);
  template <uint8_t X, uint8_t Y>
  void ConvertInstr(TSPS_AWLCmd& c);
  void SHL_(TSPS_AWLCmd& c);
  void SHR_(TSPS_AWLCmd& c);
  void ROL_(TSPS_AWLCmd& c);
  void ROR_(TSPS_AWLCmd& c);

  // ---- internal operations ----
  [[noreturn]] static void RaiseError(int kind, uint8_t accuType = 0, uint8_t requiredType = 0);
  void PrepareLogical(const TSPSVar& operand);
  void SetCheckedResult(int64_t value);
  void OpenBracket(TSPS_AWLCmd& c, const TAluMethod* pending);

 private:
  enum class LogicOp { And, Or, Xor };
  enum class CmpOp { Lt, Le, Eq, Ne, Ge, Gt };
  enum class ArithOp { Add, Sub };
  void Logic(TSPS_AWLCmd& c, LogicOp op, bool negateOperand);
  void Compare(TSPS_AWLCmd& c, CmpOp op);
  bool AccuAsBool();
  void ConditionalJump(TSPS_AWLCmd& c, bool when);
  void CallInstance(TSPS_AWLCmd& c, TFunctionList* list);
  void ConditionalCall(TSPS_AWLCmd& c, bool when);
  void AddSub(TSPS_AWLCmd& c, ArithOp op);
  void RealFunction(long double (*fn)(long double));
  void WriteWrapped(int64_t value);
  void Shift(TSPS_AWLCmd& c, int kind);
  TSPSVar& CopyOperand(TSPS_AWLCmd& c);

  TSPSVarPtr Temp;
  int32_t PC = 0;
  TSPS_BraceStack Braces;
  // Holds OnProgramCounter between SuspendPCEvent and ResumePCEvent.
  std::function<void(int32_t)> ParkedPC;
  TFunctionBlockList* Blocks;
  TFunctionList* Functions;
  // Overflow checking starts switched on.
  bool Checked = true;
  TSPSVar* AccuPtr = nullptr;
  bool Modified = false;
  TLogMsgClass* Log;
};

}  // namespace velix::plc
