#pragma once
// The DDE input block (311) requests one item of a DDE server at every step and puts the number
// it reads on its output; the DDE output block (377) pokes its input's value to an item at
// every step or as its clock input allows. Both share one pooled conversation per service and
// topic (TDDEManager) and may number successive items with a step counter ("R{#1}C1").
#include <cstdint>
#include <string>

#include "model/Block.h"

namespace velix::coupling {

// The item of one exchange: the counter pattern "{#n}" replaced by n + the raised counter.
// `counter` is raised whenever the pattern is present, even when n is no integer.
std::string SubstituteStepCounter(const std::string& item, int32_t& counter);
// A server's answer as a number: trailing control characters dropped, the first "," read as
// ".", characters dropped from the end until the rest reads as a number; 0 when nothing does.
long double ParseDdeAnswer(std::string answer);
// The poked text of a value: by the general float settings, or fixed-point right-aligned in
// `totalDigits`; "." turned to "," without a decimal point.
std::string DdeValueText(long double v, bool autoFormat, int totalDigits, int decimals, bool decimalPoint);

class TDDEBlock : public model::TBlock {
 public:
  TDDEBlock(TMainForm* owner, const char* typeName, int32_t typeId, int inputs, int outputs,
            bool passive, int32_t parentIndex);

  std::string Service = "***", Topic = "***", Item = "***";
  uint8_t DecimalPoint = 1;
  uint8_t StaticTrigger = 1;
  uint8_t ClockWasHigh = 0;
  int32_t ConversationIndex = -1;
  int32_t StepCounter = -1;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  bool CanSimulate() override;
  void InitSimulation() override;
  void GetParameter() override;
  // Whether input 2 (the clock) has a source block; the generated code sends by the clock
  // only then, as the block does.
  bool ClockConnected() const { return NumInputs >= 2 && Inputs[2].Source != nullptr; }
};

class TDDEIn : public TDDEBlock {
 public:
  static constexpr int32_t kTypeId = 311;
  TDDEIn(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void Simulate(long double time, long double stepSize) override;
};

class TDDEOut : public TDDEBlock {
 public:
  static constexpr int32_t kTypeId = 377;
  TDDEOut(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t AutoFormat = 1;
  int32_t TotalDigits = 7;
  int32_t Decimals = 2;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::coupling
