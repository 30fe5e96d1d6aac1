#pragma once
// The general transfer function G(s) = b(s)/a(s), m <= n <= 8, with the coefficients as the
// user entered them (a_n is not normalised), and its time-discrete sibling G(z) evaluated once
// per sample time.
#include "model/DynamicBlock.h"

namespace velix::blocks {

class TTransFct : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 328;
  TTransFct(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  bool HasDelay() override { return NumDegree < Order; }
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  // Degrees outside 0 <= m <= n <= 8 refuse the file (ERecordError): they would index past
  // the coefficient arrays.
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  // A leading denominator coefficient of 0 would divide the output by zero.
  bool CanSimulate() override;
  void InitSimulation() override;
  void ComputeTransferFunction() override;

 protected:
  TTransFct(TMainForm* owner, std::string typeName, int32_t typeId, bool passive,
            int32_t parentIndex);
  // Output from the states and, with feed-through, the input now.
  void OutputFromStates();
  void WriteDegreesAndCoefficients(rtl::TTextWriter& file);
  void WriteCoefficientDoc(rtl::TTextWriter& file, bool generalText);
};

class TZTransFct : public TTransFct {
 public:
  static constexpr int32_t kTypeId = 331;
  TZTransFct(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double T = 1;
  long double Tau = 0;
  long double UHeld = 0;
  bool ToAll = false;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
  void SetSampleTime(long double t) override { T = t; }
};

}  // namespace velix::blocks
