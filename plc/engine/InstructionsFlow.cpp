// Jumps, returns and function-block calls.
#include "plc/engine/Alu.h"
#include "plc/engine/FunctionBlocks.h"
#include "plc/engine/MessageLog.h"

namespace velix::plc {

// An unconditional jump that moves the program counter by the command's jump distance.
void TSPS_ALU::JMP_(TSPS_AWLCmd& c) { AdvancePC(c.JumpDistance()); }

void TSPS_ALU::ConditionalJump(TSPS_AWLCmd& c, bool when) {
  // When the accumulator, read as BOOL, differs from when, this falls through to the next command
  // (distance 1); e.g. JMPCN with a true accumulator advances by 1.
  AdvancePC(AccuAsBool() == when ? c.JumpDistance() : 1);
}

void TSPS_ALU::JMPC_(TSPS_AWLCmd& c) { ConditionalJump(c, true); }
void TSPS_ALU::JMPCN_(TSPS_AWLCmd& c) { ConditionalJump(c, false); }

void TSPS_ALU::JMPL_(TSPS_AWLCmd& c) {
  Temp->CopyFrom(Accu());
  Temp->ConvertTo(false, spsDWord);
  const uint32_t v = Temp->GetDWord();
  const int32_t d = c.JumpDistance();
  // Forms a jump list: a value v below a non-negative distance d selects the command v + 1 ahead,
  // otherwise the counter moves by d; e.g. d = 4, v = 2 advances 3, and v = 7 advances 4.
  AdvancePC(d >= 0 && v < static_cast<uint32_t>(d) ? static_cast<int32_t>(v) + 1 : d);
}

void TSPS_ALU::RET_(TSPS_AWLCmd& c) { AdvancePC(c.JumpDistance()); }
void TSPS_ALU::RETC_(TSPS_AWLCmd& c) { ConditionalJump(c, true); }
void TSPS_ALU::RETCN_(TSPS_AWLCmd& c) { ConditionalJump(c, false); }

void TSPS_ALU::CallInstance(TSPS_AWLCmd& c, TFunctionList* list) {
  auto* g = dynamic_cast<TSPS_AWLCmd_G*>(&c);
  if (!g || !list || g->InstanceIndex() < 0 || g->InstanceIndex() >= list->Count()) RaiseError(1);
  // Restoring this counter after Execute makes execution resume at the command right after the
  // call.
  const int32_t pc = PC;
  TFunction& f = list->GetItem(g->InstanceIndex());
  f.Execute();
  // An error leaves by exception before the counter is restored; a warning is logged at the call's
  // source position, cleared, and execution continues.
  if (f.HasError()) throw ESPSFBError(f.MessageText());
  if (f.HasWarning()) {
    if (Log) Log->AddMessage(this, f.MessageText(), c.SourcePosition());
    f.ClearErrorState();
  }
  SetProgramCounter(pc);
  AdvancePC(1);
}

void TSPS_ALU::CALL_(TSPS_AWLCmd& c) { CallInstance(c, Blocks); }
void TSPS_ALU::CALLFCT(TSPS_AWLCmd& c) { CallInstance(c, Functions); }

void TSPS_ALU::ConditionalCall(TSPS_AWLCmd& c, bool when) {
  if (AccuAsBool() == when)
    CallInstance(c, Blocks);
  else
    AdvancePC(1);
}

void TSPS_ALU::CALLC_(TSPS_AWLCmd& c) { ConditionalCall(c, true); }
void TSPS_ALU::CALLCN_(TSPS_AWLCmd& c) { ConditionalCall(c, false); }

}  // namespace velix::plc
