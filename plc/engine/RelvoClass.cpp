/*
 * Runs one soft PLC: four memory areas, a compiled instruction list executed by the accumulator
 * machine, symbol tables with input, output and marker views, and function-block instances. A
 * compile calls BeginCompile, creates blocks through CreateFunctionBlock, then calls
 * BindSystemVariables to link the system symbols and rebuild the views. A simulation starts with
 * InitSimulation; each cycle starts with StartCycle and advances by ExecuteInstruction, directly
 * or through the two run methods. ReadInputs and WriteOutputs move values between host reals and
 * the port symbols. The watchdog times jump-class instructions, and breakpoints or the stop query
 * can halt a cycle part-way.
 */
#include "plc/engine/RelvoClass.h"

#include "platform/rtl/Cp1252.h"
#include "plc/engine/PlcTexts.h"
#include "plc/engine/SectionStream.h"

#include <cmath>
#include <limits>

namespace velix::plc {

namespace {
constexpr int32_t kLiteralAreaSize = 5120;
constexpr float kPi = 3.1415927f;
}  // namespace

// A null watchdog is replaced by a default one, so Dog is never null in the other methods.
TRelvo_Class::TRelvo_Class(uint16_t inputSize, uint16_t outputSize, uint16_t markerSize,
                           std::unique_ptr<TWatchDog> watchdog)
    : Dog(watchdog ? std::move(watchdog) : std::make_unique<TWatchDog>()),
      RealTemp(TSPSVar::CreateOwned(spsReal)),
      Machine(&Messages, &FunctionsList, &Blocks) {
  Machine.SetOverflowCheck(true);
  // Area indices follow this array: 0 inputs, 1 outputs, 2 markers, 3 the fixed 5120-byte area.
  const int32_t sizes[4] = {inputSize, outputSize, markerSize, kLiteralAreaSize};
  for (int i = 0; i < 4; ++i) {
    auto area = std::make_unique<TSPS_Memory_Class>();
    area->SetSize(sizes[i]);
    Areas.AddArea(i, std::move(area));
  }
  Machine.Reset();
  CalibrateWatchdog();
}

// Averages 100 Start/Measure intervals taken with zero overhead and sets the mean as the overhead;
// integer division truncates, so a sum of 250 gives 2.
void TRelvo_Class::CalibrateWatchdog() {
  Dog->SetOverhead(0);
  int64_t sum = 0;
  for (int i = 0; i < 100; ++i) {
    Dog->Start();
    Dog->Measure();
    sum += Dog->GetLastInterval();
  }
  Dog->SetOverhead(sum / 100);
  Dog->Reset();
}

void TRelvo_Class::ReadFromStream(TExtStringStream& s) {
  // A missing section leaves the three settings and Modified as they were.
  if (!s.FindSection("[SPS CLASS]", true)) return;
  TimerWarn = s.ReadBoolean();
  try {
    // If this read fails, ErrorMode and ErrorLabel keep their current values and are not reset.
    ErrorMode = s.ReadInteger();
    ErrorLabel = rtl::Cp1252ToUtf8(s.ReadLine());
  } catch (const EConvertError&) {
    // an older file ends the section after the timer-warning flag
  }
  Modified = false;
}

void TRelvo_Class::WriteToStream(TExtStringStream& s) {
  s.WriteLine("[SPS CLASS]");
  s.WriteBoolean(TimerWarn);
  s.WriteInteger(ErrorMode);
  s.WriteText(rtl::Utf8ToCp1252(ErrorLabel));
  Modified = false;
}

// Also true when the watchdog or the machine has unsaved changes, because WriteProgramFile saves
// their sections as well.
bool TRelvo_Class::IsModified() const { return Modified || Dog->IsModified() || Machine.IsModified(); }

void TRelvo_Class::SetErrorJumpLabel(const std::string& label) {
  ErrorLabel = label;
  Modified = true;
}

void TRelvo_Class::SetRuntimeErrorMode(int32_t mode) {
  // Only modes 0, 1 and 2 are stored, yet any call marks the object modified.
  if (mode >= 0 && mode <= 2) ErrorMode = mode;
  Modified = true;
}

void TRelvo_Class::SetTimerWarning(bool flag) {
  // Unlike the other setters, only an actual change marks the object modified.
  if (flag != TimerWarn) Modified = true;
  TimerWarn = flag;
}

int TRelvo_Class::GetPortType(bool input, int index) const {
  const TSPSNamedVars& table = input ? Inputs : Outputs;
  // -1 means there is no compiled program or the index is outside the table; otherwise the result
  // is the port's current type code.
  if (!IsCompiled() || index < 0 || index >= table.Count()) return -1;
  return table.GetNamedVar(index)->Value().Type();
}

TFunction* TRelvo_Class::CreateFunctionBlock(const std::string& instanceName, const std::string& typeName) {
  std::unique_ptr<TFunction> fb;
  // Names are compared case-sensitively; any name other than these eight returns null and creates
  // nothing.
  if (typeName == "TP")
    fb = std::make_unique<TSPSTimer>(instanceName, TSPSTimer::kPulse);
  else if (typeName == "TON")
    fb = std::make_unique<TSPSTimer>(instanceName, TSPSTimer::kOnDelay);
  else if (typeName == "TOF")
    fb = std::make_unique<TSPSTimer>(instanceName, TSPSTimer::kOffDelay);
  else if (typeName == "CTU")
    fb = std::make_unique<TSPSCounter>(instanceName, TSPSCounter::kUp);
  else if (typeName == "CTD")
    fb = std::make_unique<TSPSCounter>(instanceName, TSPSCounter::kDown);
  else if (typeName == "CTUD")
    fb = std::make_unique<TSPSCounter>(instanceName, TSPSCounter::kUpDown);
  else if (typeName == "R_TRIG")
    fb = std::make_unique<TSPSTrigger>(instanceName, TSPSTrigger::kRising);
  else if (typeName == "F_TRIG")
    fb = std::make_unique<TSPSTrigger>(instanceName, TSPSTrigger::kFalling);
  else
    return nullptr;
  // The raw pointer is taken before the move, because fb is empty afterwards.
  TFunction* raw = fb.get();
  Blocks.Add(std::move(fb));
  return raw;
}

void TRelvo_Class::BeginCompile() {
  CompileRun = true;
  Program.Clear();
  Blocks.Clear();
  Symbols.ClearAll();
  Symbols.AddSymbol("_SIMTIME", spsTime, false);
  Symbols.AddSymbol("_CYCLE", spsDWord, false);
  Symbols.AddSymbol("_PI", spsReal, true);
}

bool TRelvo_Class::BindSystemVariables() {
  // Looked up again because the compile rebuilt the table; any of the three may be null, and every
  // later use checks for that.
  SimTime = Symbols.FindVar("_SIMTIME");
  CycleCount = Symbols.FindVar("_CYCLE");
  Pi = Symbols.FindVar("_PI");
  // _PI gets its value before StoreInitialValues, so the reset in InitSimulation restores it.
  if (Pi) Pi->SetReal(kPi);
  Symbols.StoreInitialValues();
  Inputs.ClearAll();
  Outputs.ClearAll();
  // Every area's view is cleared, but only the marker area is refilled below.
  for (int i = 0; i < Areas.Count(); ++i) Areas.GetArea(i).Variables.ClearAll();
  TSPS_Memory_Class& markers = Areas.GetMarkerArea();
  for (int i = 0; i < Symbols.Count(); ++i) {
    const TSPSNamedVarPtr& sym = Symbols.GetNamedVar(i);
    if (sym->IsInput()) Inputs.AddShared(Symbols.GetName(i), sym);
    if (sym->IsOutput()) Outputs.AddShared(Symbols.GetName(i), sym);
    // A symbol joins the marker view when it is located in the marker area's memory; one symbol
    // can also be both an input and an output.
    if (sym->Value().IsLocated() && sym->Value().Base() == markers.Memory())
      markers.Variables.AddShared(Symbols.GetName(i), sym);
  }
  // In mode 2 the error label must exist; CheckErrorLabel can leave the program uncompiled, and
  // the result is then false.
  if (ErrorMode == 2) {
    Program.CheckErrorLabel(0, ErrorLabel);
    return Program.IsCompiled();
  }
  return true;
}

void TRelvo_Class::AddBreakpoint(int line) {
  TBReakPoint& b = BreakList.Add(line);
  // A breakpoint on a line with no instruction is kept but marked invalid.
  b.SetValid(Program.IndexOfLine(line) >= 0);
}

void TRelvo_Class::RemoveBreakpoint(int line) { BreakList.RemoveAtLine(line); }

void TRelvo_Class::RebindBreakpoints(int lastLine) {
  if (Program.Count() == 0) return;
  // Walks backwards so removals do not shift the entries still to visit.
  for (int i = BreakList.Count() - 1; i >= 0; --i)
    if (BreakList.GetItem(i).GetLine() > lastLine) BreakList.RemoveAtLine(BreakList.GetItem(i).GetLine());
  for (int i = 0; i < BreakList.Count(); ++i) {
    TBReakPoint& b = BreakList.GetItem(i);
    b.SetValid(Program.IndexOfLine(b.GetLine()) >= 0);
  }
}

bool TRelvo_Class::IsAtBreakpoint() const {
  const int32_t pc = Machine.ProgramCounter();
  if (pc < 0 || pc >= Program.Count() || BreakList.Count() == 0) return false;
  return BreakList.CheckHit(Program.GetCommand(pc).GetSourceLine(), Machine);
}

void TRelvo_Class::ReadInputs(const long double* host) {
  for (int i = 0; i < Inputs.Count(); ++i) {
    TSPSVar& in = Inputs.GetNamedVar(i)->Value();
    if (in.Type() == spsBool) {
      // A BOOL input is true above 2.5, the midpoint of the 0/5 levels WriteOutputs produces: 3.0
      // gives true, 2.5 gives false.
      in.SetBool(host[i] > 2.5L);
      continue;
    }
    // A NaN is a single-precision value as well: a REAL input takes it, and only the
    // conversion to an integer type refuses it.
    RealTemp->SetReal(std::isnan(host[i]) ? std::numeric_limits<float>::quiet_NaN()
                                          : RoundToSingle(host[i]));
    // The conversion is unchecked, so 300.0 into a BYTE wraps to 44 instead of raising
    // ERangeError, and 2.5 rounds to 2 (ties to even).
    RealTemp->ConvertTo(false, in.Type());
    // Assign requires equal types, which the conversion has just ensured.
    in.Assign(*RealTemp);
  }
}

void TRelvo_Class::WriteOutputs(long double* host) {
  for (int i = 0; i < Outputs.Count(); ++i) {
    const TSPSVar& out = Outputs.GetNamedVar(i)->Value();
    if (out.Type() == spsBool) {
      host[i] = out.GetBool() ? 5.0L : 0.0L;
      continue;
    }
    // CopyFrom gives RealTemp the output's type, so the conversion to REAL follows; an INT -5
    // gives -5.0.
    RealTemp->CopyFrom(out);
    RealTemp->ConvertTo(false, spsReal);
    host[i] = RealTemp->GetReal();
  }
}

void TRelvo_Class::InitSimulation(double stepWidth) {
  Symbols.ResetToInitialValues();
  Areas.GetMarkerArea().Clear();
  Blocks.InitAll(stepWidth);
  // Each timer takes the flag current at this point, so a later SetTimerWarning takes effect at
  // the next InitSimulation.
  for (int i = 0; i < Blocks.Count(); ++i)
    if (auto* t = dynamic_cast<TSPSTimer*>(&Blocks.GetItem(i))) t->SetDeviationWarning(TimerWarn);
  Dog->SetStepWidth(stepWidth);
  Ended = true;  // a run that stopped inside a cycle does not leave it to the next run
  Stopped = false;
  JumpsSinceQuery = 0;
  Live = true;
  // Live was set true just above so that this call does not return early.
  SuspendViewUpdates();
}

void TRelvo_Class::StartCycle() {
  // Clearing Stopped here means StoppedByQuery reports only the current cycle.
  Ended = false;
  Stopped = false;
  Dog->Reset();
  Machine.Reset();
  CycleFinished = false;
}

void TRelvo_Class::ExecuteInstruction(long double hostTime, double) {
  // Runs whenever the counter is 0, even before the Ended check; host seconds become milliseconds
  // rounded ties-to-even and wrapped to 32 bits, so 2.5 s gives 2500.
  if (Machine.ProgramCounter() == 0 && SimTime)
    SimTime->SetTime(static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt64(hostTime * 1000))));
  if (Ended) return;
  const int32_t pc = Machine.ProgramCounter();
  if (pc < 0 || pc >= Program.Count()) {
    Ended = true;
    return;
  }
  TSPS_AWLCmd& cmd = Program.GetCommand(pc);
  const bool supervised = Dog->IsActive();
  // Only jump-class instructions measure the interval since the last Start and open a new one.
  if (supervised && cmd.IsJumpClass()) {
    Dog->Measure();
    Dog->Start();
  }
  cmd.Execute(Machine);
  const int32_t next = Machine.ProgramCounter();
  // A counter outside 0..Count-1 ends the cycle, and _CYCLE counts it, wrapping at 2^32.
  Ended = next >= Program.Count() || next < 0;
  if (Ended && CycleCount) CycleCount->SetDWord(CycleCount->GetDWord() + 1);
  if (supervised && Dog->HasExpired()) {
    // The counter is set back to the instruction that ran, so it points there when ESPSWatchDog is
    // thrown.
    Machine.SetProgramCounter(pc);
    RaiseRuntimeError(1);
  }
}

