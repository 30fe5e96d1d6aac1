#pragma once
// One complete soft PLC: accumulator machine, memory areas, compiled program, symbol tables,
// function-block instances, breakpoints, cycle-time supervision and message log, with the
// operations the compiler, the block runtime and the debugger need.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "plc/engine/Alu.h"
#include "plc/engine/Breakpoints.h"
#include "plc/engine/ComputedAWL.h"
#include "plc/engine/FunctionBlocks.h"
#include "plc/engine/MemoryArea.h"
#include "plc/engine/MessageLog.h"
#include "plc/engine/SymbolTable.h"
#include "plc/engine/Watchdog.h"

namespace velix::plc {

class TExtStringStream;

class TRelvo_Class {
 public:
  TRelvo_Class(uint16_t inputSize, uint16_t outputSize, uint16_t markerSize,
               std::unique_ptr<TWatchDog> watchdog = nullptr);
  TRelvo_Class(const TRelvo_Class&) = delete;
  TRelvo_Class& operator=(const TRelvo_Class&) = delete;

  void ReadFromStream(TExtStringStream& stream);
  void WriteToStream(TExtStringStream& stream);
  bool IsModified() const;
  void SetErrorJumpLabel(const std::string& label);
  void SetRuntimeErrorMode(int32_t mode);
  int32_t RuntimeErrorMode() const { return ErrorMode; }
  const std::string& ErrorJumpLabel() const { return ErrorLabel; }
  void SetTimerWarning(bool flag);
  bool TimerWarning() const { return TimerWarn; }
  bool IsCompiled() const { return CompileRun && Program.IsCompiled(); }

  int InputCount() const { return Inputs.Count(); }
  int OutputCount() const { return Outputs.Count(); }
  const std::string& GetInputName(int index) const { return Inputs.GetName(index); }
  const std::string& GetOutputName(int index) const { return Outputs.GetName(index); }
  int GetPortType(bool input, int index) const;

  TFunction* CreateFunctionBlock(const std::string& instanceName, const std::string& typeName);
  void BeginCompile();
  // False when the compile fails here (missing run-time error label in mode 2).
  bool BindSystemVariables();

  void AddBreakpoint(int line);
  void RemoveBreakpoint(int line);
  void RebindBreakpoints(int lastLine);
  bool IsAtBreakpoint() const;

  void ReadInputs(const long double* hostValues);
  void WriteOutputs(long double* hostValues);
  void InitSimulation(double stepWidth);
  void StartCycle();
  void EndCycle() { CycleFinished = true; }
  void ExecuteInstruction(long double hostTime, double stepWidth);
  // Both return true when the cycle has ended (false: stopped at a breakpoint or bracket exit,
  // or by the stop query).
  bool RunToBracketLevel(int level, long double hostTime, double stepWidth);
  bool RunToProgramEnd(long double hostTime, double stepWidth);
  // A program's loop may keep a cycle from ever ending, and without supervision nothing else
  // ends it: both runs above ask StopQuery at every kJumpsPerStopQuery-th jump-class
  // instruction, and when it answers true they leave the cycle where it stands and
  // StoppedByQuery() holds until the next cycle starts. An empty query is never asked.
  static constexpr int kJumpsPerStopQuery = 4096;
  std::function<bool()> StopQuery;
  bool StoppedByQuery() const { return Stopped; }
  void JumpToErrorLabel();
  void SetProgramCounter(int32_t index);
  void SuspendViewUpdates();
  void ResumeViewUpdates();
  std::pair<std::string, bool> DescribeSymbol(const std::string& name) const;
  [[noreturn]] void RaiseRuntimeError(int kind) const;
  void CalibrateWatchdog();

  bool CycleEnded() const { return Ended; }
  bool CycleFinishedMark() const { return CycleFinished; }
  bool ViewsLive() const { return Live; }

  TSPS_ALU& Alu() { return Machine; }
  TSPS_Memory_Classes& Memories() { return Areas; }
  TSPS_ComputedAWL& ProgramCode() { return Program; }
  TFunctionBlockList& FunctionBlocks() { return Blocks; }
  TFunctionList& Functions() { return FunctionsList; }
  TBreakPointList& Breakpoints() { return BreakList; }
  TLogMsgClass& Log() { return Messages; }
  TSPSNamedVars& AllSymbols() { return Symbols; }
  TSPSNamedVars& InputSymbols() { return Inputs; }
  TSPSNamedVars& OutputSymbols() { return Outputs; }
  TWatchDog& Watchdog() { return *Dog; }

 private:
  TLogMsgClass Messages;
  std::unique_ptr<TWatchDog> Dog;
  TSPSVarPtr RealTemp;
  TBreakPointList BreakList;
  TFunctionList FunctionsList;
  TFunctionBlockList Blocks;
  TSPS_ALU Machine;
  TSPS_Memory_Classes Areas;
  TSPS_ComputedAWL Program;
  TSPSNamedVars Symbols;
  TSPSNamedVars Inputs;
  TSPSNamedVars Outputs;
  bool StopAsked(int32_t pc);
  bool Ended = true;
  bool Live = true;
  int JumpsSinceQuery = 0;
  bool Stopped = false;
  bool CycleFinished = false;
  bool TimerWarn = true;
  bool Modified = false;
  TSPSVarPtr SimTime;
  TSPSVarPtr CycleCount;
  TSPSVarPtr Pi;
  bool CompileRun = false;
  int32_t ErrorMode = 0;
  std::string ErrorLabel;
};

}  // namespace velix::plc
