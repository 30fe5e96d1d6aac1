#pragma once
// The PID controller in parallel form with a lagged derivative, y = yP + yI + yD, each part
// switchable, with optional output limits and anti-windup by halting or resetting the integral
// part; and the adaptive PID controller, whose KR, TN and TV follow scheduling inputs and whose
// limits scale with a fifth input.
#include "model/DynamicBlock.h"

namespace velix::blocks {

// The parts combined into the output, shared by every PID controller. Without limitation the
// sum; with it, the proportional and integral part are clamped to lower .. upper, the integral
// part is held inside the limits (halt, awMode 0) or corrected so that P + I sits at the limit
// (reset, awMode 1), and the derivative part is added before the final clamp.
long double CombinePidParts(long double yp, long double& yi, long double yd, bool limit, bool iOn,
                            uint8_t awMode, long double lower, long double upper);

// Sets a PID controller's part switches (its fields pOn, iOn, dOn) to p, i, d, as its dialog, its
// faceplate and the PID design do, also during a run. A controller with only its integral part
// reads its input with a delay; P or D switched on gives it direct feed-through. Where, during a
// run, that closes an algebraic loop the controller was breaking, P and D are refused: they stay
// as they were, the program beeps and the result is false (the I switch is taken). Otherwise the
// run goes on in the evaluation order a run started now would take.
bool SwitchPidParts(model::TBlock& block, bool& pOn, bool& iOn, bool& dOn, bool p, bool i, bool d);

// e^(-h/TVz), or 0 when the lag is so short that the exponential underflows.
long double DerivativeLagFactor(long double h, long double tvz);

// The documentation rows every PID controller writes: gains, start value, limits, the parts
// switched on and the anti-windup mode.
struct TPidDocValues {
  long double KR, TN, TV, TVz, Y0, YMin, YMax;
  bool POn, IOn, DOn, Limit;
  uint8_t AWMode;
};
void WritePidDocRows(rtl::TTextWriter& file, const TPidDocValues& v);

class TPID : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 321;
  TPID(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double KR = 1, TN = 1, TV = 1, TVz = 0.001L;
  long double Y0 = 0, YMin = -1.7e38L, YMax = 1.7e38L;
  long double KRRun = 0, TNRun = 0, TVRun = 0;
  long double Alpha = 0, CI = 0, CD = 0;
  long double YP = 0, YI = 0, YD = 0;
  bool POn = true, IOn = true, DOn = true;
  bool Limit = false;
  uint8_t AWMode = 0;  // 0 anti-windup halt, 1 anti-windup reset

  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  // Only a pure integral controller has no direct feed-through.
  bool HasDelay() override { return !POn && !DOn; }
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void AfterSimulation() override;
  int32_t GetExportParCount() override { return Exported ? 3 : 0; }
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override;
  void SetExportPar(int i, const model::TExportPar& par) override;
  void ComputeTransferFunction() override;

  // Output 1 from the parts with the block's limits.
  virtual void CombineParts();

 protected:
  TPID(TMainForm* owner, std::string typeName, int32_t typeId, int inputs, int baseHeight,
       bool passive, int32_t parentIndex);
  // Symbol name by the parts switched on.
  std::string SymbolName() const;
  void WritePidDoc(rtl::TTextWriter& file);
};

class TAdaPID : public TPID {
 public:
  static constexpr int32_t kTypeId = 322;
  TAdaPID(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t Variation = 0;  // 0 multiplicative, 1 additive
  long double KREff = 1, TNEff = 1, TVEff = 1;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void ComputeTransferFunction() override;
  // The limits scaled by input 5.
  void CombineParts() override;
};

}  // namespace velix::blocks
