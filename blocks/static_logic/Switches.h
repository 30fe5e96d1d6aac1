#pragma once
// Blocks that route or hold analog values: the analog switch (signal or 0), the changeover
// switch (one of two signals), the multiple switch (the data input a numeric selector picks),
// the periodic sample-and-hold and the sample-and-hold triggered by a rising edge.
#include <cstdint>
#include <string>

#include "model/Block.h"

namespace velix::blocks {

class TAnaSwitch : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 352;
  TAnaSwitch(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  bool SwitchOnHigh = true;

  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

 protected:
  TAnaSwitch(TMainForm* owner, const char* typeName, int32_t typeId, int numInputs, int height,
             bool passive, int32_t parentIndex);
  // Whether the control input switches the signal through; a control exactly at the
  // threshold counts as High.
  bool IsOn() const;
  const char* PinLabels() const { return TypeId == kTypeId ? "ES" : "1S2"; }
  virtual const char* SymbolName() const;
};

class TAnaSwitch2 : public TAnaSwitch {
 public:
  static constexpr int32_t kTypeId = 353;
  TAnaSwitch2(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);
  void Simulate(long double time, long double stepSize) override;

 protected:
  const char* SymbolName() const override;
};

class TMultiSwitch : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 405;
  static constexpr int kMinData = 2, kMaxData = 49;
  TMultiSwitch(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  int DataInputs() const { return NumInputs - 1; }
  // "S" and the data input numbers; a two-digit number shares one pin box ("1&0").
  std::string PinLabels() const;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void GetParameter() override;
  void Simulate(long double time, long double stepSize) override;
};

class TSampleHold : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 350;
  TSampleHold(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double T = 1;
  long double Elapsed = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // Asks whether to run when T is no whole multiple of the step size.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TTrigSampleHold : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 351;
  TTrigSampleHold(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  bool PrevTrigger = false;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void GetParameter() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::blocks
