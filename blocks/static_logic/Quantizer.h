#pragma once
// Two memoryless single-input blocks: the quantizer maps its input onto a grid of discrete
// values (a fixed resolution, or an A/D converter of a word length over a range; cut off toward
// zero or rounded halves to even), and the linear scaling computes y = a x + b with both
// parameters exportable.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

class TQuantizer : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 417;
  enum : int32_t { kFixedResolution = 0, kConverter = 1 };
  enum : int32_t { kCutOff = 0, kRound = 1 };
  TQuantizer(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  int32_t Mode = kFixedResolution;
  int32_t QuantMode = kCutOff;
  int32_t Bits = 12;
  long double Res = 0.1L;
  long double Min = 0;
  long double Max = 10;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // A zero resolution, a zero range or a word length giving no finite step end the run as a
  // fault of this block.
  void Simulate(long double time, long double stepSize) override;

  // The output for input x; throws std::domain_error where the step cannot be formed.
  long double Quantize(long double x) const;
};

class TLinSkal : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 403;
  TLinSkal(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double a = 1;
  long double b = 0;
  long double aRun = 1, bRun = 0;  // taken at run start, put back after it when exported

  void GetParameter() override;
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

}  // namespace velix::blocks
