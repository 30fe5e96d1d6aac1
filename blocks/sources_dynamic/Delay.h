#pragma once
// Pure delays: the unit delay (k channels sampled once per sample time and shown one sample
// time later) and the dead time y(t) = K u(t - Tt) over a ring buffer of Round(Tt/h) entries.
// Both take the dynamic block base for its record part and its latched input; neither
// integrates.
#include <vector>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "model/DynamicBlock.h"

namespace velix::blocks {

class TUnitDelay : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 330;
  static constexpr int kMaxChannels = 50;
  TUnitDelay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double T = 1;
  long double Tau = 0;
  std::array<long double, kMaxChannels + 1> UHeld{};    // [1..50]
  std::array<long double, kMaxChannels + 1> ULatched{};  // [1..50]
  std::array<long double, kMaxChannels + 1> Y0{};        // [1..50]
  bool SampleIsStep = false;
  bool ToAll = false;

  int Channels() const { return NumInputs; }

  void GetParameter() override {
    ShowParameterDialog(*this);
    ParametersChanged();
  }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  void BeginStep() override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void SetSampleTime(long double t) override { T = t; }
};

class TDeadTime : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 325;
  // The longest buffer a run may build (about 160 MB of 80-bit reals); a dead time needing
  // more entries, or a negative one, refuses the run.
  static constexpr long double kMaxBufferLength = 1e7L;
  TDeadTime(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double K = 1, Tt = 1, Y0 = 0;
  std::vector<long double> Buffer;  // entries 1..N at index 0..N-1
  int32_t BufferLength = 0;
  int32_t BufferPos = 1;

  bool HasDelay() override;
  // Why a run at step h cannot take the block's dead time (negative, or a ring longer than
  // kMaxBufferLength), empty when it can: the run's check and the code generator say the same.
  std::string Refusal(long double h) const;
  void GetParameter() override {
    ShowParameterDialog(*this);
    ParametersChanged();
  }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override { Y0 = Outputs[1]; }
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 2 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
};

}  // namespace velix::blocks
