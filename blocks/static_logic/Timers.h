#pragma once
// The on-delay, the off-delay and the combined on/off-delay, which measure time by the run's
// absolute time n x h (an edge stores when the output is due to switch), and the pulse-width
// modulator, which sums step sizes. The delays' times are exportable; a value set during a run
// is put back after it only when the export flag is set.
#include <cstdint>
#include <memory>

#include "model/Block.h"

namespace velix::blocks {

// What the three delays share: the input edge tests, the last input, the output level and
// the dialog call.
class TDelayBase : public model::TBlock {
 public:
  TDelayBase(TMainForm* owner, const char* typeName, int32_t typeId, bool passive,
             int32_t parentIndex);

  long double PrevValue = 0;
  long double OutLevel = 0;

  void GetParameter() override;

 protected:
  // Both tests are strict on both sides: an input leaving exactly the threshold gives no edge.
  bool Rising(long double x) const;
  bool Falling(long double x) const;
  // Output 1 := OutLevel, PrevValue := x.
  void Finish(long double x);
};

// The on-delay and the off-delay: one delay T1, the export flag after two blanks.
class TSingleDelay : public TDelayBase {
 public:
  using TDelayBase::TDelayBase;

  long double T1 = 1;
  long double SavedT1 = 0;
  long double SwitchTime = 0;
  bool Pending = false;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 1 : 0; }
  // Always describes T1 as index 1, whatever index is asked for.
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
};

class TOnDelay : public TSingleDelay {
 public:
  static constexpr int32_t kTypeId = 413;
  TOnDelay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TOffDelay : public TSingleDelay {
 public:
  static constexpr int32_t kTypeId = 414;
  TOffDelay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TOnOffDelay : public TDelayBase {
 public:
  static constexpr int32_t kTypeId = 415;
  TOnOffDelay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double T1 = 1, T2 = 1;
  bool RetriggerMode = false;  // a rising edge cancels a pending switch-off
  bool TriggerMode = false;    // a falling edge cancels a pending switch-on
  long double SavedT1 = 0, SavedT2 = 0;
  long double OnTime = 0, OffTime = 0;
  bool OnPending = false, OffPending = false;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 2 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
};

class TPWM : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 423;
  TPWM(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double T0 = 1;  // period, also the largest pulse width
  long double x0 = 5;  // input value of the full pulse width
  long double Elapsed = 0;
  long double DutyTime = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Refuses a step size above T0, and an x0 of 0 or below, which only a file can hold.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 private:
  void StartPeriod();
};

}  // namespace velix::blocks
