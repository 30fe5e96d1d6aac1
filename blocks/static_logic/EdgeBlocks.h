#pragma once
// Blocks that react to changes of their input: the zero-crossing detector, the logic edge
// detector, the monoflop (a High pulse of a set duration, not retriggerable) and the up/down
// counter with reset. Each keeps the previous input state between steps and sets its own
// start state at run start without a step at time 0.
#include <cstdint>

#include "model/Block.h"

namespace velix::blocks {

// Blocks of this file that show their dialog, then report the change.
class TEdgeBlockBase : public model::TBlock {
 public:
  TEdgeBlockBase(TMainForm* owner, const char* typeName, int32_t typeId, int numInputs,
                 int height, bool passive, int32_t parentIndex);
  void GetParameter() override;
};

class TZeroDetect : public TEdgeBlockBase {
 public:
  static constexpr int32_t kTypeId = 363;
  enum : uint8_t { kPosToNeg = 0, kNegToPos = 1, kBoth = 2 };
  TZeroDetect(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t Mode = kBoth;
  long double PrevValue = 0;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TLogChange : public TEdgeBlockBase {
 public:
  static constexpr int32_t kTypeId = 404;
  enum : uint8_t { kBothEdges = 0, kRising = 1, kFalling = 2 };
  TLogChange(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t Mode = kBothEdges;
  uint8_t InitialLevel = 0;  // 1 High, any other byte Low
  bool PrevInput = false;

  TBitmap GetSymbolBitmap() override;
  TBitmap GetPrintSymbolBitmap() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

 private:
  TBitmap Symbol(bool print) const;
};

class TMonoFlop : public TEdgeBlockBase {
 public:
  static constexpr int32_t kTypeId = 359;
  TMonoFlop(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double T = 1;
  long double Elapsed = 0;  // summed step sizes since the pulse began, compared exactly
  bool PrevInput = false;

  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

class TCounter : public TEdgeBlockBase {
 public:
  static constexpr int32_t kTypeId = 360;
  enum : int32_t { kBackwards = -1, kByInput = 0, kForwards = 1 };
  TCounter(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  int32_t InitialValue = 0;
  int32_t Direction = kForwards;
  bool PrevCount = false, PrevReset = false;

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::blocks
