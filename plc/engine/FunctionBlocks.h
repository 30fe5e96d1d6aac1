/*
 * TFunction holds an instance's name, its parameter table, its declaration position and its error
 * and warning state. Subclasses create their parameters in the constructor through AddParameter. A
 * list owns the instances and finds them by index or by name, ignoring case. Execute has no
 * arguments: inputs and outputs pass only through the parameter variables.
 */
#pragma once
// The standard function blocks: timers TP/TON/TOF, counters CTU/CTD/CTUD and the edge
// detectors R_TRIG/F_TRIG. An instance computes only when called; its parameters are symbols
// that the program reaches as instance.parameter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plc/engine/SymbolTable.h"

namespace velix::plc {

class TFunction {
 public:
  explicit TFunction(std::string instanceName) : Name(std::move(instanceName)) {}
  virtual ~TFunction() = default;
  TFunction(const TFunction&) = delete;
  TFunction& operator=(const TFunction&) = delete;

  virtual void Init(double stepWidth);
  virtual void Execute() = 0;

  void SetSourceRef(TSourceRefPtr position);
  const TSourceRefPtr& SourceRef() const { return Decl; }
  void RegisterParameters(TSPSNamedVars& table) const;
  void ClearErrorState();
  const std::string& InstanceName() const { return Name; }
  const std::string& MessageText() const { return Message; }
  bool HasError() const { return ErrorFlag; }
  bool HasWarning() const { return WarningFlag; }
  TSPSNamedVars& Parameters() { return Params; }
  // The name must be one of the instance's parameters, since the lookup result is dereferenced
  // without a check.
  TSPSVar& Param(const char* name) const { return *Params.FindVar(name); }

 protected:
  TSPSVar& AddParameter(const char* name, uint8_t type);

  TSPSNamedVars Params;
  std::string Name;
  std::string Message;
  bool ErrorFlag = false;
  bool WarningFlag = false;
  TSourceRefPtr Decl;
};

class TFunctionBlock : public TFunction {
 public:
  using TFunction::TFunction;
};

class TFunctionList {
 public:
  virtual ~TFunctionList() = default;
  TFunction& GetItem(int index) const { return *Items.at(static_cast<size_t>(index)); }
  int Add(std::unique_ptr<TFunction> instance);
  int IndexOfName(const std::string& name) const;
  int Count() const { return static_cast<int>(Items.size()); }
  void Clear() { Items.clear(); }

 protected:
  // The list owns its instances; Add returns the new instance's index, which stays valid until
  // Clear.
  std::vector<std::unique_ptr<TFunction>> Items;
};

class TFunctionBlockList : public TFunctionList {
 public:
  void InitAll(double stepWidth);
};

class TSPSTimer : public TFunctionBlock {
 public:
  enum Kind : uint8_t { kPulse = 1, kOnDelay = 2, kOffDelay = 3 };
  TSPSTimer(std::string instanceName, uint8_t kind);
  void Init(double stepWidth) override;
  void Execute() override;
  void SetDeviationWarning(bool flag) { DeviationWarning = flag; }
  uint8_t TimerKind() const { return KindCode; }

 private:
  void CheckPreset(uint32_t pt, int64_t d);

  // These references are bound in the member initializers through AddParameter; this works because
  // Params, in the base class, is built first.
  TSPSVar& In;
  TSPSVar& Pt;
  TSPSVar& Et;
  TSPSVar& Q;
  uint8_t KindCode;
  // For pulse timers this marks a falling IN during a pulse. For off-delay timers it asks the next
  // Execute to move ET to PT.
  bool State = false;
  bool PrevIn = false;
  // The PT value last checked against the step width; a different PT triggers CheckPreset again.
  uint32_t LastPT = 0;
  double StepWidth = 1.0;
  // When false, a PT that is not a whole multiple of the step is accepted without a warning.
  bool DeviationWarning = true;
};

class TSPSCounter : public TFunctionBlock {
 public:
  enum Kind : uint8_t { kUp = 1, kDown = 2, kUpDown = 3 };
  TSPSCounter(std::string instanceName, uint8_t kind);
  void Init(double stepWidth) override;
  void Execute() override;

 private:
  void CountUp();
  void CountDown();
  uint8_t KindCode;
  bool PrevCU = false;
  bool PrevCD = false;
};

class TSPSTrigger : public TFunctionBlock {
 public:
  enum Kind : uint8_t { kRising = 1, kFalling = 2 };
  TSPSTrigger(std::string instanceName, uint8_t kind);
  void Init(double stepWidth) override;
  void Execute() override;

 private:
  uint8_t KindCode;
  // The constructor starts this TRUE for falling-edge detectors, but Init sets it FALSE for both
  // kinds.
  bool PrevClk;
};

// The step in whole milliseconds: the step width rounded, ties to even.
int64_t StepMilliseconds(double stepWidth);

}  // namespace velix::plc
