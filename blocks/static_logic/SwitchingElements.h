#pragma once
// Switching characteristics with one input and one output: the two-point and three-point
// elements (memoryless) and the backlash and three-point elements with hysteresis, which keep
// their previous output and start each run from an initial output.
#include "blocks/static_logic/StaticSupport.h"

namespace velix::blocks {

// yMax for inputs from 0 up, yMin below; yMin and yMax are exportable.
class TTwoPoint : public TBandBlock {
 public:
  static constexpr int32_t kTypeId = 335;
  explicit TTwoPoint(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                     int32_t parentIndex = -1);
  void GetParameter() override;
  void Simulate(long double time, long double stepSize) override;
};

// yMin below xMin, yMid from xMin to xMax (both included), yMax above.
class TThreePoint : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 336;
  explicit TThreePoint(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                       int32_t parentIndex = -1);
  long double yMin = -1, yMid = 0, yMax = 1, xMin = -1, xMax = 1;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;
};

// Backlash of width H around yPrev / K with gain K, limited to yMin..yMax.
class THysteresis : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 337;
  explicit THysteresis(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                       int32_t parentIndex = -1);
  long double yMin = -1, yMax = 1, K = 1, H = 0.5L, y0 = 0;
  long double yPrev = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // The band is centred on yPrev / K: a gain of 0 (only a record can hold it) refuses the run.
  bool CanSimulate() override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

// Symmetric three-point element: +-yAP beyond +-x0, 0 between, each switching point widened
// to a holding band of width DeltaX.
class TTPHyst : public model::TBlock {
 public:
  static constexpr int32_t kTypeId = 338;
  explicit TTPHyst(TMainForm* owner, int x = 0, int y = 0, bool passive = false,
                   int32_t parentIndex = -1);
  long double x0 = 1, DeltaX = 0.1L, yAP = 1, y0 = 0;
  long double yPrev = 0;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;
};

}  // namespace velix::blocks
