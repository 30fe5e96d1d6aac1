/*
 * Declares the four lag blocks on the dynamic block base. Each keeps its user parameters as public
 * fields, with defaults of 1 for gains, damping, time constants and frequency and 0 for initial
 * values, plus a matching set of Run fields. InitSimulation copies the parameters into the Run
 * fields, and AfterSimulation copies them back for an exported block, so export changes made
 * during a run do not outlast it. The export count is zero unless Exported is set. The overrides
 * cover the file record, documentation, state file, run lifecycle and transfer function.
 */
#pragma once
// The lag blocks: first-order lag PT1, second-order lag PT2 (damping and natural frequency),
// two first-order lags in series PT1T2 and N equal first-order lags PTn. Each turns its
// parameters into a transfer function of fixed structure and its initial values into states;
// the dynamic block base integrates and forms the output.
#include "model/DynamicBlock.h"

namespace velix::blocks {

// Constructors take the factory's arguments; the factory places the face afterwards.

class TPT1 : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 314;
  // The defaults allow construction with only the owner; a null owner gives a zero grid pitch for
  // the initial placement.
  TPT1(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  // K is the static gain, T the time constant and Y0 the output at run start.
  long double K = 1, T = 1, Y0 = 0;
  // Snapshots of K and T taken at run start; they are written back only when Exported is set.
  long double KRun = 0, TRun = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Turns the current state back into Y0, using the same K/T scaling that InitSimulation applies
  // in reverse.
  void StateToInitialValues() override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  // Sets the output and derives the state from it; a zero gain leaves the state at 0.
  bool FileToState(const model::TIniLookup& ini) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void AfterSimulation() override;
  // Two parameters, K and T, at GetExportPar indices 1 and 2; none without Exported.
  int32_t GetExportParCount() override { return Exported ? 2 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
  // Writes the normalized coefficients from the current parameters; the state conversions in the
  // source depend on this scaling.
  void ComputeTransferFunction() override;
};

class TPT2 : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 315;
  TPT2(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  // Zeta is the damping and Omega the natural frequency; Yp0 is the initial slope of the output,
  // taken from the second state.
  long double K = 1, Zeta = 1, Omega = 1, Y0 = 0, Yp0 = 0;
  long double KRun = 0, ZetaRun = 0, OmegaRun = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void AfterSimulation() override;
  // K, Zeta and Omega, at indices 1 to 3.
  int32_t GetExportParCount() override { return Exported ? 3 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
  void ComputeTransferFunction() override;
};

class TPT1T2 : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 316;
  TPT1T2(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  // T1 and T2 are the two time constants in series; the coefficients are symmetric in them, so
  // swapping them gives the same block.
  long double K = 1, T1 = 1, T2 = 1, Y0 = 0, Yp0 = 0;
  long double KRun = 0, T1Run = 0, T2Run = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 3 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
  void ComputeTransferFunction() override;
};

class TPTN : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 317;
  // Order bounds; eight is the number of states used. ReadFromFile, CanSimulate, the export
  // descriptor and SetExportPar all enforce these bounds.
  static constexpr int32_t kMinN = 1, kMaxN = 8;
  TPTN(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double K = 1, T = 1;
  long double KRun = 0, TRun = 0;
  // Order of the chain; it is the only integer parameter and is exported at index 3.
  int32_t N = 2;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  // An order outside 1..8 refuses the file (ERecordError): it would index past the states.
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 3 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
  void ComputeTransferFunction() override;

 private:
  // Recomputes the output from the current states and coefficients; it is called after states are
  // loaded and at run start.
  void OutputFromStates();
};

}  // namespace velix::blocks
