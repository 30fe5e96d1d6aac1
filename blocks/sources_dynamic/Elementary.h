#pragma once
// The elementary transfer blocks with their own step formulas: gain P, integrator I with
// output limits, the integrator with a reset input, and the differentiator D by the backward
// difference of one step.
#include "model/DynamicBlock.h"

namespace velix::blocks {

class TP : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 313;
  TP(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  long double KR = 1;
  long double KRRun = 0;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 1 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
};

class TInt : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 318;
  TInt(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  long double TI = 1, Y0 = 0, YMin = -100000, YMax = 100000;
  long double TIRun = 0, Y0Run = 0, YMinRun = 0, YMaxRun = 0;
  long double YState = 0;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override { Y0 = Outputs[1]; }
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  // An integration time of 0 would divide by zero.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 4 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;

 protected:
  TInt(TMainForm* owner, std::string typeName, int32_t typeId, int inputs, bool passive,
       int32_t parentIndex);
};

class TResInt : public TInt {
 public:
  static constexpr int32_t kTypeId = 319;
  TResInt(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  bool ResetWasHigh = false;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TD : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 320;
  TD(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  // The parameter dialog, then the base (system changed).
  void GetParameter() override;

  long double TV = 1, Y0 = 0;

  bool HasDelay() override { return false; }
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override { Y0 = Outputs[1]; }
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  void InitSimulation() override { Outputs[1] = Y0; }
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::blocks
