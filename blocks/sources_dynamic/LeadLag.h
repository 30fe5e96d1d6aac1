#pragma once
// Blocks with a numerator of degree 1: the lead element DT1 (differentiator with first-order
// lag), the lead-lag element and the two all-pass elements of second order (type I does not
// oscillate, type II does). Their parameters stay as they are during a run.
#include "model/DynamicBlock.h"

namespace velix::blocks {

class TDT1 : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 326;
  TDT1(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double TD = 1, T1 = 1;

  bool HasDelay() override { return false; }
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void ComputeTransferFunction() override;
};

class TLeadLag : public model::TDynamicBlock {
 public:
  static constexpr int32_t kTypeId = 327;
  TLeadLag(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double K = 1, T1 = 1, T2 = 1, X10 = 0;

  // Without a numerator time constant the block is a pure lag and may close a loop.
  bool HasDelay() override { return T1 == 0; }
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void StateToInitialValues() override { X10 = model::At(X, 1); }
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void ComputeTransferFunction() override;

 private:
  // The block's own initial output from X1 and, with a numerator, the input now.
  void InitialOutput();
};

// Shared run start and state file of the two all-pass elements: two states from X0.
class TAllpassBase : public model::TDynamicBlock {
 public:
  using TDynamicBlock::TDynamicBlock;

  void GetParameter() override;
  void StateToFile(std::vector<std::string>& list, bool withOutputs) override;
  bool FileToState(const model::TIniLookup& ini) override;
  void InitSimulation() override;
};

class TAllpass1 : public TAllpassBase {
 public:
  static constexpr int32_t kTypeId = 323;
  TAllpass1(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double K = 1, T = 1, Ka = 1;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override;
  void ComputeTransferFunction() override;
};

class TAllpass2 : public TAllpassBase {
 public:
  static constexpr int32_t kTypeId = 324;
  TAllpass2(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double K = 1, T = 1, Zeta = 1, Omega = 1;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void ComputeTransferFunction() override;
};

}  // namespace velix::blocks