bool TRelvo_Class::RunToProgramEnd(long double hostTime, double stepWidth) {
  if (Dog->IsActive()) Dog->Start();
  while (!Ended && Machine.ProgramCounter() < Program.Count()) {
    // Checks come before each step, so a breakpoint on the current instruction halts before it
    // runs.
    if (IsAtBreakpoint() || StopAsked(Machine.ProgramCounter())) return false;
    ExecuteInstruction(hostTime, stepWidth);
  }
  Ended = true;
  return true;
}

bool TRelvo_Class::RunToBracketLevel(int level, long double hostTime, double stepWidth) {
  if (Dog->IsActive()) Dog->Start();
  // Runs while the stack depth stays at or above level; the result is true only when the cycle
  // ended.
  while (!Ended && Machine.Stack().Depth() >= level) {
    if (IsAtBreakpoint() || StopAsked(Machine.ProgramCounter())) return false;
    ExecuteInstruction(hostTime, stepWidth);
  }
  return Ended;
}

// Only jumps can keep a cycle going, so only they count; the query itself may be costly (it
// serves the program's pending events), so it is asked at every so many of them.
bool TRelvo_Class::StopAsked(int32_t pc) {
  if (!StopQuery || pc < 0 || pc >= Program.Count() || !Program.GetCommand(pc).IsJumpClass()) return false;
  // Counts only while a query is set: the query runs on every 4096th counted jump, and the count
  // then restarts at 0.
  if (++JumpsSinceQuery < kJumpsPerStopQuery) return false;
  JumpsSinceQuery = 0;
  Stopped = StopQuery();
  return Stopped;
}

