#pragma once
// The RS, D and JK flip-flops. With run-time emulation on they react to the inputs latched at
// the start of the step (what their sources produced one step earlier), report a delay and may
// close a feedback loop; with it off they latch the present inputs themselves.
#include <array>
#include <cstdint>
#include <string>

#include "model/Block.h"

namespace velix::blocks {

class TFlipFlop : public model::TBlock {
 public:
  TFlipFlop(TMainForm* owner, std::string typeName, int32_t typeId, int numInputs,
            bool passive, int32_t parentIndex);

  uint8_t InitialLevel = 0;  // 0 Low, 1 High
  uint8_t Triggering = 0;    // RS only: 0 static, 1 positive edge
  std::array<long double, 3> LatchedInputs{};
  bool RunTimeEmulation = true;

  bool HasDelay() override { return RunTimeEmulation; }
  void BeginStep() override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;

 protected:
  virtual const char* PinLabels() const = 0;
  // Output 1 := the initial level; the subclasses then set their edge memory.
  void StartOutput();
  // Latches the present inputs when emulation is off; true when latched input i is active.
  void LatchForStep();
  bool Active(int i) const;
  // Start-up test of an input without emulation: wired and at or above the threshold, the
  // value read with the low level as default.
  bool HighAtStart(int i) const;
};

class TRSFlipFlop : public TFlipFlop {
 public:
  static constexpr int32_t kTypeId = 356;
  // The file version from which the record holds the rule line.
  static constexpr int32_t kRuleLineVersion = 229;
  enum : int32_t { kToggle = 0, kSetDominates = 1, kResetDominates = 2 };
  TRSFlipFlop(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  bool PrevS = false, PrevR = false;
  int32_t BothActiveRule = kToggle;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 protected:
  const char* PinLabels() const override { return "SR"; }
};

class TDFlipFlop : public TFlipFlop {
 public:
  static constexpr int32_t kTypeId = 357;
  TDFlipFlop(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  bool PrevClock = false;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 protected:
  const char* PinLabels() const override { return "DC"; }
};

class TJKFlipFlop : public TFlipFlop {
 public:
  static constexpr int32_t kTypeId = 358;
  TJKFlipFlop(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  bool PrevClock = false;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 protected:
  const char* PinLabels() const override { return "JCK"; }
};

}  // namespace velix::blocks