void TRelvo_Class::JumpToErrorLabel() {
  Machine.SetProgramCounter(Program.LabelTable().GetLineOf(ErrorLabel));
}

void TRelvo_Class::SetProgramCounter(int32_t index) {
  // An index at or past the end restarts at 0; a negative index is passed through unchanged.
  Machine.SetProgramCounter(index >= Program.Count() ? 0 : index);
}

void TRelvo_Class::SuspendViewUpdates() {
  // Live guards both directions, so repeated suspend or resume calls do nothing and the pairs
  // never nest.
  if (!Live) return;
  Symbols.SuspendChangeEvents();
  Areas.SetCollecting(true);
  Machine.SuspendPCEvent();
  Machine.Stack().SuspendEvents();
  Live = false;
}

void TRelvo_Class::ResumeViewUpdates() {
  if (Live) return;
  Live = true;
  Symbols.ResumeChangeEvents(true);
  Areas.SetCollecting(false);
  Machine.ResumePCEvent(true);
  Machine.Stack().ResumeEvents(true);
}

std::pair<std::string, bool> TRelvo_Class::DescribeSymbol(const std::string& name) const {
  const TSPSVarPtr v = Symbols.FindVar(name);
  if (!v) return {std::string(), false};
  // The name is trimmed only for display and the value is shown in decimal; the flag tells whether
  // the symbol exists.
  return {Trim(name) + " : " + v->TypeAndValueText(10), true};
}

// The kind argument is ignored; every call throws ESPSWatchDog with the watchdog's message.
void TRelvo_Class::RaiseRuntimeError(int) const { throw ESPSWatchDog(Dog->GetExpiredMessage()); }

}  // namespace velix::plc
